// The CLIPBOARD selection: the owner's answers (TARGETS, UTF8_STRING, STRING, TEXT, INCR steps)
// and the requestor's conversion with its INCR reading.
#include "backend/x11/Clipboard.h"

#include <algorithm>

#include "backend/x11/Latin1.h"

namespace platform::x11 {
namespace {

// How long a paste waits for the owner before it gives up with an empty clipboard.
constexpr int kOwnerTimeoutMs = 1000;

}  // namespace

Clipboard::Clipboard(Connection& connection, xcb_window_t window)
    : m_conn(connection), m_window(window) {}

void Clipboard::Set(std::string utf8) {
  m_text = std::move(utf8);
  xcb_connection_t* c = m_conn.Get();
  // Owned from the server's time now: a timestamp older than another program's last copy would
  // be ignored by the server (and CurrentTime is what ICCCM forbids).
  const xcb_timestamp_t time = m_conn.ServerTime(m_window);
  xcb_set_selection_owner(c, m_window, m_conn.Atom().clipboard, time);
  XcbPtr<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      c, xcb_get_selection_owner(c, m_conn.Atom().clipboard), nullptr));
  m_owned = owner && owner->owner == m_window;
  m_ownedSince = time;
  if (!m_owned) m_text.clear();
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
      // we copied again) is stale.
      if (clear.selection == m_conn.Atom().clipboard && clear.time >= m_ownedSince) {
        m_owned = false;
        m_text.clear();
      }
      return true;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (change.window == m_window) return false;
      Step(change);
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
      std::string data = latin1 ? Utf8ToLatin1(m_text) : m_text;
      const xcb_atom_t type = latin1 ? xcb_atom_t{XCB_ATOM_STRING} : a.utf8String;
      if (data.size() > kChunk) {
        // INCR: the size first; the requestor deletes the property for each next step.
        const auto size = static_cast<std::uint32_t>(data.size());
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, a.incr, 32, 1,
                            &size);
        std::erase_if(m_transfers, [&](const Transfer& t) {
          return t.requestor == request.requestor && t.property == property;
        });
        m_transfers.push_back(Transfer{request.requestor, property, type, std::move(data)});
      } else {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
                            static_cast<std::uint32_t>(data.size()), data.data());
      }
      answered = true;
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

void Clipboard::Step(const xcb_property_notify_event_t& event) {
  if (event.state != XCB_PROPERTY_DELETE) return;
  auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
    return t.requestor == event.window && t.property == event.atom;
  });
  if (it == m_transfers.end()) return;
  const std::size_t n = std::min(kChunk, it->data.size() - it->sent);
  // The last step is empty: it tells the requestor the text is complete.
  xcb_change_property(m_conn.Get(), XCB_PROP_MODE_REPLACE, it->requestor, it->property, it->type, 8,
                      static_cast<std::uint32_t>(n), it->data.data() + it->sent);
  it->sent += n;
  if (n == 0) {
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(m_conn.Get(), it->requestor, XCB_CW_EVENT_MASK, &none);
    m_transfers.erase(it);
  }
  m_conn.Flush();
}

bool Clipboard::ReadProperty(xcb_atom_t type, std::string& out, bool& incremental) {
  auto reply = m_conn.Property(m_window, m_conn.Atom().transfer, XCB_GET_PROPERTY_TYPE_ANY,
                               0x1FFFFFFF, true);
  if (!reply) return false;
  incremental = reply->type == m_conn.Atom().incr;
  if (incremental) return true;
  if (reply->type != type && reply->type != XCB_NONE) return false;
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get());
  out.append(bytes, static_cast<std::size_t>(std::max(length, 0)));
  return true;
}

std::string Clipboard::Get() {
  if (m_owned) return m_text;
  xcb_connection_t* c = m_conn.Get();
  const Atoms& a = m_conn.Atom();
  XcbPtr<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a.clipboard), nullptr));
  if (!owner || owner->owner == XCB_NONE) return {};

  for (const xcb_atom_t type : {a.utf8String, xcb_atom_t{XCB_ATOM_STRING}}) {
    xcb_convert_selection(c, m_window, a.clipboard, type, a.transfer, m_conn.LastTime());
    EventPtr event = m_conn.WaitFor(
        [&](const xcb_generic_event_t& e) {
          return (e.response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                 reinterpret_cast<const xcb_selection_notify_event_t&>(e).requestor == m_window;
        },
        kOwnerTimeoutMs);
    if (!event) return {};
    if (reinterpret_cast<const xcb_selection_notify_event_t&>(*event).property == XCB_NONE)
      continue;  // the owner cannot give this type: try the next
    std::string data;
    bool incremental = false;
    if (!ReadProperty(type, data, incremental)) return {};
    while (incremental) {
      // Each step arrives as a new value of the property, which we delete to ask for the next.
      EventPtr step = m_conn.WaitFor(
          [&](const xcb_generic_event_t& e) {
            if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            return p.window == m_window && p.atom == a.transfer &&
                   p.state == XCB_PROPERTY_NEW_VALUE;
          },
          kOwnerTimeoutMs);
      if (!step) return {};
      const std::size_t before = data.size();
      bool more = false;
      if (!ReadProperty(type, data, more)) return {};
      if (data.size() == before) break;  // the empty last step
    }
    return type == XCB_ATOM_STRING ? Latin1ToUtf8(data) : data;
  }
  return {};
}

}  // namespace platform::x11
