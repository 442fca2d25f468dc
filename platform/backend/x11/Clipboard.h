// The CLIPBOARD selection both ways. Copying makes this window the owner and keeps the text for
// as long as the program runs (or until another program copies); requests for it are answered
// as UTF8_STRING, STRING or TEXT, large ones in INCR steps. Pasting asks the owner for
// UTF8_STRING (STRING as the fallback) and takes INCR transfers too.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <string>
#include <vector>

#include "backend/x11/Connection.h"

namespace platform::x11 {

class Clipboard {
public:
  Clipboard(Connection& connection, xcb_window_t window);

  void Set(std::string utf8);
  std::string Get();

  // Selection requests and clears, and the property steps of outgoing INCR transfers; false
  // for events that are none of these.
  bool Handle(const xcb_generic_event_t& event);

  // Larger texts go in INCR steps of this size.
  static constexpr std::size_t kChunk = 64 * 1024;

private:
  struct Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    std::string data;
    std::size_t sent = 0;
  };

  void Answer(const xcb_selection_request_event_t& request);
  void Step(const xcb_property_notify_event_t& event);
  bool ReadProperty(xcb_atom_t type, std::string& out, bool& incremental);

  Connection& m_conn;
  xcb_window_t m_window;
  bool m_owned = false;
  xcb_timestamp_t m_ownedSince = 0;
  std::string m_text;
  std::vector<Transfer> m_transfers;
};

}  // namespace platform::x11
