// Startup notification's X messages: 20 bytes of text in each client message of format 8,
// broadcast on the root window to clients that select property changes there.
#include "backend/x11/StartupNotification.h"

#include <algorithm>
#include <cstring>

namespace platform::x11 {

bool UsableStartupId(std::string_view id) {
  return !id.empty() && id.size() <= 512 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::optional<xcb_timestamp_t> StartupIdTime(std::string_view id) {
  const std::size_t at = id.rfind("_TIME");
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view digits = id.substr(at + 5);
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::uint64_t time = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    time = time * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (time > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<xcb_timestamp_t>(time);
}

std::string RemoveMessage(std::string_view id) {
  // A value with a space, a quote or a backslash is quoted, those two escaped inside.
  const bool quote = id.find_first_of(" \"\\") != std::string_view::npos;
  std::string message = "remove: ID=";
  if (!quote) return message.append(id);
  message += '"';
  for (const char c : id) {
    if (c == '"' || c == '\\') message += '\\';
    message += c;
  }
  message += '"';
  return message;
}

void SetStartupId(Connection& conn, xcb_window_t window, std::string_view id) {
  xcb_change_property(conn.Get(), XCB_PROP_MODE_REPLACE, window, conn.Atom().netStartupId,
                      conn.Atom().utf8String, 8, static_cast<std::uint32_t>(id.size()), id.data());
}

void SendStartupComplete(Connection& conn, xcb_window_t window, std::string_view id) {
  const std::string message = RemoveMessage(id);
  const std::size_t length = message.size() + 1;  // the NUL ends it
  for (std::size_t sent = 0; sent < length; sent += 20) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = window;
    event.type = sent == 0 ? conn.Atom().netStartupInfoBegin : conn.Atom().netStartupInfo;
    const std::size_t n =
        std::min<std::size_t>(20, message.size() - std::min(sent, message.size()));
    std::memcpy(event.data.data8, message.data() + std::min(sent, message.size()), n);
    xcb_send_event(conn.Get(), 0, conn.Screen().root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&event));
  }
  conn.Flush();
}

}  // namespace platform::x11
