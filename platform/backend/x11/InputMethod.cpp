// The XIM client: connect to whatever server XMODIFIERS names (or any announced one), make an
// input context on our window with the server drawing its own preedit, forward keys, take
// committed text in UTF-8 (compound text decoded here where the server insists on it).
#include "backend/x11/InputMethod.h"

#include "backend/x11/CompoundText.h"

#include <xcb-imdkit/imclient.h>

#include <cstdlib>

namespace platform::x11 {

InputMethod::InputMethod(xcb_connection_t* connection, int screen, xcb_window_t window,
                         std::function<void(const xcb_key_press_event_t&)> key,
                         std::function<void(const std::string&)> text)
    : m_window(window), m_key(std::move(key)), m_text(std::move(text)) {
  m_im = xcb_xim_create(connection, screen, nullptr);
  if (m_im == nullptr) return;
  xcb_xim_im_callback callbacks{};
  callbacks.forward_event = &Returned;
  callbacks.commit_string = &Committed;
  callbacks.disconnected = &Disconnected;
  xcb_xim_set_im_callback(m_im, &callbacks, this);
  xcb_xim_set_use_utf8_string(m_im, true);
  // Connects now or as soon as a server announces itself.
  xcb_xim_open(m_im, &Opened, true, this);
}

InputMethod::~InputMethod() {
  if (m_im == nullptr) return;
  xcb_xim_close(m_im);
  xcb_xim_destroy(m_im);
}

void InputMethod::Opened(_xcb_xim_t* im, void* self) {
  auto* me = static_cast<InputMethod*>(self);
  // The server shows what is being composed in a window of its own (over-the-spot needs a
  // caret position the platform does not hand to back ends).
  std::uint32_t style = XCB_IM_PreeditNothing | XCB_IM_StatusNothing;
  xcb_xim_create_ic(im, &Created, self, XCB_XIM_XNInputStyle, &style, XCB_XIM_XNClientWindow,
                    &me->m_window, XCB_XIM_XNFocusWindow, &me->m_window, nullptr);
}

void InputMethod::Created(_xcb_xim_t* im, std::uint16_t ic, void* self) {
  auto* me = static_cast<InputMethod*>(self);
  me->m_ic = ic;
  if (me->m_focused) xcb_xim_set_ic_focus(im, ic);
}

void InputMethod::Returned(_xcb_xim_t*, std::uint16_t, xcb_key_press_event_t* event, void* self) {
  static_cast<InputMethod*>(self)->m_key(*event);
}

void InputMethod::Committed(_xcb_xim_t* im, std::uint16_t, std::uint32_t flag, char* str,
                            std::uint32_t length, std::uint32_t*, std::size_t, void* self) {
  auto* me = static_cast<InputMethod*>(self);
  if ((flag & XCB_XIM_LOOKUP_CHARS) == 0 || str == nullptr) return;
  if (xcb_xim_get_encoding(im) == XCB_XIM_UTF8_STRING) {
    me->m_text(std::string(str, length));
    return;
  }
  me->m_text(CompoundTextToUtf8(std::string_view(str, length)));
}

void InputMethod::Disconnected(_xcb_xim_t*, void* self) {
  static_cast<InputMethod*>(self)->m_ic = 0;  // keys are handled here again
}

bool InputMethod::Filter(xcb_generic_event_t& event) {
  return m_im != nullptr && xcb_xim_filter_event(m_im, &event);
}

bool InputMethod::Forward(const xcb_key_press_event_t& event) {
  if (m_im == nullptr || m_ic == 0) return false;
  xcb_key_press_event_t copy = event;
  return xcb_xim_forward_event(m_im, m_ic, &copy);
}

void InputMethod::Focus(bool in) {
  m_focused = in;
  if (m_im == nullptr || m_ic == 0) return;
  if (in)
    xcb_xim_set_ic_focus(m_im, m_ic);
  else
    xcb_xim_unset_ic_focus(m_im, m_ic);
}

}  // namespace platform::x11
