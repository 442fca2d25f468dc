// libsystemd's D-Bus client (sd-bus), loaded when accessibility is first looked for rather than
// linked: a program that never meets an accessibility bus maps none of it. Only the types come
// from the header; every call goes through the table below.
#pragma once

#include <systemd/sd-bus.h>

namespace platform::a11y {

#define NORVALE_SD_BUS_CALLS(X)       \
  X(sd_bus_open_user)                 \
  X(sd_bus_new)                       \
  X(sd_bus_set_address)               \
  X(sd_bus_set_bus_client)            \
  X(sd_bus_set_method_call_timeout)   \
  X(sd_bus_start)                     \
  X(sd_bus_flush_close_unref)         \
  X(sd_bus_get_fd)                    \
  X(sd_bus_get_events)                \
  X(sd_bus_get_timeout)               \
  X(sd_bus_process)                   \
  X(sd_bus_call_method)               \
  X(sd_bus_call_method_async)         \
  X(sd_bus_get_property_trivial)      \
  X(sd_bus_match_signal)              \
  X(sd_bus_add_fallback)              \
  X(sd_bus_add_object)                \
  X(sd_bus_get_unique_name)           \
  X(sd_bus_message_read)              \
  X(sd_bus_message_read_basic)        \
  X(sd_bus_message_append)            \
  X(sd_bus_message_append_basic)      \
  X(sd_bus_message_open_container)    \
  X(sd_bus_message_close_container)   \
  X(sd_bus_message_enter_container)   \
  X(sd_bus_message_exit_container)    \
  X(sd_bus_message_skip)              \
  X(sd_bus_message_peek_type)         \
  X(sd_bus_message_new_signal)        \
  X(sd_bus_message_new_method_return) \
  X(sd_bus_message_unref)             \
  X(sd_bus_message_get_path)          \
  X(sd_bus_message_get_interface)     \
  X(sd_bus_message_get_member)        \
  X(sd_bus_message_get_type)          \
  X(sd_bus_message_is_method_error)   \
  X(sd_bus_message_get_error)         \
  X(sd_bus_reply_method_errorf)       \
  X(sd_bus_send)                      \
  X(sd_bus_flush)                     \
  X(sd_bus_slot_unref)                \
  X(sd_bus_error_free)

struct SdBus {
#define NORVALE_SD_BUS_MEMBER(name) decltype(&::name) name = nullptr;
  NORVALE_SD_BUS_CALLS(NORVALE_SD_BUS_MEMBER)
#undef NORVALE_SD_BUS_MEMBER
};

// Loads libsystemd once for the process (it stays loaded); null when it is missing or lacks a
// call. Safe from any thread.
const SdBus* LoadSdBus();

}  // namespace platform::a11y
