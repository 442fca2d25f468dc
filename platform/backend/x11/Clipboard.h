// The CLIPBOARD selection both ways. Copying makes this window the owner and keeps the text for
// as long as the program runs (or until another program copies); requests for it are answered
// as UTF8_STRING, STRING or TEXT, large ones in INCR steps. Pasting asks the owner for
// UTF8_STRING (STRING as the fallback) and takes INCR transfers too.
//
// Other programs are not trusted to behave: a paste takes at most what the edit can hold and
// at most one second in all; outgoing transfers share one copy of the text, end when their
// requestor's window goes or stalls, and only so many run at once; our own window's event mask
// is never changed; a SelectionClear is checked with the server before the copy is dropped.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/x11/Connection.h"

namespace platform::x11 {

class Clipboard {
public:
  using Clock = std::chrono::steady_clock;

  Clipboard(Connection& connection, xcb_window_t window);

  void Set(const std::u16string& text);
  // The clipboard's text: at most kMaxPasteUnits (cut at a character's boundary), nothing when
  // the owner does not deliver within kPasteTime.
  std::u16string Get();

  // Selection requests and clears, the property steps of outgoing INCR transfers and their
  // requestors' windows going away; false for events that are none of these.
  bool Handle(const xcb_generic_event_t& event);

  // Drops the outgoing transfers that made no progress for kStallTime by `now`. How long until
  // the next one would stall, so the wait wakes for it; nothing when no transfer runs.
  std::optional<Clock::duration> Expire(Clock::time_point now);
  std::size_t Transfers() const { return m_transfers.size(); }

  // Larger texts go in INCR steps of this size.
  static constexpr std::size_t kChunk = 64 * 1024;
  // What the edit takes, in UTF-16 units; a paste stops reading there.
  static constexpr std::size_t kMaxPasteUnits = 30'000;
  static constexpr auto kPasteTime = std::chrono::seconds(1);
  static constexpr auto kStallTime = std::chrono::seconds(5);
  static constexpr std::size_t kMaxTransfers = 16;

private:
  struct Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    std::shared_ptr<const std::string> data;  // shared with the clipboard and other transfers
    std::size_t sent = 0;
    Clock::time_point lastStep;
  };

  void Answer(const xcb_selection_request_event_t& request);
  bool StartIncremental(const xcb_selection_request_event_t& request, xcb_atom_t property,
                        xcb_atom_t type, std::shared_ptr<const std::string> data);
  void Step(const xcb_property_notify_event_t& event);
  void Drop(std::vector<Transfer>::iterator transfer);
  void Cleared();
  std::shared_ptr<const std::string> Latin1();
  std::string Read(xcb_atom_t type, Clock::time_point deadline);

  Connection& m_conn;
  xcb_window_t m_window;
  bool m_owned = false;
  xcb_timestamp_t m_ownedSince = 0;
  std::shared_ptr<const std::string> m_text;    // UTF-8
  std::shared_ptr<const std::string> m_latin1;  // made on the first STRING request
  std::vector<Transfer> m_transfers;
};

}  // namespace platform::x11
