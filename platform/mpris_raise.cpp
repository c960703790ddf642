#include "platform/mpris_raise.h"

#include <systemd/sd-bus.h>

#include "platform/mpris_service.h"

namespace volmira {
namespace {

// A running disk answers at once from its bus thread; one that does not within
// this time is taken for none, and this launch plays on its own.
constexpr uint64_t raise_timeout_us = 2000000;

bool call_raise(sd_bus* bus) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  bool raised = sd_bus_message_new_method_call(bus, &call, mpris::bus_name, mpris::object_path,
                                               mpris::root_interface, "Raise") >= 0 &&
                sd_bus_message_set_auto_start(call, 0) >= 0 &&
                sd_bus_call(bus, call, raise_timeout_us, &error, &reply) >= 0;
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  return raised;
}

}  // namespace

bool raise_running_disk() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return false;
  const bool raised = call_raise(bus);
  sd_bus_flush_close_unref(bus);
  return raised;
}

}  // namespace volmira
