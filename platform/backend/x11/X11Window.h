// The X11 back end itself: the window on its connection, and the parts it is made of. Its
// members live in three files: X11Window.cpp (opening, presenting, title, icon, clipboard,
// raising), Events.cpp (the events of the connection and the input they give) and the wait in
// PollInput / WaitInput there, on Wakeup.
#pragma once

#include <xcb/xcb.h>

#include <deque>
#include <memory>

#include "backend/Backend.h"
#include "backend/WindowFit.h"
#include "backend/x11/Clipboard.h"
#include "backend/x11/Connection.h"
#include "backend/x11/InputMethod.h"
#include "backend/x11/Keyboard.h"
#include "backend/x11/Presenter.h"
#include "backend/x11/Wakeup.h"

namespace platform::x11 {

class X11Window final : public Backend {
public:
  // `scale` is the factor the window opens at; `automatic` whether it was chosen from `usable`
  // (then a window manager's frame that makes it too large for the work area shrinks it).
  X11Window(std::unique_ptr<Connection> conn, const BackendOptions& options, int scale,
            bool automatic, PixelSize usable);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  void Present(std::span<const std::uint32_t> screen, std::span<const ScreenRect> changed) override;
  std::optional<InputEvent> PollInput() override;
  void WaitInput() override;
  void Wake() override;
  std::u16string GetClipboardText() override;
  void SetClipboardText(const std::u16string& text) override;
  void SetTitle(const std::u16string& title) override;
  void SetIcon(int width, int height, std::span<const std::uint32_t> argb) override;
  void Raise(const std::string& activationToken) override;
  ScreenOnDesktop WhereShown() override;

  bool Valid() const { return m_wakeup.Valid(); }

private:
  // Events.cpp: one function for each kind of event the window selects.
  void Handle(const xcb_generic_event_t& event);
  void OnError(const xcb_generic_error_t& error);
  void OnConfigure(const xcb_configure_notify_event_t& event);
  void Redraw(std::optional<PixelSize> size, bool exposed);
  void OnButton(const xcb_button_press_event_t& event, bool press);
  void OnKeyPress(const xcb_key_press_event_t& event);
  void OnClientMessage(const xcb_client_message_event_t& event);
  void Mouse(InputEvent::Kind kind, int x, int y);
  void FrameKnown();
  void OpenKeyboard();
  void PressKey(const xcb_key_press_event_t& event);

  void ShowAll();
  void WaitMapped();
  void OpenInput();

  std::unique_ptr<Connection> m_conn;
  xcb_window_t m_window;
  Presenter m_presenter;
  Clipboard m_clipboard;
  std::unique_ptr<Keyboard> m_keyboard;
  bool m_keyboardTried = false;
  std::unique_ptr<InputMethod> m_inputMethod;
  Wakeup m_wakeup;
  std::deque<InputEvent> m_pending;
  // What was last presented (the caller's buffer, see Backend::Present), shown again on expose.
  std::span<const std::uint32_t> m_screen;
  bool m_automatic;
  int m_openScale;
  PixelSize m_usable;
};

}  // namespace platform::x11
