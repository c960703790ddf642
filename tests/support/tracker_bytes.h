#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/tune_format.h"

namespace volmira {

// One register's value in one frame of a recording a module played into.
struct RegisterIs {
  size_t frame, reg;
  int value;
};

inline void expect_registers(const TuneRecording& tune, const std::vector<RegisterIs>& registers) {
  for (const RegisterIs& is : registers) {
    EXPECT_EQ(tune.value(is.reg, is.frame), is.value)
        << "frame " << is.frame << " register " << is.reg;
  }
}

// A PT3 pattern: the bytes of channels A, B and C.
using Pt3Pattern = std::array<std::vector<uint8_t>, 3>;

// What a PT3 module says, for building test modules from the format's fields.
// samples[n] and ornaments[n] are sample n and ornament n whole (loop, length,
// lines); an empty entry points at sample 1's or ornament 0's default.
struct Pt3Module {
  std::string magic = "ProTracker 3.";
  char version = '6';
  uint8_t note_table = 2, delay = 1, loop = 0;
  std::string name = "Song", author = "Author";
  std::vector<std::vector<uint8_t>> samples;
  std::vector<std::vector<uint8_t>> ornaments;
  std::vector<Pt3Pattern> patterns;
  std::vector<uint8_t> positions{0};
};

// A sample line: amplitude 15, the tone only, no offset.
inline const std::vector<uint8_t> pt3_plain_sample{0, 1, 0x00, 0x8f, 0, 0};
inline const std::vector<uint8_t> pt3_plain_ornament{0, 1, 0};

inline void put_little(std::vector<uint8_t>& out, size_t at, size_t value) {
  out[at] = static_cast<uint8_t>(value & 0xff);
  out[at + 1] = static_cast<uint8_t>(value >> 8 & 0xff);
}

inline std::vector<uint8_t> pt3_bytes(const Pt3Module& module) {
  std::vector<uint8_t> out(201, ' ');
  std::copy(module.magic.begin(), module.magic.end(), out.begin());
  if (module.magic == "ProTracker 3.") out[13] = static_cast<uint8_t>(module.version);
  std::copy(module.name.begin(), module.name.end(), out.begin() + 30);
  std::copy(module.author.begin(), module.author.end(), out.begin() + 66);
  out[99] = module.note_table;
  out[100] = module.delay;
  out[101] = static_cast<uint8_t>(module.positions.size());
  out[102] = module.loop;
  for (size_t at = 103; at < 201; ++at) out[at] = 0;
  for (uint8_t position : module.positions) out.push_back(static_cast<uint8_t>(position * 3));
  out.push_back(0xff);
  const size_t table = out.size();
  put_little(out, 103, table);
  out.resize(table + 6 * module.patterns.size());
  for (size_t p = 0; p < module.patterns.size(); ++p) {
    for (size_t c = 0; c < 3; ++c) {
      put_little(out, table + 6 * p + 2 * c, out.size());
      out.insert(out.end(), module.patterns[p][c].begin(), module.patterns[p][c].end());
    }
  }
  const auto put_items = [&out](const std::vector<std::vector<uint8_t>>& items, size_t count,
                                size_t pointers, const std::vector<uint8_t>& plain) {
    const size_t plain_at = out.size();
    out.insert(out.end(), plain.begin(), plain.end());
    for (size_t n = 0; n < count; ++n) {
      const bool given = n < items.size() && !items[n].empty();
      put_little(out, pointers + 2 * n, given ? out.size() : plain_at);
      if (given) out.insert(out.end(), items[n].begin(), items[n].end());
    }
  };
  put_items(module.samples, 32, 105, pt3_plain_sample);
  put_items(module.ornaments, 16, 169, pt3_plain_ornament);
  return out;
}

}  // namespace volmira

namespace volmira {

// What an STC module says, for building test modules from the format's fields.
struct StcSample {
  uint8_t number = 1;
  std::vector<std::array<uint8_t, 3>> lines;  // up to 32; the rest are silent
  uint8_t repeat_position = 0, repeat_length = 0;
};
struct StcOrnament {
  uint8_t number = 0;
  std::vector<int8_t> offsets;  // up to 32; the rest are 0
};
struct StcPattern {
  uint8_t number = 1;
  std::array<std::vector<uint8_t>, 3> channels;
};
struct StcModule {
  uint8_t delay = 1;
  std::string name = "SONG BY ST COMPILE";
  std::vector<StcSample> samples;
  std::vector<std::pair<uint8_t, int8_t>> positions{{1, 0}};  // pattern, transposition
  std::vector<StcOrnament> ornaments{{0, {}}};
  std::vector<StcPattern> patterns;
};

inline std::vector<uint8_t> stc_bytes(const StcModule& module) {
  std::vector<uint8_t> out(27, 0);
  out[0] = module.delay;
  for (size_t i = 0; i < 18; ++i) out[7 + i] = i < module.name.size() ? module.name[i] : ' ';
  for (const StcSample& sample : module.samples) {
    out.push_back(sample.number);
    for (size_t line = 0; line < 32; ++line) {
      const std::array<uint8_t, 3> bytes =
          line < sample.lines.size() ? sample.lines[line] : std::array<uint8_t, 3>{0, 0xc0, 0};
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
    out.push_back(sample.repeat_position);
    out.push_back(sample.repeat_length);
  }
  put_little(out, 1, out.size());
  out.push_back(static_cast<uint8_t>(module.positions.size() - 1));
  for (const auto& [pattern, transposition] : module.positions) {
    out.push_back(pattern);
    out.push_back(static_cast<uint8_t>(transposition));
  }
  put_little(out, 3, out.size());
  for (const StcOrnament& ornament : module.ornaments) {
    out.push_back(ornament.number);
    for (size_t i = 0; i < 32; ++i) {
      out.push_back(static_cast<uint8_t>(i < ornament.offsets.size() ? ornament.offsets[i] : 0));
    }
  }
  const size_t list = out.size();
  put_little(out, 5, list);
  out.resize(list + 7 * module.patterns.size());
  out.push_back(0xff);
  for (size_t p = 0; p < module.patterns.size(); ++p) {
    out[list + 7 * p] = module.patterns[p].number;
    for (size_t c = 0; c < 3; ++c) {
      put_little(out, list + 7 * p + 1 + 2 * c, out.size());
      const std::vector<uint8_t>& bytes = module.patterns[p].channels[c];
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
  }
  put_little(out, 25, out.size());
  return out;
}

}  // namespace volmira
