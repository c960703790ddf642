#include "player/import/lha_member.h"

#include <lhasa.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace volmira {
namespace {

// The archive's bytes as a liblhasa input stream.
struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

int read_memory(void* handle, void* buffer, size_t length) {
  auto& stream = *static_cast<MemoryStream*>(handle);
  const size_t count = std::min(length, stream.size - stream.at);
  if (count > 0) std::memcpy(buffer, stream.data + stream.at, count);
  stream.at += count;
  return static_cast<int>(count);
}

const LHAInputStreamType memory_stream_type = {read_memory, nullptr, nullptr};

struct StreamFree {
  void operator()(LHAInputStream* stream) const { lha_input_stream_free(stream); }
};
struct ReaderFree {
  void operator()(LHAReader* reader) const { lha_reader_free(reader); }
};

// An archive opened at its first file.
class FirstMember {
 public:
  FirstMember(const uint8_t* data, size_t size) : memory_{data, size} {
    stream_.reset(lha_input_stream_new(&memory_stream_type, &memory_));
    if (stream_) reader_.reset(lha_reader_new(stream_.get()));
    if (reader_) header_ = lha_reader_next_file(reader_.get());
  }

  const LHAFileHeader* header() const { return header_; }
  LHAReader* reader() const { return reader_.get(); }

 private:
  MemoryStream memory_;
  std::unique_ptr<LHAInputStream, StreamFree> stream_;
  std::unique_ptr<LHAReader, ReaderFree> reader_;
  const LHAFileHeader* header_ = nullptr;
};

}  // namespace

const char* unpack_first_lha_member(const uint8_t* data, size_t size, size_t largest_bytes,
                                    std::vector<uint8_t>& contents) {
  // liblhasa checks a member's checksum only in a pass of its own, so the member
  // is unpacked twice: checked, then read.
  FirstMember checked(data, size);
  const LHAFileHeader* header = checked.header();
  if (!header) return "LHA archive without a readable file header";
  if (std::strcmp(header->compress_method, LHA_COMPRESS_TYPE_DIR) == 0) {
    return "LHA archive whose first member is a directory";
  }
  if (header->length > largest_bytes) return "LHA member would unpack to more than a tune holds";
  if (!lha_reader_check(checked.reader(), nullptr, nullptr)) {
    return "LHA member fails its checksum: damaged or cut short";
  }
  FirstMember read(data, size);
  if (!read.header()) return "LHA archive without a readable file header";
  contents.assign(header->length, 0);
  size_t unpacked = 0;
  while (unpacked < contents.size()) {
    const size_t got =
        lha_reader_read(read.reader(), contents.data() + unpacked, contents.size() - unpacked);
    if (got == 0) break;
    unpacked += got;
  }
  if (unpacked != contents.size()) return "LHA member shorter than its declared length";
  return nullptr;
}

}  // namespace volmira
