// The window's life and its desktop face: opening it mapped, presenting, the input opened
// after the first frame, the clipboard, title, icon and EWMH raising.
#include "backend/x11/X11Window.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "backend/x11/Latin1.h"
#include "backend/x11/StartupNotification.h"
#include "backend/x11/WindowSetup.h"
#include "win/Screen.h"
#include "win/Utf.h"

namespace platform::x11 {
namespace {

// How long the window may take to appear before the first frame is drawn anyway (the expose
// that follows shows it again).
constexpr int kMapTimeoutMs = 2000;

}  // namespace

X11Window::X11Window(std::unique_ptr<Connection> conn, const BackendOptions& options, int scale,
                     bool automatic, PixelSize usable)
    : m_conn(std::move(conn)),
      m_window(CreateWindow(*m_conn, scale)),
      m_presenter(*m_conn, m_window, !options.x11NoSharedMemory),
      m_clipboard(*m_conn, m_window),
      m_automatic(automatic),
      m_openScale(scale),
      m_usable(usable) {
  m_presenter.Resize(PixelSize{kScreenWidth * scale, kScreenHeight * scale});
  SetTitle(options.title);
  // The launcher's startup id goes on the window before it maps, so the window manager sees
  // which start it answers (and lets it take the focus); once it is up, the launcher is told
  // the start is complete.
  const std::string& startupId = options.startupToken;
  const bool announce = UsableStartupId(startupId);
  if (announce) SetStartupId(*m_conn, m_window, startupId);
  xcb_map_window(m_conn->Get(), m_window);
  m_conn->Flush();
  WaitMapped();
  if (announce) SendStartupComplete(*m_conn, m_window, startupId);
}

X11Window::~X11Window() {
  m_inputMethod.reset();
  m_keyboard.reset();
  xcb_destroy_window(m_conn->Get(), m_window);
  xcb_flush(m_conn->Get());
}

void X11Window::WaitMapped() {
  m_conn->WaitFor(
      [&](const xcb_generic_event_t& e) {
        return (e.response_type & 0x7F) == XCB_MAP_NOTIFY &&
               reinterpret_cast<const xcb_map_notify_event_t&>(e).window == m_window;
      },
      kMapTimeoutMs);
}

void X11Window::ShowAll() {
  if (m_screen.empty()) return;  // nothing presented yet: the first Present shows it all
  const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
  m_presenter.Show(m_screen, std::span(&whole, 1), true);
}

void X11Window::Present(std::span<const std::uint32_t> screen,
                        std::span<const ScreenRect> changed) {
  if (screen.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return;
  const bool first = m_screen.empty();
  m_screen = screen;
  m_presenter.Show(screen, changed, first);
  // The keyboard's keymap is read and the input method opened once the first frame is on the
  // window, so the program appears that much sooner; nobody types before it is there.
  if (!m_keyboardTried) OpenInput();
}

void X11Window::OpenInput() {
  OpenKeyboard();
  m_inputMethod = std::make_unique<InputMethod>(
      m_conn->Get(), m_conn->ScreenNumber(), m_window,
      [this](const xcb_key_press_event_t& key) {
        // Given back by the input method: an ordinary key (or its release).
        if ((key.response_type & 0x7F) == XCB_KEY_PRESS)
          PressKey(key);
        else if (m_keyboard)
          m_keyboard->Release(key, m_pending);
      },
      [this](const std::string& text) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Text;
        ev.text = Utf8ToUtf16(text);
        if (!ev.text.empty()) m_pending.push_back(std::move(ev));
      });
  m_conn->Flush();
}

std::u16string X11Window::GetClipboardText() {
  return m_clipboard.Get();
}

void X11Window::SetClipboardText(const std::u16string& text) {
  m_clipboard.Set(text);
}

void X11Window::SetTitle(const std::u16string& title) {
  xcb_connection_t* c = m_conn->Get();
  const std::string utf8 = Utf16ToUtf8(title);
  const std::string latin1 = Utf8ToLatin1(utf8);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, m_conn->Atom().netWmName,
                      m_conn->Atom().utf8String, 8, static_cast<std::uint32_t>(utf8.size()),
                      utf8.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(latin1.size()), latin1.data());
  m_conn->Flush();
}

void X11Window::SetIcon(int width, int height, std::span<const std::uint32_t> argb) {
  if (width <= 0 || height <= 0 ||
      argb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  std::vector<std::uint32_t> data;
  data.reserve(2 + static_cast<std::size_t>(width) * height);
  data.push_back(static_cast<std::uint32_t>(width));
  data.push_back(static_cast<std::uint32_t>(height));
  data.insert(data.end(), argb.begin(), argb.begin() + static_cast<std::ptrdiff_t>(width) * height);
  xcb_change_property(m_conn->Get(), XCB_PROP_MODE_REPLACE, m_window, m_conn->Atom().netWmIcon,
                      XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(data.size()), data.data());
  m_conn->Flush();
}

void X11Window::Raise(const std::string& activationToken) {
  xcb_connection_t* c = m_conn->Get();
  const xcb_window_t root = m_conn->Screen().root;
  // A later start passes its launcher's startup id on: the window answers that start now, and
  // the time in the id is the user's request the window manager weighs the activation by.
  xcb_timestamp_t time = m_conn->LastTime();
  const bool announce = UsableStartupId(activationToken);
  if (announce) {
    SetStartupId(*m_conn, m_window, activationToken);
    if (const auto launched = StartupIdTime(activationToken)) time = *launched;
  }
  // Mapped again in case it was iconified; then the window manager is asked to activate it, as
  // an application (source indication 1) answering a request of the user's.
  xcb_map_window(c, m_window);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = m_window;
  message.type = m_conn->Atom().netActiveWindow;
  message.data.data32[0] = 1;
  message.data.data32[1] = time;
  message.data.data32[2] = XCB_NONE;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  // Without a window manager nobody answers that: the window goes on top itself.
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  m_conn->Flush();
  // That start's launcher waits for its window: this one is it.
  if (announce) SendStartupComplete(*m_conn, m_window, activationToken);
}

ScreenOnDesktop X11Window::WhereShown() {
  const ScreenPlacement& placement = m_presenter.Placement();
  ScreenOnDesktop shown{placement.left, placement.top, placement.scale, std::nullopt};
  // Asked of the server each time (a round trip): a window manager moves the window without
  // telling its client where its frame put it.
  xcb_connection_t* c = m_conn->Get();
  auto* reply = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, m_window, m_conn->Screen().root, 0, 0), nullptr);
  if (reply != nullptr) {
    shown.window = ScreenOnDesktop::Point{reply->dst_x, reply->dst_y};
    std::free(reply);
  }
  return shown;
}

}  // namespace platform::x11
