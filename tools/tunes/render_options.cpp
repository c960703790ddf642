/*
 * Reads the arguments from left to right into the options, then checks the rules that span several
 * of them. The first problem found ends the parse with its message in `error`, so the checks on
 * combinations see only arguments that were valid one by one.
 */
#include "tools/tunes/render_options.h"

#include "app/program_options.h"
#include "app/whole_number.h"

namespace volmira {
namespace {

std::optional<RenderFormat> parse_format(const std::string& text) {
  if (text == "wav") return RenderFormat::wav;
  if (text == "ym") return RenderFormat::ym;
  if (text == "psg") return RenderFormat::psg;
  return {};
}

}  // namespace

std::optional<RenderOptions> parse_render_options(const std::vector<std::string>& args,
                                                  std::string& error) {
  const auto reject = [&error](std::string text) {
    error = std::move(text);
    return std::optional<RenderOptions>{};
  };
  RenderOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--mono") {
      options.mono = true;
      continue;
    }
    // Unknown names are refused before a value is looked for, so a misspelt last option is
    // reported as unknown and not as lacking its value.
    if (option != "--tune" && option != "--file" && option != "--all" && option != "--out" &&
        option != "--format" && option != "--frames") {
      return reject(unknown_option(option));
    }
    if (i + 1 == args.size()) return reject(option + " needs a value");
    // The next argument is taken as the value whatever it looks like, and the index moves past it.
    // When an option is repeated, the later value wins.
    const std::string& value = args[++i];
    if (option == "--file") options.tune_file = value;
    if (option == "--all") options.all_dir = value;
    if (option == "--out") options.out = value;
    if (option == "--format") {
      const auto format = parse_format(value);
      if (!format) return reject("--format is wav, ym or psg, not \"" + value + "\"");
      options.format = *format;
    }
    if (option == "--tune" || option == "--frames") {
      const auto number = parse_whole_number<uint64_t>(value);
      // Both numbers are parsed as 64 bits so that an ID such as 4294967296 is refused here and
      // not cut down to 0 by the cast below.
      if (!number || (option == "--tune" && *number > UINT32_MAX)) {
        return reject(option + " needs a whole number, not \"" + value + "\"");
      }
      if (option == "--tune") options.tune_id = static_cast<uint32_t>(*number);
      if (option == "--frames") options.frames = *number;
    }
  }
  // Each test counts as 0 or 1. An empty file or directory name counts as not given.
  const int sources =
      options.tune_id.has_value() + !options.tune_file.empty() + !options.all_dir.empty();
  if (sources != 1) return reject("give one of --tune ID, --file TUNE or --all DIR");
  if (!options.all_dir.empty() && !options.out.empty()) {
    return reject("--all DIR names its own files, without --out");
  }
  if (options.all_dir.empty() && options.out.empty()) return reject("--out FILE is missing");
  // Checked after the loop because --format may follow --mono.
  if (options.mono && options.format != RenderFormat::wav) {
    return reject("--mono is for --format wav only");
  }
  return options;
}

}  // namespace volmira
