#include "player/import/tune_file.h"

#include <cstring>

#include "player/ay_file.h"
#include "player/import/ay_tune.h"
#include "player/import/lha_member.h"
#include "player/import/vtx_tune.h"
#include "player/psg_tune.h"
#include "player/pt3_module.h"
#include "player/stc_module.h"
#include "player/tune_format.h"
#include "player/ym_tune.h"

namespace volmira {
namespace {

const char* read_tune_format(const uint8_t* data, size_t size, TuneRecording& recording) {
  if (const char* problem = tune_format_problem(data, size)) return problem;
  recording = tune_recording(data);
  return nullptr;
}

const char* read_ay_songs(const uint8_t* data, size_t size, TuneFile& file) {
  std::vector<AySkipped> skipped;
  const char* problem = read_ay(data, size, file.songs, skipped);
  for (const AySkipped& song : skipped)
    file.skipped_songs.push_back(song.name + ": " + song.reason);
  return problem;
}

bool looks_like_disk_tune(const uint8_t* data, size_t size) {
  return size >= 4 && std::memcmp(data, "KVR!", 4) == 0;
}

const char* read_unpacked(const uint8_t* data, size_t size, TuneFile& file) {
  if (looks_like_disk_tune(data, size)) {
    file.kind = TuneFileKind::disk_tune;
    return read_tune_format(data, size, file.recording);
  }
  if (looks_like_ym(data, size)) {
    file.kind = TuneFileKind::ym;
    return read_ym(data, size, file.recording);
  }
  if (looks_like_psg(data, size)) {
    file.kind = TuneFileKind::psg;
    return read_psg(data, size, file.recording);
  }
  if (looks_like_pt3(data, size)) {
    file.kind = TuneFileKind::pt3;
    return read_pt3(data, size, file.recording);
  }
  if (looks_like_ay(data, size)) {
    file.kind = TuneFileKind::ay;
    return read_ay_songs(data, size, file);
  }
  if (looks_like_vtx(data, size)) {
    file.kind = TuneFileKind::vtx;
    return read_vtx(data, size, file.recording);
  }
  if (looks_like_stc(data, size)) {
    file.kind = TuneFileKind::stc;
    return read_stc(data, size, file.recording);
  }
  return "wrong magic, not a tune (\"KVR!\"), YM, PSG, VTX, PT3, STC, AY or LHA file";
}

}  // namespace

bool looks_like_tune_file(const uint8_t* data, size_t size) {
  return looks_like_disk_tune(data, size) || looks_like_ym(data, size) ||
         looks_like_psg(data, size) || looks_like_vtx(data, size) || looks_like_pt3(data, size) ||
         looks_like_stc(data, size) || looks_like_ay(data, size) || looks_like_lha(data, size);
}

const char* read_tune_file(const std::vector<uint8_t>& bytes, TuneFile& file) {
  if (!looks_like_lha(bytes.data(), bytes.size())) {
    return read_unpacked(bytes.data(), bytes.size(), file);
  }
  std::vector<uint8_t> unpacked;
  if (const char* problem =
          unpack_first_lha_member(bytes.data(), bytes.size(), ym_largest_file_bytes, unpacked)) {
    return problem;
  }
  if (!looks_like_ym(unpacked.data(), unpacked.size())) return "LHA member is not a YM file";
  return read_unpacked(unpacked.data(), unpacked.size(), file);
}

std::string cut_tune_note(const TuneRecording& recording) {
  if (recording.frames_left_out == 0) return {};
  return "plays the first " + std::to_string(recording.frame_count) + " of its " +
         std::to_string(recording.frame_count + recording.frames_left_out) + " frames";
}

}  // namespace volmira
