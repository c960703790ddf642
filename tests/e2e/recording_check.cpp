// recording_check: compares what a sound server recorded from the music disk with
// volmira-render's renderings, sample for sample.
//
//   recording_check [--gaps-allowed] RECORDING.raw STEP...
//
// RECORDING.raw is 16-bit stereo at 44100 Hz as recorded from the sink. Each STEP
// names what the recording must show next:
//   after-silence:FILE.wav  the rendered tune starts from its beginning after silence
//                           (start-up, or play after stop);
//   at-once:FILE.wav        it starts right where the previous one stops (next, prev);
//   follows:FILE.wav        it starts right where the previous one stops, its first
//                           buffer, which the levels before still reach into, not
//                           compared (a tune whose sound is its levels alone);
//   mono:FILE.wav           the tune playing goes on as this rendering from the frame
//                           after the one the switch fell in;
//   silence                 at least a second of silence follows (stop);
//   sound                   sound follows again (play); the rest is not compared;
//   resumed:FILE.wav        the tune goes on from wherever it was (a new sound server):
//                           the next sound is found anywhere in the rendering.
// Silence is allowed only before the first step, between a step and an
// after-silence step, and after the last step. With --gaps-allowed, a run of
// silence inside a tune (an underrun: the device had nothing queued) is counted and
// skipped when the sound after it goes on as the rendering for anchor_words (or to
// the end); without it, it is a difference.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Words = std::vector<uint32_t>;  // left sample in the low 16 bits, right in the high

constexpr size_t frame_words = 882;
constexpr size_t anchor_words = 256;    // sound that must match to find a tune's start
constexpr size_t shortest_run = 44100;  // every step must play at least a second
constexpr size_t at_once_slack = 2;     // silent words allowed between two tunes at once

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t u32_at(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

Words words_of(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  Words words;
  for (size_t at = from; at + 4 <= to; at += 4) words.push_back(u32_at(bytes, at));
  return words;
}

// The sound of a RIFF WAVE file: its data chunk, wherever the other chunks put it.
Words wave_sound(const std::vector<uint8_t>& bytes) {
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const size_t size = u32_at(bytes, at + 4);
    if (std::equal(bytes.begin() + at, bytes.begin() + at + 4, "data")) {
      return words_of(bytes, at + 8, std::min(bytes.size(), at + 8 + size));
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "recording_check: %s\n", why.c_str());
  std::exit(1);
}

struct Run {
  size_t recording_end;  // first recorded word not matched
  size_t rendering_end;  // first rendered word not matched
};

// Whether the recording from word `j` goes on as the rendering from word `i` for
// anchor_words, or up to the rendering's next frame (where a switch or a change of
// tune may end it), or for as long as either lasts. An underrun's silence is followed
// by the very sound that was due; a stop's by a tune started afresh, whose first
// words (the levels the chip was left at dying away) may equal a few of the
// rendering's.
bool goes_on(const Words& recording, size_t j, const Words& rendering, size_t i) {
  const size_t length = std::min(
      {anchor_words, frame_words - i % frame_words, recording.size() - j, rendering.size() - i});
  return std::equal(recording.begin() + j, recording.begin() + j + length, rendering.begin() + i);
}

// Where the rendering's word `rendered_from` sounds in the recording, `skipped` words
// not compared after word `from`: as many words further on as an underrun's silence
// among them added. Where nothing goes on as the rendering, the following tells.
size_t after_skipped(const Words& recording, size_t from, size_t skipped, const Words& rendering,
                     size_t rendered_from) {
  size_t zeros = 0;
  size_t longest = 0;  // the longest silence from `from` up to `p`
  for (size_t p = from; p < recording.size() && p <= from + skipped + longest; ++p) {
    if (p >= from + skipped && goes_on(recording, p, rendering, rendered_from)) return p;
    zeros = recording[p] == 0 ? zeros + 1 : 0;
    longest = std::max(longest, zeros);
  }
  return from + skipped;
}

// Follows the rendering from word `i` in the recording from word `j` while they agree.
Run follow(const Words& recording, size_t j, const Words& rendering, size_t i, bool gaps_allowed,
           uint32_t& gaps) {
  while (j < recording.size() && i < rendering.size()) {
    if (recording[j] == rendering[i]) {
      ++i;
      ++j;
      continue;
    }
    if (!gaps_allowed || recording[j] != 0) break;
    size_t k = j;
    while (k < recording.size() && recording[k] == 0) ++k;
    if (k == recording.size() || !goes_on(recording, k, rendering, i)) break;
    ++gaps;
    j = k;
  }
  return {j, i};
}

size_t first_sound(const Words& words, size_t from = 0) {
  while (from < words.size() && words[from] == 0) ++from;
  return from;
}

// Where the rendering's first sound begins in the recording, at or after `from`.
size_t find_start(const Words& recording, size_t from, const Words& rendering, size_t sound,
                  bool gaps_allowed) {
  const size_t length = std::min(anchor_words, rendering.size() - sound);
  for (size_t p = from; p + length <= recording.size(); ++p) {
    size_t n = 0;
    while (n < length && recording[p + n] == rendering[sound + n]) ++n;
    if (n == length) return p;
  }
  // An underrun may fall within the anchor's words, the first buffer played before
  // the device ran dry: the first sound after `from` is then taken when it begins as
  // the rendering does, and following the rendering from there holds it to the rest.
  const size_t first = first_sound(recording, from);
  if (gaps_allowed && first < recording.size() && recording[first] == rendering[sound])
    return first;
  return recording.size();
}

// Where the recorded sound from word `from` on is found in the rendering.
size_t find_in_rendering(const Words& rendering, const Words& recording, size_t from) {
  const size_t length = std::min(anchor_words, recording.size() - from);
  for (size_t i = 0; i + length <= rendering.size(); ++i) {
    size_t n = 0;
    while (n < length && recording[from + n] == rendering[i + n]) ++n;
    if (n == length) return i;
  }
  return rendering.size();
}

bool silent(const Words& words, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (words[i] != 0) return false;
  }
  return true;
}

// The rendering of the step before and where its match ended.
struct LastStep {
  std::string file;
  Words rendering;
  size_t rendering_end = 0;
};

// Why a silence that should last a second is short: what sounds after it, which,
// found further on in the step before's rendering, tells a run that lost samples at
// a gap from sound that should not be there at all.
std::string short_silence(const Words& recording, size_t from, size_t sound, const LastStep& last) {
  std::string why = "silence: only " + std::to_string(sound - from) + " words";
  if (last.rendering.empty() || sound == recording.size()) return why;
  const size_t at = find_in_rendering(last.rendering, recording, sound);
  if (at == last.rendering.size()) return why + ", then sound that is not in " + last.file;
  return why + ", then rendered word " + std::to_string(at) + " of " + last.file +
         ", whose match ended at word " + std::to_string(last.rendering_end);
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  const bool gaps_allowed = arg < argc && std::string(argv[arg]) == "--gaps-allowed";
  if (gaps_allowed) ++arg;
  if (argc - arg < 2) fail("usage: recording_check [--gaps-allowed] RECORDING.raw STEP...");
  const std::vector<uint8_t> recorded = read_bytes(argv[arg++]);
  const Words recording = words_of(recorded, 0, recorded.size());
  uint32_t gaps = 0;
  LastStep last;
  size_t matched = 0;
  size_t covered = 0;     // recorded words accounted for so far
  size_t tune_start = 0;  // recorded word where the tune now playing began
  size_t shift = 0;       // recorded words of gaps since then
  for (; arg < argc; ++arg) {
    const std::string step = argv[arg];
    if (step == "silence") {
      const size_t sound = first_sound(recording, covered);
      std::printf("silence: recorded words %zu to %zu\n", covered, sound);
      if (sound - covered < shortest_run) fail(short_silence(recording, covered, sound, last));
      covered = sound;
      continue;
    }
    if (step == "sound") {
      if (covered == recording.size()) fail("sound: none follows");
      std::printf("sound: from recorded word %zu on, not compared\n", covered);
      covered = recording.size();
      continue;
    }
    const size_t colon = step.find(':');
    if (colon == std::string::npos) fail("a step is KIND:FILE.wav, silence or sound, not " + step);
    const std::string kind = step.substr(0, colon);
    const std::string file = step.substr(colon + 1);
    const Words rendering = wave_sound(read_bytes(file));
    if (rendering.empty()) fail("cannot read " + file);
    Run run{};
    size_t from = 0;
    size_t rendered_from = 0;
    if (kind == "mono") {
      if (covered == 0) fail("mono: needs a tune playing before it");
      const size_t played = covered - tune_start - shift;  // rendered words heard so far
      rendered_from = (played / frame_words + 1) * frame_words;
      const size_t skipped = rendered_from - played;  // the switch's frame, not compared
      from = gaps_allowed ? after_skipped(recording, covered, skipped, rendering, rendered_from)
                          : covered + skipped;
      if (from > covered + skipped) ++gaps;
      run = follow(recording, from, rendering, rendered_from, gaps_allowed, gaps);
    } else if (kind == "at-once" || kind == "after-silence" || kind == "follows") {
      // A tune whose sound is its levels alone is compared from its second buffer:
      // the levels before it still reach into its first.
      const bool follows = kind == "follows";
      const size_t sound = follows ? frame_words : first_sound(rendering);
      const size_t found = find_start(recording, covered, rendering, sound, gaps_allowed);
      if (found == recording.size())
        fail(file + " does not start after recorded word " + std::to_string(covered));
      tune_start = found - sound;
      shift = 0;
      // The previous run may reach into the new tune's silent first buffer.
      if (!follows && covered < tune_start && !silent(recording, covered, tune_start)) {
        fail("sound that no rendering explains between words " + std::to_string(covered) + " and " +
             std::to_string(tune_start));
      }
      if (kind != "after-silence" && covered > 0 && tune_start > covered + at_once_slack) {
        fail(file + " starts " + std::to_string(tune_start - covered) +
             " words after the previous step");
      }
      from = found;
      rendered_from = sound;
      run = follow(recording, found, rendering, sound, gaps_allowed, gaps);
    } else if (kind == "resumed") {
      from = first_sound(recording, covered);
      if (from == recording.size())
        fail("resumed: no sound after recorded word " + std::to_string(covered));
      rendered_from = find_in_rendering(rendering, recording, from);
      if (rendered_from == rendering.size()) fail("resumed: the sound is nowhere in " + file);
      tune_start = from - rendered_from;  // modulo the word count: only differences count
      shift = 0;
      run = follow(recording, from, rendering, rendered_from, gaps_allowed, gaps);
    } else {
      fail("unknown step " + kind);
    }
    const size_t length = run.rendering_end - rendered_from;
    shift = run.recording_end - tune_start - run.rendering_end;
    std::printf("%s: recorded words %zu to %zu equal rendered words %zu to %zu of %s\n",
                kind.c_str(), from, run.recording_end, rendered_from, run.rendering_end,
                file.c_str());
    if (length < shortest_run) fail(step + " matched only " + std::to_string(length) + " words");
    matched += length;
    covered = run.recording_end;
    last = {file, rendering, run.rendering_end};
  }
  if (!silent(recording, covered, recording.size())) {
    fail("sound that no rendering explains after recorded word " + std::to_string(covered));
  }
  std::printf("%zu recorded sample pairs equal to the renderings, 0 differing, %u gaps\n", matched,
              gaps);
  return 0;
}
