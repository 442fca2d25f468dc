// The X11 back end: the connection and window, the event loop waiting on the connection and a
// wake-up eventfd, mouse and window events, title, icon and EWMH raising; presenting, the
// keyboard and the clipboard have their own files.
#include "backend/x11/X11Backend.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "backend/WindowFit.h"
#include "backend/x11/Clipboard.h"
#include "backend/x11/Connection.h"
#include "backend/x11/InputMethod.h"
#include "backend/x11/Keyboard.h"
#include "backend/x11/Presenter.h"
#include "win/Utf.h"

namespace platform::x11 {
namespace {

constexpr std::uint32_t kEventMask =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS |
    XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;

// How long the window may take to appear before the first frame is drawn anyway (the expose
// that follows shows it again).
constexpr int kMapTimeoutMs = 2000;

// The desktop less panels and docks: the first work area of the root window, else the screen.
PixelSize UsableArea(Connection& conn) {
  const xcb_screen_t& screen = conn.Screen();
  if (conn.Atom().netWorkarea != 0) {
    auto reply = conn.Property(screen.root, conn.Atom().netWorkarea, XCB_ATOM_CARDINAL, 4);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 16) {
      const auto* area = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
      if (area[2] > 0 && area[3] > 0)
        return PixelSize{static_cast<int>(area[2]), static_cast<int>(area[3])};
    }
  }
  return PixelSize{screen.width_in_pixels, screen.height_in_pixels};
}

// Only the common 24-bit true-colour visual with 32-bit pixels in the host's byte order is drawn
// on; anything else is left to the SDL2 back end.
bool DrawableVisual(xcb_connection_t* c, const xcb_screen_t& screen) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const std::uint16_t probe = 1;
  const bool littleEndian = *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) return false;
  if (screen.root_depth != 24) return false;
  bool bpp32 = false;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem != 0; xcb_format_next(&it))
    if (it.data->depth == 24) bpp32 = it.data->bits_per_pixel == 32;
  if (!bpp32) return false;
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem != 0; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem != 0; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != screen.root_visual) continue;
      return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
             v.data->green_mask == 0x00FF00 && v.data->blue_mask == 0x0000FF;
    }
  }
  return false;
}

class X11Backend final : public Backend {
public:
  // `scale` is the factor the window opens at; `automatic` whether it was chosen from `usable`
  // (then a window manager's frame that makes it too large for the work area shrinks it).
  X11Backend(std::unique_ptr<Connection> conn, const BackendOptions& options, int scale,
             bool automatic, PixelSize usable);
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  void Present(std::span<const std::uint32_t> screen, std::span<const ScreenRect> changed) override;
  std::optional<InputEvent> PollInput() override;
  void WaitInput() override;
  void Wake() override;
  std::u16string GetClipboardText() override;
  void SetClipboardText(const std::u16string& text) override;
  void SetTitle(const std::u16string& title) override;
  void SetIcon(int width, int height, std::span<const std::uint32_t> argb) override;
  void Raise(const std::string& activationToken) override;

  bool Valid() const { return m_wake >= 0; }

private:
  void Handle(const xcb_generic_event_t& event);
  void Mouse(InputEvent::Kind kind, int x, int y);
  void ShowAll();
  void WaitMapped();
  void FrameKnown();
  void OpenKeyboard();
  void PressKey(const xcb_key_press_event_t& event);

  std::unique_ptr<Connection> m_owned;
  Connection& m_conn;
  xcb_window_t m_window;
  Presenter m_presenter;
  Clipboard m_clipboard;
  std::unique_ptr<Keyboard> m_keyboard;
  bool m_keyboardTried = false;
  std::unique_ptr<InputMethod> m_inputMethod;
  int m_wake;
  std::atomic<bool> m_wakePending{false};
  std::deque<InputEvent> m_pending;
  // What was last presented (the caller's buffer, see Backend::Present), shown again on expose.
  std::span<const std::uint32_t> m_screen;
  bool m_automatic;
  int m_openScale;
  PixelSize m_usable;
};

xcb_window_t CreateWindow(Connection& conn, int scale) {
  xcb_connection_t* c = conn.Get();
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {kBorderColour, kEventMask};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, conn.Screen().root, 0, 0,
                    static_cast<std::uint16_t>(kScreenWidth * scale),
                    static_cast<std::uint16_t>(kScreenHeight * scale), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, conn.Screen().root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  return window;
}

X11Backend::X11Backend(std::unique_ptr<Connection> conn, const BackendOptions& options, int scale,
                       bool automatic, PixelSize usable)
    : m_owned(std::move(conn)),
      m_conn(*m_owned),
      m_window(CreateWindow(m_conn, scale)),
      m_presenter(m_conn, m_window, !options.x11NoSharedMemory),
      m_clipboard(m_conn, m_window),
      m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_automatic(automatic),
      m_openScale(scale),
      m_usable(usable) {
  xcb_connection_t* c = m_conn.Get();
  const Atoms& a = m_conn.Atom();
  const xcb_screen_t& screen = m_conn.Screen();
  const int width = kScreenWidth * scale;
  const int height = kScreenHeight * scale;
  m_presenter.Resize(PixelSize{width, height});

  const xcb_atom_t protocols[] = {a.wmDeleteWindow, a.netWmPing};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, a.wmProtocols, XCB_ATOM_ATOM, 32, 2,
                      protocols);
  static constexpr char kClass[] = "norvale\0norvale";  // instance and class, each ended by NUL
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      sizeof kClass, kClass);
  const auto pid = static_cast<std::uint32_t>(::getpid());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, a.netWmPid, XCB_ATOM_CARDINAL, 32, 1,
                      &pid);
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLIENT_MACHINE,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(std::strlen(host)), host);
  // WM_NORMAL_HINTS: placed by us (centred on the work area), never smaller than the screen at 1.
  std::uint32_t hints[18] = {};
  hints[0] = (1u << 2) | (1u << 4);  // PPosition, PMinSize
  hints[1] = static_cast<std::uint32_t>(std::max(0, (screen.width_in_pixels - width) / 2));
  hints[2] = static_cast<std::uint32_t>(std::max(0, (screen.height_in_pixels - height) / 2));
  hints[5] = kScreenWidth;
  hints[6] = kScreenHeight;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
  const std::int32_t position[] = {static_cast<std::int32_t>(hints[1]),
                                   static_cast<std::int32_t>(hints[2])};
  xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
  SetTitle(options.title);
  xcb_map_window(c, m_window);
  m_conn.Flush();
  WaitMapped();
}

X11Backend::~X11Backend() {
  if (m_wake >= 0) ::close(m_wake);
  m_inputMethod.reset();
  m_keyboard.reset();
  xcb_destroy_window(m_conn.Get(), m_window);
  xcb_flush(m_conn.Get());
}

void X11Backend::WaitMapped() {
  m_conn.WaitFor(
      [&](const xcb_generic_event_t& e) {
        return (e.response_type & 0x7F) == XCB_MAP_NOTIFY &&
               reinterpret_cast<const xcb_map_notify_event_t&>(e).window == m_window;
      },
      kMapTimeoutMs);
}

void X11Backend::FrameKnown() {
  // The frame is known only once the window manager has framed the window: an automatic
  // factor that no longer fits together with it is lowered, as long as the user has not
  // resized the window yet.
  if (!m_automatic) return;
  auto reply = m_conn.Property(m_window, m_conn.Atom().netFrameExtents, XCB_ATOM_CARDINAL, 4);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) return;
  const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const PixelSize frame{static_cast<int>(e[0] + e[1]), static_cast<int>(e[2] + e[3])};
  const int scale = AutomaticScale(m_usable, frame);
  m_automatic = false;  // once
  if (scale >= m_openScale || m_presenter.Placement().scale != m_openScale) return;
  const std::uint32_t size[] = {static_cast<std::uint32_t>(kScreenWidth * scale),
                                static_cast<std::uint32_t>(kScreenHeight * scale)};
  xcb_configure_window(m_conn.Get(), m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       size);
  m_conn.Flush();
}

void X11Backend::ShowAll() {
  if (m_screen.empty()) return;  // nothing presented yet: the first Present shows it all
  const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
  m_presenter.Show(m_screen, std::span(&whole, 1), true);
}

void X11Backend::Present(std::span<const std::uint32_t> screen,
                         std::span<const ScreenRect> changed) {
  if (screen.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return;
  const bool first = m_screen.empty();
  m_screen = screen;
  m_presenter.Show(screen, changed, first);
  // The keyboard's keymap is read and the input method opened once the first frame is on the
  // window, so the program appears that much sooner; nobody types before it is there.
  if (!m_keyboardTried) {
    OpenKeyboard();
    m_inputMethod = std::make_unique<InputMethod>(
        m_conn.Get(), m_conn.ScreenNumber(), m_window,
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
    m_conn.Flush();
  }
}

void X11Backend::OpenKeyboard() {
  if (m_keyboardTried) return;
  m_keyboardTried = true;
  m_keyboard = Keyboard::Create(m_conn.Get());
}

void X11Backend::PressKey(const xcb_key_press_event_t& event) {
  OpenKeyboard();
  if (m_keyboard) m_keyboard->Press(event, m_pending);
}

void X11Backend::Mouse(InputEvent::Kind kind, int x, int y) {
  const ScreenPoint p = WindowToScreen(m_presenter.Placement(), x, y);
  InputEvent ev;
  ev.kind = kind;
  ev.x = p.x;
  ev.y = p.y;
  m_pending.push_back(std::move(ev));
}

void X11Backend::Handle(const xcb_generic_event_t& event) {
  if (m_inputMethod && m_inputMethod->Filter(const_cast<xcb_generic_event_t&>(event))) return;
  if (m_keyboard && m_keyboard->HandleXkbEvent(event)) return;
  if (m_clipboard.Handle(event)) return;
  const Atoms& a = m_conn.Atom();
  switch (event.response_type & 0x7F) {
    case XCB_EXPOSE: {
      const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
      if (e.count == 0) ShowAll();  // the last of a series: show it whole once
      return;
    }
    case XCB_DESTROY_NOTIFY:
      if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == m_window)
        Connection::End("the window was destroyed by another program");
      return;
    case 0: {
      // An error; one about our own window means it is gone.
      const auto& e = reinterpret_cast<const xcb_generic_error_t&>(event);
      if ((e.error_code == XCB_WINDOW || e.error_code == XCB_DRAWABLE) && e.resource_id == m_window)
        Connection::End("the window was destroyed by another program");
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (e.window == m_window && m_presenter.Resize(PixelSize{e.width, e.height})) ShowAll();
      return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(event);
      const bool press = (event.response_type & 0x7F) == XCB_BUTTON_PRESS;
      if (e.detail == XCB_BUTTON_INDEX_1) {
        Mouse(press ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, e.event_x,
              e.event_y);
      } else if (press && (e.detail == XCB_BUTTON_INDEX_4 || e.detail == XCB_BUTTON_INDEX_5)) {
        // Buttons 4 and 5 are the wheel's notches away from and towards the user.
        Mouse(InputEvent::Kind::MouseWheel, e.event_x, e.event_y);
        m_pending.back().wheel = e.detail == XCB_BUTTON_INDEX_4 ? 1 : -1;
      }
      return;
    }
    case XCB_MOTION_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      Mouse(InputEvent::Kind::MouseMove, e.event_x, e.event_y);
      return;
    }
    case XCB_KEY_PRESS: {
      const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
      // With an input method connected, it sees the key first.
      if (m_inputMethod && m_inputMethod->Forward(key)) {
        m_conn.Flush();
        return;
      }
      PressKey(key);
      return;
    }
    case XCB_KEY_RELEASE:
      if (m_keyboard)
        m_keyboard->Release(reinterpret_cast<const xcb_key_release_event_t&>(event), m_pending);
      return;
    case XCB_PROPERTY_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (e.window == m_window && e.atom == a.netFrameExtents) FrameKnown();
      return;
    }
    case XCB_FOCUS_IN:
      if (m_inputMethod) m_inputMethod->Focus(true);
      return;
    case XCB_FOCUS_OUT:
      if (m_keyboard) m_keyboard->FocusOut();
      if (m_inputMethod) m_inputMethod->Focus(false);
      return;
    case XCB_MAPPING_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
      if (m_keyboard && e.request == XCB_MAPPING_KEYBOARD) m_keyboard->Reload();
      return;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto& e = reinterpret_cast<const xcb_client_message_event_t&>(event);
      if (e.type != a.wmProtocols || e.format != 32) return;
      if (e.data.data32[0] == a.wmDeleteWindow) {
        InputEvent close;
        close.kind = InputEvent::Kind::CloseRequest;
        m_pending.push_back(std::move(close));
      } else if (e.data.data32[0] == a.netWmPing) {
        // The window manager asks whether we still answer: send the message back to the root.
        xcb_client_message_event_t pong = e;
        pong.window = m_conn.Screen().root;
        xcb_send_event(m_conn.Get(), 0, m_conn.Screen().root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&pong));
        m_conn.Flush();
      }
      return;
    }
    default:
      return;
  }
}

std::optional<InputEvent> X11Backend::PollInput() {
  while (m_pending.empty()) {
    EventPtr event = m_conn.Next();
    if (!event) break;
    Handle(*event);
  }
  if (m_pending.empty()) return std::nullopt;
  InputEvent next = std::move(m_pending.front());
  m_pending.pop_front();
  return next;
}

void X11Backend::WaitInput() {
  for (;;) {
    if (!m_pending.empty() || m_wakePending.exchange(false)) return;
    // Whatever XCB has read already is handled first: poll only sees what is still unread.
    while (EventPtr event = m_conn.Next()) {
      Handle(*event);
      if (!m_pending.empty()) return;
    }
    m_conn.Flush();
    pollfd fds[2] = {{xcb_get_file_descriptor(m_conn.Get()), POLLIN, 0}, {m_wake, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) m_conn.CheckAlive();
    if ((fds[1].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      if (::read(m_wake, &count, sizeof count) < 0) {
        // EAGAIN: another reader took it; the flag below still says whether to return.
      }
    }
  }
}

void X11Backend::Wake() {
  if (m_wakePending.exchange(true)) return;  // a wake is on its way already
  const std::uint64_t one = 1;
  if (::write(m_wake, &one, sizeof one) < 0) {
    // The counter is full: a wake-up is pending anyway.
  }
}

std::u16string X11Backend::GetClipboardText() {
  return Utf8ToUtf16(m_clipboard.Get());
}

void X11Backend::SetClipboardText(const std::u16string& text) {
  m_clipboard.Set(Utf16ToUtf8(text));
}

void X11Backend::SetTitle(const std::u16string& title) {
  xcb_connection_t* c = m_conn.Get();
  const std::string utf8 = Utf16ToUtf8(title);
  const std::string latin1 = Utf8ToLatin1(utf8);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, m_conn.Atom().netWmName,
                      m_conn.Atom().utf8String, 8, static_cast<std::uint32_t>(utf8.size()),
                      utf8.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(latin1.size()), latin1.data());
  m_conn.Flush();
}

void X11Backend::SetIcon(int width, int height, std::span<const std::uint32_t> argb) {
  if (width <= 0 || height <= 0 ||
      argb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  std::vector<std::uint32_t> data;
  data.reserve(2 + static_cast<std::size_t>(width) * height);
  data.push_back(static_cast<std::uint32_t>(width));
  data.push_back(static_cast<std::uint32_t>(height));
  data.insert(data.end(), argb.begin(), argb.begin() + static_cast<std::ptrdiff_t>(width) * height);
  xcb_change_property(m_conn.Get(), XCB_PROP_MODE_REPLACE, m_window, m_conn.Atom().netWmIcon,
                      XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(data.size()), data.data());
  m_conn.Flush();
}

void X11Backend::Raise(const std::string& /*activationToken*/) {
  xcb_connection_t* c = m_conn.Get();
  const xcb_window_t root = m_conn.Screen().root;
  // Mapped again in case it was iconified; then the window manager is asked to activate it, as
  // an application (source indication 1) answering a request of the user's.
  xcb_map_window(c, m_window);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = m_window;
  message.type = m_conn.Atom().netActiveWindow;
  message.data.data32[0] = 1;
  message.data.data32[1] = m_conn.LastTime();
  message.data.data32[2] = XCB_NONE;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  // Without a window manager nobody answers that: the window goes on top itself.
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  m_conn.Flush();
}

}  // namespace

std::unique_ptr<Backend> CreateX11Backend(const BackendOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Backend> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  const std::string& display = options.x11Display;
  if (display.empty()) return fail("cannot open a display: DISPLAY is not set");
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(display.c_str(), &screenNumber);
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    return fail("cannot open a display: cannot connect to X display " + display);
  }
  auto conn = std::make_unique<Connection>(c, screenNumber, display);
  if (!DrawableVisual(c, conn->Screen())) {
    return fail("cannot open a window: the X display has no 24-bit true-colour visual");
  }
  const PixelSize usable = UsableArea(*conn);
  const bool automatic = !options.scale.has_value();
  // The frame is not known before the window is framed; it is taken into account then.
  const int scale = ChooseScale(usable, PixelSize{0, 0}, options.scale);
  auto backend = std::make_unique<X11Backend>(std::move(conn), options, scale, automatic, usable);
  if (!backend->Valid()) return fail("cannot open a window: no eventfd");
  return backend;
}

}  // namespace platform::x11
