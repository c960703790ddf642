#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/tune_format.h"
#include "sound/chip_tune.h"

namespace volmira {

// The formats a tune file may come in.
enum class TuneFileKind : uint8_t { disk_tune, ym, psg, vtx, pt3, stc, ay };

// A tune file taken apart: its recording and the format it came in. An AY file
// gives instead its songs as chip tunes that run its code as they play, and names
// the songs it leaves out, each as "name: reason".
struct TuneFile {
  TuneRecording recording;
  std::vector<std::unique_ptr<ChipTune>> songs;
  std::vector<std::string> skipped_songs;
  TuneFileKind kind = TuneFileKind::disk_tune;
};

// True when the bytes start like a file that read_tune_file reads, in any format.
bool looks_like_tune_file(const uint8_t* data, size_t size);

// Reads the bytes of a tune file: a tune as the disk embeds it, a YM file of any
// version (plain, or packed as the first member of an LHA archive), a PSG or VTX file, a PT3 or
// STC module played by the disk's replay routines, or an AY (EMUL) file's songs
// played through the Z80. Returns
// why it cannot, or null. The recording's texts come from 0-terminated fields, so
// tune_bytes_of takes it as it is.
const char* read_tune_file(const std::vector<uint8_t>& bytes, TuneFile& file);

// What a user is told of a tune cut to the most frames a tune holds; empty when
// nothing was left out.
std::string cut_tune_note(const TuneRecording& recording);

}  // namespace volmira
