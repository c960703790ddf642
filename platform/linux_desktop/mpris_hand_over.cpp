#include "platform/linux_desktop/mpris_hand_over.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/linux_desktop/mpris_service.h"

namespace volmira {
namespace {

// A running disk answers at once from its bus thread; one that does not within
// this time is taken for none, and this launch plays on its own.
constexpr uint64_t answer_timeout_us = 2000000;

// The running disk has a working folder of its own: paths go to it whole. One that
// cannot be made whole goes as it is, and the disk reports it as it would a drop.
std::string absolute_path(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

int append_paths(sd_bus_message* call, const std::vector<std::string>& files) {
  int r = sd_bus_message_open_container(call, 'a', "s");
  for (const std::string& file : files) {
    if (r >= 0) r = sd_bus_message_append(call, "s", absolute_path(file).c_str());
  }
  return r < 0 ? r : sd_bus_message_close_container(call);
}

// Files go to the disk's own method, which also raises; without any, a plain raise.
int new_hand_over_call(sd_bus* bus, sd_bus_message** call, const std::vector<std::string>& files) {
  if (files.empty()) {
    return sd_bus_message_new_method_call(bus, call, mpris::bus_name, mpris::object_path,
                                          mpris::root_interface, "Raise");
  }
  const int r = sd_bus_message_new_method_call(bus, call, mpris::bus_name, mpris::object_path,
                                               mpris::disk_interface, mpris::open_files_member);
  return r < 0 ? r : append_paths(*call, files);
}

// The messages of a reply to OpenFiles; a raise has none.
HandOverAnswer played(sd_bus_message* reply, bool with_files) {
  HandOverAnswer answer{true, {}};
  if (!with_files || sd_bus_message_enter_container(reply, 'a', "s") < 0) return answer;
  const char* message = nullptr;
  while (sd_bus_message_read(reply, "s", &message) > 0) answer.messages.emplace_back(message);
  return answer;
}

// The disk's refusal: a message a line.
HandOverAnswer refused(const char* text) {
  HandOverAnswer answer{false, {}};
  std::istringstream lines(text == nullptr ? "" : text);
  for (std::string line; std::getline(lines, line);) answer.messages.push_back(line);
  return answer;
}

std::optional<HandOverAnswer> call_running_disk(sd_bus* bus,
                                                const std::vector<std::string>& files) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  std::optional<HandOverAnswer> answer;
  if (new_hand_over_call(bus, &call, files) >= 0 && sd_bus_message_set_auto_start(call, 0) >= 0) {
    if (sd_bus_call(bus, call, answer_timeout_us, &error, &reply) >= 0) {
      answer = played(reply, !files.empty());
    } else if (sd_bus_error_has_name(&error, mpris::not_playable_error)) {
      answer = refused(error.message);
    }
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  return answer;
}

}  // namespace

std::optional<HandOverAnswer> hand_over_to_running_disk(const std::vector<std::string>& files) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return std::nullopt;
  std::optional<HandOverAnswer> answer = call_running_disk(bus, files);
  sd_bus_flush_close_unref(bus);
  return answer;
}

}  // namespace volmira
