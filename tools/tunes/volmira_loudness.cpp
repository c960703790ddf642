// volmira-loudness: renders every tune through a fresh music player, as the disk
// starts it, and prints its loudness (EBU R128), stereo balance, how much its
// sound depends on what played before, its longest held sound and a few scans,
// how it ends, its longest unchanged repeat, its frames on the envelope and the
// spectral distance to the nearest other tune of the report, by the whole tune and by
// its 0.2 s blocks.
//
//   volmira-loudness [--dir DIR] [--tune ID]... [--histories N] [--bands]
//
// --dir reads DIR/<id>.bin (as volmira-compose writes them) instead of the
// embedded tunes; --tune limits the report to the tunes named; --histories sets
// how many random register histories each tune is rendered after (default 3, 0
// skips that check); --bands adds each tune's third-octave band shares in dB, over
// the whole tune and averaged over its blocks.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_options.h"
#include "app/whole_number.h"
#include "assets/asset_lookup.h"
#include "assets/catalogue.h"
#include "platform/program_arguments.h"
#include "tools/tunes/parallel_jobs.h"
#include "tools/tunes/tune_ending.h"
#include "tools/tunes/tune_history.h"
#include "tools/tunes/tune_loudness.h"
#include "tools/tunes/tune_playback.h"
#include "tools/tunes/tune_register_scan.h"
#include "tools/tunes/tune_spectrum.h"

namespace volmira {
namespace {

constexpr double frames_per_second = 50.0;

constexpr ProgramText program = {
    "volmira-loudness",
    "usage: volmira-loudness [--dir DIR] [--tune ID]... [--histories N] [--bands]\n"
    "Renders every tune as the disk starts it and prints its loudness (EBU R128), stereo\n"
    "balance, how much its sound depends on what played before, its longest held sound,\n"
    "a few scans, how it ends, its longest unchanged repeat, its frames on the envelope\n"
    "and the spectral distance to the nearest other tune of the report, over the whole\n"
    "tune and block by block.\n"
    "\n"
    "  --dir DIR      read DIR/<id>.bin, as volmira-compose writes them, instead of the\n"
    "                 embedded tunes\n"
    "  --tune ID      only this tune (repeatable)\n"
    "  --histories N  random register histories each tune is rendered after (default 3,\n"
    "                 0 skips that check)\n"
    "  --bands        add each tune's third-octave band shares in dB, over the whole\n"
    "                 tune and averaged over its 0.2 s blocks\n"
    "  --help         show this text\n"
    "  --version      show the version\n"};

struct Request {
  std::string dir;
  std::vector<uint16_t> ids;
  int histories = 3;
  bool bands = false;
};

struct Report {
  uint16_t id = 0;
  std::vector<uint8_t> bytes;  // from --dir; the embedded asset otherwise
  const uint8_t* tune = nullptr;
  LoudnessFigures loudness;
  HistoryDeviation history;
  RegisterScan scan;
  Repeat repeat;
  EndingFigures ending;
  BandShares bands{};
  BandShares blocks{};
  // The nearest other tune of the report by its whole colour and by its blocks.
  struct Nearest {
    uint16_t id = 0;
    double db = 0;
  } nearest, nearest_by_blocks;
};

[[noreturn]] void reject(const std::string& problem) {
  std::exit(refuse(program, problem));
}

int parse_count(std::string_view text, const char* option) {
  const std::optional<int> value = parse_whole_number<int>(text);
  if (!value || *value < 0) {
    reject(std::string(option) + " needs a whole number, not \"" + std::string(text) + "\"");
  }
  return *value;
}

std::vector<uint16_t> catalogue_tunes() {
  std::vector<uint16_t> ids;
  for (const CatalogueEntry& entry : asset_catalogue) {
    if (entry.kind == AssetKind::tune) ids.push_back(entry.id);
  }
  return ids;
}

Request parse_arguments(const std::vector<std::string>& args) {
  Request request;
  const std::vector<uint16_t> known = catalogue_tunes();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (option == "--bands") {
      request.bands = true;
      continue;
    }
    if (option != "--dir" && option != "--tune" && option != "--histories") {
      reject(unknown_option(option));
    }
    if (i + 1 == args.size()) reject(std::string(option) + " needs a value");
    const std::string_view value = args[++i];
    if (option == "--dir") request.dir = value;
    if (option == "--histories") request.histories = parse_count(value, "--histories");
    if (option == "--tune") {
      const int id = parse_count(value, "--tune");
      if (std::find(known.begin(), known.end(), id) == known.end()) {
        reject("unknown tune id " + std::string(value));
      }
      request.ids.push_back(static_cast<uint16_t>(id));
    }
  }
  if (request.ids.empty()) request.ids = known;
  return request;
}

void load(Report& report, const Request& request) {
  if (request.dir.empty()) {
    const AssetView asset = find_asset(report.id);
    if (asset.empty()) reject("tune " + std::to_string(report.id) + " is not embedded");
    report.tune = asset.data;
    return;
  }
  const std::string path = request.dir + "/" + std::to_string(report.id) + ".bin";
  if (const auto problem = read_disk_tune_file(path, report.bytes)) reject(*problem);
  report.tune = report.bytes.data();
}

void measure(Report& report, int histories) {
  const std::vector<uint8_t> fresh = render_tune(report.tune);
  report.loudness = measure_loudness(fresh);
  report.scan = scan_registers(report.tune);
  report.repeat = longest_repeat(report.tune);
  report.bands = band_shares(fresh);
  report.blocks = block_band_levels(fresh);
  const std::vector<double> fresh_levels = frame_levels(fresh);
  report.ending = measure_ending(fresh_levels);
  for (int h = 0; h < histories; ++h) {
    const std::vector<uint8_t> history = random_history(static_cast<uint32_t>(h + 1));
    const HistoryDeviation deviation =
        history_deviation(fresh_levels, frame_levels(render_tune(report.tune, {}, &history)));
    report.history.low_db = std::min(report.history.low_db, deviation.low_db);
    report.history.high_db = std::max(report.history.high_db, deviation.high_db);
  }
}

// Each tune's nearest colour among the others, by one measure; gives the median
// distance of all pairs.
double find_nearest(std::vector<Report>& reports, BandShares Report::*colour,
                    Report::Nearest Report::*nearest, BandRange range) {
  std::vector<BandShares> colours;
  for (const Report& r : reports) colours.push_back(r.*colour);
  const SpectralNeighbours neighbours = spectral_neighbours(colours, range);
  for (size_t i = 0; i < reports.size(); ++i) {
    reports[i].*nearest = {reports[neighbours.nearest[i]].id, neighbours.nearest_db[i]};
  }
  return neighbours.median_db;
}

void print(const Report& r) {
  const HeldSound& hold = r.scan.longest_hold;
  std::printf("%5u %7.2f %6.2f %7.2f %+6.2f %+6.2f  %+5.1f/%+4.1f  %5.1f %c @%-6.1f %5.2f %5d",
              r.id, r.loudness.integrated_lufs, r.loudness.range_lu, r.loudness.true_peak_dbtp,
              r.loudness.balance, r.loudness.low_balance, r.history.low_db, r.history.high_db,
              hold.frames / frames_per_second, 'A' + hold.channel,
              hold.first_frame / frames_per_second, r.scan.first_sounding_frame / frames_per_second,
              r.scan.high_tone_frames);
  std::printf("  %5.1f @%-6.1f %4.1f  %5.1f @%-6.1f  %5d %5d", r.ending.steepest_fall_db,
              r.ending.steepest_fall_frame / frames_per_second,
              r.ending.trailing_silent_frames / frames_per_second,
              r.repeat.frames / frames_per_second, r.repeat.first_frame / frames_per_second,
              r.scan.envelope_frames, r.scan.one_shot_envelope_frames);
  std::printf("\n");
}

template <typename Value>
void print_range(const char* what, const std::vector<Report>& reports, Value value) {
  const auto [low, high] =
      std::minmax_element(reports.begin(), reports.end(),
                          [&](const Report& a, const Report& b) { return value(a) < value(b); });
  std::printf("%-22s %7.2f (%u) .. %7.2f (%u), spread %.2f\n", what, value(*low), low->id,
              value(*high), high->id, value(*high) - value(*low));
}

int run(const std::vector<std::string>& args) {
  const Request request = parse_arguments(args);
  std::vector<Report> reports(request.ids.size());
  for (size_t i = 0; i < reports.size(); ++i) {
    reports[i].id = request.ids[i];
    load(reports[i], request);
  }
  run_in_parallel(reports.size(), [&](size_t i) { measure(reports[i], request.histories); });
  const double median_distance = find_nearest(reports, &Report::bands, &Report::nearest, {});
  const double median_block_distance =
      find_nearest(reports, &Report::blocks, &Report::nearest_by_blocks, block_bands);
  std::printf(
      " tune    LUFS     LU    dBTP    bal  bal<200  history dB  hold s ch @s    "
      "first  >2.1k   fall @s       end s  rep s @s       env   1-shot\n");
  for (const Report& report : reports) print(report);
  for (const Report& r : reports) {
    if (!request.bands) break;
    std::printf("bands of %u:", r.id);
    for (const double share : r.bands) std::printf(" %.2f", share);
    std::printf("\nblocks of %u:", r.id);
    for (int b = block_bands.first; b < block_bands.first + block_bands.count; ++b) {
      std::printf(" %.2f", r.blocks[static_cast<size_t>(b)]);
    }
    std::printf("\n");
  }
  if (reports.size() > 1) {
    for (const Report& r : reports) {
      std::printf("nearest spectrum of %u: %u at %.2f dB, by blocks %u at %.2f dB\n", r.id,
                  r.nearest.id, r.nearest.db, r.nearest_by_blocks.id, r.nearest_by_blocks.db);
    }
  }
  print_range("integrated LUFS", reports,
              [](const Report& r) { return r.loudness.integrated_lufs; });
  print_range("balance", reports, [](const Report& r) { return r.loudness.balance; });
  print_range("balance below 200 Hz", reports,
              [](const Report& r) { return r.loudness.low_balance; });
  print_range("history dB (widest)", reports, [](const Report& r) { return r.history.widest(); });
  print_range("longest hold s", reports,
              [](const Report& r) { return r.scan.longest_hold.frames / frames_per_second; });
  print_range("ending fall dB", reports, [](const Report& r) { return r.ending.steepest_fall_db; });
  print_range("trailing silence s", reports,
              [](const Report& r) { return r.ending.trailing_silent_frames / frames_per_second; });
  print_range("longest repeat s", reports,
              [](const Report& r) { return r.repeat.frames / frames_per_second; });
  if (reports.size() > 1) {
    print_range("nearest spectrum dB", reports, [](const Report& r) { return r.nearest.db; });
    print_range("nearest by blocks dB", reports,
                [](const Report& r) { return r.nearest_by_blocks.db; });
    const auto on = [](const auto& scan_count) {
      return [scan_count](const Report& r) { return scan_count(r) > 0; };
    };
    std::printf(
        "spectral distance median %.2f dB, by blocks %.2f dB; %zd tunes on the envelope, %zd "
        "one-shot\n",
        median_distance, median_block_distance,
        std::count_if(reports.begin(), reports.end(),
                      on([](const Report& r) { return r.scan.envelope_frames; })),
        std::count_if(reports.begin(), reports.end(),
                      on([](const Report& r) { return r.scan.one_shot_envelope_frames; })));
  }
  return 0;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = volmira::answer_common_request(args, volmira::program)) return *status;
  return volmira::run(args);
}
