// The CLIPBOARD selection: the owner's answers (TARGETS, UTF8_STRING, STRING, TEXT, INCR steps)
// and the requestor's conversion with its INCR reading, each bounded against other programs.
#include "backend/x11/Clipboard.h"

#include <algorithm>

#include "backend/x11/Latin1.h"
#include "win/Utf.h"

namespace platform::x11 {
namespace {

// What a foreign requestor's window must tell us during an INCR transfer: its property deleted
// (the next step is wanted) and its destruction (the transfer is over).
constexpr std::uint32_t kRequestorMask =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// Each UTF-16 unit takes at most 3 bytes of UTF-8 (a 4-byte sequence gives two units), so this
// many bytes hold the units a paste keeps, complete, and a little more.
constexpr std::size_t kMaxPasteUtf8 = 3 * Clipboard::kMaxPasteUnits + 4;

int MillisecondsLeft(Clipboard::Clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - Clipboard::Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// The first kMaxPasteUnits units, never the first half of a surrogate pair alone.
std::u16string Capped(std::u16string text) {
  if (text.size() > Clipboard::kMaxPasteUnits) {
    std::size_t keep = Clipboard::kMaxPasteUnits;
    if (IsHighSurrogate(text[keep - 1])) --keep;
    text.resize(keep);
  }
  return text;
}

}  // namespace

Clipboard::Clipboard(Connection& connection, xcb_window_t window)
    : m_conn(connection), m_window(window) {}

void Clipboard::Set(const std::u16string& text) {
  // Transfers under way keep the copy they were sending; the new one is shared from here.
  m_text = std::make_shared<const std::string>(Utf16ToUtf8(text));
  m_latin1.reset();
  xcb_connection_t* c = m_conn.Get();
  // Owned from the server's time now: a timestamp older than another program's last copy would
  // be ignored by the server (and CurrentTime is what ICCCM forbids).
  const xcb_timestamp_t time = m_conn.ServerTime(m_window);
  xcb_set_selection_owner(c, m_window, m_conn.Atom().clipboard, time);
  XcbPtr<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      c, xcb_get_selection_owner(c, m_conn.Atom().clipboard), nullptr));
  m_owned = owner && owner->owner == m_window;
  m_ownedSince = time;
  if (!m_owned) m_text.reset();
}

std::shared_ptr<const std::string> Clipboard::Latin1() {
  if (!m_latin1) m_latin1 = std::make_shared<const std::string>(Utf8ToLatin1(*m_text));
  return m_latin1;
}

void Clipboard::Cleared() {
  m_owned = false;
  m_text.reset();
  m_latin1.reset();
}

bool Clipboard::Handle(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {
    case 0: {
      // A requestor that went away in the middle of an INCR transfer: the transfer is dropped.
      const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
      std::erase_if(m_transfers,
                    [&](const Transfer& t) { return t.requestor == error.resource_id; });
      return false;
    }
    case XCB_SELECTION_REQUEST:
      Answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
      return true;
    case XCB_SELECTION_CLEAR: {
      const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
      // A clear from before our latest copy (another program's copy we had not read yet when
      // we copied again) is stale. Any client may send one, so the server, which knows the
      // owner, has the last word.
      if (!m_owned || clear.selection != m_conn.Atom().clipboard || clear.time < m_ownedSince)
        return true;
      xcb_connection_t* c = m_conn.Get();
      XcbPtr<xcb_get_selection_owner_reply_t> owner(
          xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clear.selection), nullptr));
      if (!owner || owner->owner != m_window) Cleared();
      return true;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (change.window == m_window) return false;
      Step(change);
      return true;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& gone = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      if (gone.window == m_window) return false;
      std::erase_if(m_transfers, [&](const Transfer& t) { return t.requestor == gone.window; });
      return true;
    }
    default:
      return false;
  }
}

void Clipboard::Answer(const xcb_selection_request_event_t& request) {
  xcb_connection_t* c = m_conn.Get();
  const Atoms& a = m_conn.Atom();
  // Old clients name no property: the answer goes into one named like the target.
  const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
  bool answered = false;
  if (m_owned && request.selection == a.clipboard) {
    if (request.target == a.targets) {
      const xcb_atom_t targets[] = {a.targets, a.utf8String, XCB_ATOM_STRING, a.text};
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                          std::size(targets), targets);
      answered = true;
    } else if (request.target == a.utf8String || request.target == a.text ||
               request.target == XCB_ATOM_STRING) {
      const bool latin1 = request.target == XCB_ATOM_STRING;
      std::shared_ptr<const std::string> data = latin1 ? Latin1() : m_text;
      const xcb_atom_t type = latin1 ? xcb_atom_t{XCB_ATOM_STRING} : a.utf8String;
      if (data->size() > kChunk) {
        answered = StartIncremental(request, property, type, std::move(data));
      } else {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
                            static_cast<std::uint32_t>(data->size()), data->data());
        answered = true;
      }
    }
  }
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = answered ? property : XCB_NONE;
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  m_conn.Flush();
}

bool Clipboard::StartIncremental(const xcb_selection_request_event_t& request, xcb_atom_t property,
                                 xcb_atom_t type, std::shared_ptr<const std::string> data) {
  // Our own window's event mask is the window's, not a transfer's: a request naming it is
  // refused rather than answered by changing it. (We never ask ourselves; another client may.)
  if (request.requestor == m_window) return false;
  std::erase_if(m_transfers, [&](const Transfer& t) {
    return t.requestor == request.requestor && t.property == property;
  });
  if (m_transfers.size() >= kMaxTransfers) return false;
  xcb_connection_t* c = m_conn.Get();
  // INCR: the size first; the requestor deletes the property for each next step.
  const auto size = static_cast<std::uint32_t>(data->size());
  xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &kRequestorMask);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, m_conn.Atom().incr, 32,
                      1, &size);
  m_transfers.push_back(
      Transfer{request.requestor, property, type, std::move(data), 0, Clock::now()});
  return true;
}

void Clipboard::Drop(std::vector<Transfer>::iterator transfer) {
  const xcb_window_t requestor = transfer->requestor;
  m_transfers.erase(transfer);
  // The requestor's window is left as we found it once no transfer to it remains.
  if (std::none_of(m_transfers.begin(), m_transfers.end(),
                   [&](const Transfer& t) { return t.requestor == requestor; })) {
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(m_conn.Get(), requestor, XCB_CW_EVENT_MASK, &none);
  }
}

void Clipboard::Step(const xcb_property_notify_event_t& event) {
  if (event.state != XCB_PROPERTY_DELETE) return;
  auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
    return t.requestor == event.window && t.property == event.atom;
  });
  if (it == m_transfers.end()) return;
  const std::string& data = *it->data;
  const std::size_t n = std::min(kChunk, data.size() - it->sent);
  // The last step is empty: it tells the requestor the text is complete.
  xcb_change_property(m_conn.Get(), XCB_PROP_MODE_REPLACE, it->requestor, it->property, it->type, 8,
                      static_cast<std::uint32_t>(n), data.data() + it->sent);
  it->sent += n;
  it->lastStep = Clock::now();
  if (n == 0) Drop(it);
  m_conn.Flush();
}

std::optional<Clipboard::Clock::duration> Clipboard::Expire(Clock::time_point now) {
  std::optional<Clock::duration> next;
  for (auto it = m_transfers.begin(); it != m_transfers.end();) {
    const Clock::time_point stalls = it->lastStep + kStallTime;
    if (stalls <= now) {
      const auto index = it - m_transfers.begin();
      Drop(it);
      it = m_transfers.begin() + index;
      continue;
    }
    next = next ? std::min(*next, stalls - now) : stalls - now;
    ++it;
  }
  return next;
}

std::string Clipboard::Read(xcb_atom_t type, Clock::time_point deadline) {
  const Atoms& a = m_conn.Atom();
  const std::size_t cap = type == XCB_ATOM_STRING ? kMaxPasteUnits : kMaxPasteUtf8;
  std::string data;
  bool incremental = false;
  // One value of the transfer property, deleted as it is read (which asks an INCR owner for its
  // next step), but never more than is still wanted. False when the owner sent something else.
  auto readValue = [&](bool& empty) {
    const auto longs = static_cast<std::uint32_t>((cap - data.size() + 3) / 4);
    auto reply = m_conn.Property(m_window, a.transfer, XCB_GET_PROPERTY_TYPE_ANY, longs, true);
    if (!reply) return false;
    if (reply->type == a.incr && !incremental && data.empty()) {
      incremental = true;
      empty = false;
      return true;
    }
    if (reply->type != type && reply->type != XCB_NONE) return false;
    const int length = xcb_get_property_value_length(reply.get());
    empty = length <= 0;
    if (length > 0) {
      const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
      data.append(bytes, std::min(static_cast<std::size_t>(length), cap - data.size()));
    }
    return true;
  };
  bool empty = false;
  if (!readValue(empty)) return {};
  while (incremental && data.size() < cap) {
    // Each step arrives as a new value of the property, which we delete to ask for the next.
    EventPtr step = m_conn.WaitFor(
        [&](const xcb_generic_event_t& e) {
          if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
          const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
          return p.window == m_window && p.atom == a.transfer && p.state == XCB_PROPERTY_NEW_VALUE;
        },
        MillisecondsLeft(deadline));
    if (!step) return {};  // out of time: nothing is pasted rather than a part
    if (!readValue(empty)) return {};
    if (empty) break;  // the empty last step
  }
  return data;
}

std::u16string Clipboard::Get() {
  if (m_owned) return Capped(Utf8ToUtf16(*m_text));
  xcb_connection_t* c = m_conn.Get();
  const Atoms& a = m_conn.Atom();
  XcbPtr<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a.clipboard), nullptr));
  // Asking ourselves would only wait for an answer we cannot give while we wait.
  if (!owner || owner->owner == XCB_NONE || owner->owner == m_window) return {};

  const Clock::time_point deadline = Clock::now() + kPasteTime;
  for (const xcb_atom_t type : {a.utf8String, xcb_atom_t{XCB_ATOM_STRING}}) {
    // What an earlier paste that ran out of time left behind is not this paste's.
    xcb_delete_property(c, m_window, a.transfer);
    xcb_convert_selection(c, m_window, a.clipboard, type, a.transfer, m_conn.LastTime());
    EventPtr event = m_conn.WaitFor(
        [&](const xcb_generic_event_t& e) {
          if ((e.response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
          const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
          return n.requestor == m_window && n.selection == a.clipboard && n.target == type;
        },
        MillisecondsLeft(deadline));
    if (!event) return {};
    if (reinterpret_cast<const xcb_selection_notify_event_t&>(*event).property == XCB_NONE)
      continue;  // the owner cannot give this type: try the next
    const std::string data = Read(type, deadline);
    xcb_delete_property(c, m_window, a.transfer);
    m_conn.Flush();
    std::u16string text;
    if (type == XCB_ATOM_STRING)
      for (unsigned char byte : data) text += static_cast<char16_t>(byte);
    else
      text = Utf8ToUtf16(data);
    return Capped(std::move(text));
  }
  return {};
}

}  // namespace platform::x11
