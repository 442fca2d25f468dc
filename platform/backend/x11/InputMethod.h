// Input methods (IBus, Fcitx and other XIM servers) through xcb-imdkit: opened after the first
// frame, a key press goes to the server first; what it does not use comes back and is handled
// as an ordinary key, and what it composes arrives whole as text. Without a server nothing
// changes: keys are handled at once.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct _xcb_xim_t;

namespace platform::x11 {

class InputMethod {
public:
  // `key`: a key press the server gave back (or any key while no server is connected);
  // `text`: text the server committed, in UTF-8.
  InputMethod(xcb_connection_t* connection, int screen, xcb_window_t window,
              std::function<void(const xcb_key_press_event_t&)> key,
              std::function<void(const std::string&)> text);
  ~InputMethod();
  InputMethod(const InputMethod&) = delete;
  InputMethod& operator=(const InputMethod&) = delete;

  // The protocol's own events (client messages, property changes on its window): true when
  // `event` was one of them.
  bool Filter(xcb_generic_event_t& event);
  // A key press or release: sent to the server while one is connected (true), else false and
  // the caller handles it.
  bool Forward(const xcb_key_press_event_t& event);
  void Focus(bool in);

private:
  static void Opened(_xcb_xim_t* im, void* self);
  static void Created(_xcb_xim_t* im, std::uint16_t ic, void* self);
  static void Returned(_xcb_xim_t* im, std::uint16_t ic, xcb_key_press_event_t* event, void* self);
  static void Committed(_xcb_xim_t* im, std::uint16_t ic, std::uint32_t flag, char* str,
                        std::uint32_t length, std::uint32_t* keysyms, std::size_t count,
                        void* self);
  static void Disconnected(_xcb_xim_t* im, void* self);

  xcb_window_t m_window;
  std::function<void(const xcb_key_press_event_t&)> m_key;
  std::function<void(const std::string&)> m_text;
  _xcb_xim_t* m_im = nullptr;
  std::uint16_t m_ic = 0;
  bool m_focused = true;
};

}  // namespace platform::x11
