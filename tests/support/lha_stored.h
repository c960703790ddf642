#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/lh5_streams.h"

namespace volmira {

// A one-file LHA archive with a level 0 header, whose member `data` is kept as
// `method` ('0': stored as it is, -lh0-; '5': packed, -lh5-, by lh5_literals).
// Debian has no tool that writes LHA archives without a Java runtime, so the tests
// build their archives here. `declared_length` overrides the original size in the
// header, for archives that lie about it.
inline std::vector<uint8_t> lha_archive(const std::string& name, const std::vector<uint8_t>& data,
                                        char method, int64_t declared_length = -1) {
  const uint32_t length = declared_length < 0 ? static_cast<uint32_t>(data.size())
                                              : static_cast<uint32_t>(declared_length);
  const std::vector<uint8_t> kept = method == '5' ? lh5_literals(data) : data;
  uint16_t crc = 0;  // CRC-16, polynomial 0x8005, reflected
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xa001 : crc >> 1;
  }
  std::vector<uint8_t> header{'-', 'l', 'h', static_cast<uint8_t>(method), '-'};
  const auto put_le = [&header](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put_le(static_cast<uint32_t>(kept.size()), 4);  // stored size
  put_le(length, 4);                              // original size
  put_le(0x5a210000, 4);                          // MS-DOS time stamp, 2025-01-01
  header.push_back(0x20);                         // archive attribute
  header.push_back(0);                            // header level 0
  header.push_back(static_cast<uint8_t>(name.size()));
  header.insert(header.end(), name.begin(), name.end());
  put_le(crc, 2);
  uint8_t checksum = 0;
  for (uint8_t byte : header) checksum = static_cast<uint8_t>(checksum + byte);
  header.insert(header.begin(), {static_cast<uint8_t>(header.size()), checksum});
  std::vector<uint8_t> archive = std::move(header);
  archive.insert(archive.end(), kept.begin(), kept.end());
  archive.push_back(0);  // end of the archive
  return archive;
}

// The member stored as it is (-lh0-).
inline std::vector<uint8_t> lha_stored(const std::string& name, const std::vector<uint8_t>& data,
                                       int64_t declared_length = -1) {
  return lha_archive(name, data, '0', declared_length);
}

}  // namespace volmira
