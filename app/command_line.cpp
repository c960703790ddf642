#include "app/command_line.h"

#include "app/whole_number.h"

namespace volmira {

namespace {

constexpr char program_name[] = "volmira";

// A whole number from 1 to max_window_scale, or 0.
int32_t parse_scale(const std::string& text) {
  const std::optional<int32_t> value = parse_whole_number<int32_t>(text);
  return value && *value >= 1 && *value <= max_window_scale ? *value : 0;
}

CommandLine refusal(std::string problem) {
  return {CommandLine::Action::refuse, 1, std::move(problem), {}, false};
}

std::string scale_problem(const std::string& source, const std::string& value) {
  return source + " must be a whole number from 1 to " + std::to_string(max_window_scale) +
         ", not \"" + value + "\"";
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args, const char* scale_variable,
                              int32_t default_scale) {
  switch (common_request(args)) {
    case CommonRequest::help:
      return {CommandLine::Action::help, 1, "", {}, false};
    case CommonRequest::version:
      return {CommandLine::Action::version, 1, "", {}, false};
    case CommonRequest::none:
      break;
  }
  CommandLine command;
  command.scale = default_scale;
  if (scale_variable != nullptr && *scale_variable != '\0') {
    command.scale = parse_scale(scale_variable);
    if (command.scale == 0) return refusal(scale_problem("VOLMIRA_SCALE", scale_variable));
    command.scale_named = true;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--scale") {
      if (i + 1 == args.size())
        return refusal("--scale needs a value from 1 to " + std::to_string(max_window_scale));
      command.scale = parse_scale(args[++i]);
      if (command.scale == 0) return refusal(scale_problem("--scale", args[i]));
      command.scale_named = true;
    } else if (!is_option(option)) {
      command.files.push_back(option);
    } else {
      return refusal(unknown_option(option));
    }
  }
  return command;
}

// usage_text spells the largest scale out.
static_assert(max_window_scale == 8);

std::string usage_text() {
  return "usage: volmira [--scale N] [--help] [--version] [FILE...]\n"
         "Plays the Volmira music disk: 26 chip tunes and a visual show in one small window.\n"
         "Given YM, PSG, PT3, STC, AY (each of its songs) or the disk's own tune files, or\n"
         "folders of them, it plays those instead, in order; files dropped on the window\n"
         "become the playlist too.\n"
         "\n"
         "  --scale N  show every pixel as an N x N block, N from 1 to 8 (default 1, on\n"
         "             Windows the screen's pixels per inch / 96; also the environment\n"
         "             variable VOLMIRA_SCALE)\n"
         "  --help     show this text\n"
         "  --version  show the version\n"
         "\n"
         "Keys: Z previous, X play, V stop, B next, Left and Right previous and next,\n"
         "Space play or stop, J and L 10 s back and on, M stereo or mono, the media keys,\n"
         "Escape quits.\n";
}

std::optional<int> answer_command_line(const CommandLine& command, AnswerWriter write) {
  switch (command.action) {
    case CommandLine::Action::help:
      write(usage_text(), false);
      return 0;
    case CommandLine::Action::version:
      write(version_line(program_name), false);
      return 0;
    case CommandLine::Action::refuse:
      write(std::string(program_name) + ": " + command.problem + "\n", true);
      return refused_status;
    case CommandLine::Action::run:
      break;
  }
  return {};
}

}  // namespace volmira
