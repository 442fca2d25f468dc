// The Wayland back end: the globals, the window (xdg_toplevel, its configures and scale), the
// reader thread, the seat (pointer, touch, keyboard with client-side repeat, cursor), title and
// raising. Presenting, the keyboard's keymap and the clipboard have their own files.
//
// Threads. Every listener on the default event queue runs on the reader thread, which never
// stops reading the connection (a compositor drops a client that lets events pile up) and
// answers pings. It hands input to the program's thread through a queue under `m_mutex` and
// an eventfd. The program's thread draws and commits; the buffers' releases and the sync that
// tells it the compositor has taken a frame come on an event queue of its own, which it reads
// itself. Where no helper thread can be started, the program's thread reads the default queue
// too, in WaitInput and PollInput.
#include "backend/wayland/WaylandBackend.h"

#include <linux/input-event-codes.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/WindowFit.h"
#include "backend/wayland/Clipboard.h"
#include "backend/wayland/Connection.h"
#include "backend/wayland/Frame.h"
#include "backend/wayland/Keyboard.h"
#include "backend/wayland/ShmBuffers.h"
#include "fractional-scale-v1-client.h"
#include "text-input-unstable-v3-client.h"
#include "viewporter-client.h"
#include "win/QuietThread.h"
#include "win/Utf.h"
#include "xdg-activation-v1-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace platform::wayland {
namespace {

// How long the compositor may take to configure the new window before it is drawn anyway, and
// to take a frame (a sync answered) or give a buffer back before Present goes on without it.
constexpr int kConfigureTimeoutMs = 2000;
constexpr int kTakeTimeoutMs = 2000;
constexpr int kReleaseTimeoutMs = 100;
// Two presses on the frame's bar this close together maximise the window (or restore it).
constexpr std::uint32_t kDoubleClickMs = 400;

struct Output {
  wl_output* output = nullptr;
  std::uint32_t name = 0;
  int scale = 1;
  PixelSize mode{};  // the current mode, in the output's pixels
};

class WaylandBackend final : public Backend {
public:
  WaylandBackend(std::unique_ptr<Connection> conn, const BackendOptions& options);
  ~WaylandBackend() override;
  WaylandBackend(const WaylandBackend&) = delete;
  WaylandBackend& operator=(const WaylandBackend&) = delete;

  // After the constructor: binds the globals and opens the window; a reason when it cannot.
  std::string Open();

  void Present(std::span<const std::uint32_t> screen, std::span<const ScreenRect> changed) override;
  std::optional<InputEvent> PollInput() override;
  void WaitInput() override;
  void Wake() override;
  std::u16string GetClipboardText() override;
  void SetClipboardText(const std::u16string& text) override;
  void SetTitle(const std::u16string& title) override;
  void SetIcon(int width, int height, std::span<const std::uint32_t> argb) override;
  void Raise(const std::string& activationToken) override;

private:
  // The globals.
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  void AddOutput(std::uint32_t name, std::uint32_t version);
  // The window.
  static void ToplevelConfigure(void* data, xdg_toplevel* toplevel, std::int32_t width,
                                std::int32_t height, wl_array* states);
  static void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
  static void Close(void* data, xdg_toplevel* toplevel);
  static void Enter(void* data, wl_surface* surface, wl_output* output);
  static void Leave(void* data, wl_surface* surface, wl_output* output);
  int BufferScaleLocked() const;
  void ScaleMayHaveChanged();
  // The seat.
  static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
  static void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                           wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  static void PointerMotion(void* data, wl_pointer* pointer, std::uint32_t time, wl_fixed_t x,
                            wl_fixed_t y);
  static void PointerButton(void* data, wl_pointer* pointer, std::uint32_t serial,
                            std::uint32_t time, std::uint32_t button, std::uint32_t state);
  static void PointerAxis(void* data, wl_pointer* pointer, std::uint32_t time, std::uint32_t axis,
                          wl_fixed_t value);
  static void PointerFrame(void* data, wl_pointer* pointer);
  static void PointerAxisDiscrete(void* data, wl_pointer* pointer, std::uint32_t axis,
                                  std::int32_t discrete);
  static void TouchDown(void* data, wl_touch* touch, std::uint32_t serial, std::uint32_t time,
                        wl_surface* surface, std::int32_t id, wl_fixed_t x, wl_fixed_t y);
  static void TouchUp(void* data, wl_touch* touch, std::uint32_t serial, std::uint32_t time,
                      std::int32_t id);
  static void TouchMotion(void* data, wl_touch* touch, std::uint32_t time, std::int32_t id,
                          wl_fixed_t x, wl_fixed_t y);
  static void TouchCancel(void* data, wl_touch* touch);
  static void KeyboardKeymap(void* data, wl_keyboard* keyboard, std::uint32_t format,
                             std::int32_t fd, std::uint32_t size);
  static void KeyboardEnter(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                            wl_surface* surface, wl_array* keys);
  static void KeyboardLeave(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                            wl_surface* surface);
  static void KeyboardKey(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                          std::uint32_t time, std::uint32_t key, std::uint32_t state);
  static void KeyboardModifiers(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                                std::uint32_t depressed, std::uint32_t latched,
                                std::uint32_t locked, std::uint32_t group);
  static void KeyboardRepeat(void* data, wl_keyboard* keyboard, std::int32_t rate,
                             std::int32_t delay);
  void Mouse(InputEvent::Kind kind, double surfaceX, double surfaceY, int wheel = 0);
  // A press on the window's own frame: true when it was the frame's (a move, resize, maximise,
  // window menu or close), so the program never sees it.
  bool FramePress(std::uint32_t serial, std::uint32_t time, std::uint32_t button);
  static void DecorationConfigure(void* data, zxdg_toplevel_decoration_v1* decoration,
                                  std::uint32_t mode);
  // The cursor theme's arrow, or over the frame's edges the resize shape of that edge.
  void SetCursor(std::uint32_t serial);
  // Where the pointer is now on the frame, for the cursor's shape (Content where there is none).
  FramePart PartUnderPointer();
  void ArmRepeat(std::uint32_t key);
  void StopRepeat();
  void Repeated();
  // The queue of input for the program's thread.
  void Queue(InputEvent event);
  void QueueAll(std::deque<InputEvent>& events);
  void Notify();
  void Serial(std::uint32_t serial);
  // The reader thread.
  void Read();
  // Keeps the connection read when no reader thread runs: one round, waiting up to `timeoutMs`
  // for the compositor, a wake-up or the key repeat.
  void ReadHere(int timeoutMs);
  // The program's thread: shows the screen again where the window changed.
  void ShowAgainIfAsked();
  void Show(std::span<const ScreenRect> changed, bool whole);
  void WaitTaken();
  void Activate(const std::string& token);
  void RequestAttention();
  static void TokenDone(void* data, xdg_activation_token_v1* token, const char* name);

  std::unique_ptr<Connection> m_conn;
  wl_display* m_display;
  BackendOptions m_options;
  wl_registry* m_registry = nullptr;
  wl_compositor* m_compositor = nullptr;
  std::uint32_t m_compositorVersion = 0;
  wl_shm* m_shm = nullptr;
  xdg_wm_base* m_wmBase = nullptr;
  wl_seat* m_seat = nullptr;
  wl_data_device_manager* m_dataDeviceManager = nullptr;
  zxdg_decoration_manager_v1* m_decorationManager = nullptr;
  xdg_activation_v1* m_activation = nullptr;
  zwp_text_input_manager_v3* m_textInputManager = nullptr;
  wp_viewporter* m_viewporter = nullptr;
  wp_fractional_scale_manager_v1* m_fractionalManager = nullptr;
  // Where the compositor offers both: the window's scale in 120ths, and the viewport that
  // shows a buffer of that many pixels at the window's size.
  wp_viewport* m_viewport = nullptr;
  wp_fractional_scale_v1* m_fractional = nullptr;

  wl_surface* m_surface = nullptr;
  xdg_surface* m_xdgSurface = nullptr;
  xdg_toplevel* m_toplevel = nullptr;
  zxdg_toplevel_decoration_v1* m_decoration = nullptr;

  // The program's thread's own queue (buffer releases, the sync of a frame taken).
  wl_event_queue* m_queue = nullptr;
  wl_display* m_displayOnQueue = nullptr;
  std::unique_ptr<ShmBuffers> m_buffers;
  std::unique_ptr<Clipboard> m_clipboard;

  // Reader thread only (or the program's thread where none runs).
  wl_pointer* m_pointer = nullptr;
  wl_touch* m_touch = nullptr;
  wl_keyboard* m_keyboardObject = nullptr;
  // The input method's side (zwp_text_input_v3, where offered): text it commits arrives whole.
  zwp_text_input_v3* m_textInput = nullptr;
  std::string m_committed;
  Keyboard m_keyboard;
  double m_pointerX = 0;
  double m_pointerY = 0;
  bool m_pointerOver = false;
  bool m_discreteSeen = false;
  double m_axisSum = 0;
  std::int32_t m_touchId = -1;
  bool m_contentPress = false;  // the left button went down on the program's part
  bool m_framePress = false;    // it went down on the frame: its release is the frame's too
  std::uint32_t m_lastBarPress = 0;
  bool m_barPressed = false;
  int m_repeatRate = 25;
  int m_repeatDelay = 600;
  std::uint32_t m_repeatKey = 0;
  bool m_repeating = false;
  wl_cursor_theme* m_cursorTheme = nullptr;
  int m_cursorScale = 0;
  wl_surface* m_cursorSurface = nullptr;
  std::uint32_t m_enterSerial = 0;
  FramePart m_cursorPart = FramePart::Content;

  // Shared between the threads, under m_mutex.
  std::mutex m_mutex;
  std::deque<InputEvent> m_pending;
  std::vector<Output> m_outputs;
  std::vector<wl_output*> m_entered;
  PixelSize m_configured{};  // the last configure's size in surface units; 0: ours to choose
  std::uint32_t m_configureSerial = 0;
  bool m_configurePending = false;
  bool m_configuredOnce = false;
  bool m_activated = false;
  bool m_maximized = false;
  // Whether the window draws a frame of its own (no server-side decorations), and the window's
  // size (surface units, frame included) as last shown, for the pointer.
  bool m_clientFrame = true;
  bool m_frameShown = false;
  PixelSize m_windowSize{};
  bool m_raiseQuiet = false;      // activated by the startup token and not deactivated since
  bool m_showAgain = false;       // the window's size or scale changed: draw it again
  std::uint32_t m_serial = 0;     // the latest input event's, for the clipboard and activation
  ScreenPlacement m_placement{};  // where the screen is in the buffer shown, for the pointer
  int m_shownScale = 1;           // that buffer's scale (rounded up where it is fractional)
  double m_pointerScale = 1;      // buffer pixels to a surface unit
  int m_scale120 = 0;             // the fractional scale in 120ths; 0: none offered yet

  // Program's thread only.
  std::span<const std::uint32_t> m_screen;
  bool m_mapped = false;
  int m_bufferScale = 0;
  bool m_frameShownHere = false;
  bool m_viewportUsed = false;
  bool m_starved = false;  // the last frame found no buffer free
  int m_factor = 1;        // the factor the window opens at, in buffer pixels
  std::string m_startupToken;

  int m_notify = -1;  // the reader thread's (and Wake's) nudge to the program's thread
  int m_stop = -1;    // ends the reader thread
  int m_repeatTimer = -1;
  std::atomic<bool> m_wakePending{false};
  std::thread m_reader;
  bool m_threaded = false;
};

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t have, std::uint32_t want) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(have, want)));
}

WaylandBackend::WaylandBackend(std::unique_ptr<Connection> conn, const BackendOptions& options)
    : m_conn(std::move(conn)),
      m_display(m_conn->Display()),
      m_options(options),
      m_startupToken(options.startupToken),
      m_notify(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_stop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_repeatTimer(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}

WaylandBackend::~WaylandBackend() {
  if (m_reader.joinable()) {
    const std::uint64_t one = 1;
    if (::write(m_stop, &one, sizeof one) < 0) {
      // Cannot happen with a fresh eventfd; the thread would then end with the connection.
    }
    m_reader.join();
  }
  // Everything below is the program's thread's now.
  m_clipboard.reset();
  m_buffers.reset();
  if (m_cursorTheme != nullptr) wl_cursor_theme_destroy(m_cursorTheme);
  if (m_cursorSurface != nullptr) wl_surface_destroy(m_cursorSurface);
  if (m_pointer != nullptr) wl_pointer_destroy(m_pointer);
  if (m_touch != nullptr) wl_touch_destroy(m_touch);
  if (m_keyboardObject != nullptr) wl_keyboard_destroy(m_keyboardObject);
  if (m_textInput != nullptr) zwp_text_input_v3_destroy(m_textInput);
  if (m_fractional != nullptr) wp_fractional_scale_v1_destroy(m_fractional);
  if (m_viewport != nullptr) wp_viewport_destroy(m_viewport);
  if (m_fractionalManager != nullptr) wp_fractional_scale_manager_v1_destroy(m_fractionalManager);
  if (m_viewporter != nullptr) wp_viewporter_destroy(m_viewporter);
  if (m_textInputManager != nullptr) zwp_text_input_manager_v3_destroy(m_textInputManager);
  if (m_decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(m_decoration);
  if (m_toplevel != nullptr) xdg_toplevel_destroy(m_toplevel);
  if (m_xdgSurface != nullptr) xdg_surface_destroy(m_xdgSurface);
  if (m_surface != nullptr) wl_surface_destroy(m_surface);
  for (const Output& o : m_outputs) wl_output_destroy(o.output);
  if (m_decorationManager != nullptr) zxdg_decoration_manager_v1_destroy(m_decorationManager);
  if (m_activation != nullptr) xdg_activation_v1_destroy(m_activation);
  if (m_dataDeviceManager != nullptr) wl_data_device_manager_destroy(m_dataDeviceManager);
  if (m_seat != nullptr) wl_seat_destroy(m_seat);
  if (m_wmBase != nullptr) xdg_wm_base_destroy(m_wmBase);
  if (m_shm != nullptr) wl_shm_destroy(m_shm);
  if (m_compositor != nullptr) wl_compositor_destroy(m_compositor);
  if (m_registry != nullptr) wl_registry_destroy(m_registry);
  if (m_displayOnQueue != nullptr) wl_proxy_wrapper_destroy(m_displayOnQueue);
  wl_display_flush(m_display);
  if (m_queue != nullptr) wl_event_queue_destroy(m_queue);
  for (const int fd : {m_notify, m_stop, m_repeatTimer})
    if (fd >= 0) ::close(fd);
}

// ---- the globals ----

void WaylandBackend::Global(void* data, wl_registry* registry, std::uint32_t name,
                            const char* interface, std::uint32_t version) {
  auto* self = static_cast<WaylandBackend*>(data);
  const std::string_view what(interface);
  if (what == wl_compositor_interface.name && self->m_compositor == nullptr) {
    self->m_compositorVersion = std::min<std::uint32_t>(version, 4);
    self->m_compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (what == wl_shm_interface.name && self->m_shm == nullptr) {
    self->m_shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (what == xdg_wm_base_interface.name && self->m_wmBase == nullptr) {
    self->m_wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    static const xdg_wm_base_listener kListener = {
        [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }};
    xdg_wm_base_add_listener(self->m_wmBase, &kListener, self);
  } else if (what == wl_seat_interface.name && self->m_seat == nullptr) {
    self->m_seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    static const wl_seat_listener kListener = {&WaylandBackend::Capabilities,
                                               [](void*, wl_seat*, const char*) {}};
    wl_seat_add_listener(self->m_seat, &kListener, self);
  } else if (what == wl_data_device_manager_interface.name &&
             self->m_dataDeviceManager == nullptr) {
    self->m_dataDeviceManager =
        Bind<wl_data_device_manager>(registry, name, &wl_data_device_manager_interface, version, 3);
  } else if (what == zxdg_decoration_manager_v1_interface.name &&
             self->m_decorationManager == nullptr) {
    self->m_decorationManager = Bind<zxdg_decoration_manager_v1>(
        registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
  } else if (what == xdg_activation_v1_interface.name && self->m_activation == nullptr) {
    self->m_activation =
        Bind<xdg_activation_v1>(registry, name, &xdg_activation_v1_interface, version, 1);
  } else if (what == wp_viewporter_interface.name && self->m_viewporter == nullptr) {
    self->m_viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (what == wp_fractional_scale_manager_v1_interface.name &&
             self->m_fractionalManager == nullptr) {
    self->m_fractionalManager = Bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (what == zwp_text_input_manager_v3_interface.name &&
             self->m_textInputManager == nullptr) {
    self->m_textInputManager = Bind<zwp_text_input_manager_v3>(
        registry, name, &zwp_text_input_manager_v3_interface, version, 1);
  } else if (what == wl_output_interface.name) {
    self->AddOutput(name, version);
  }
}

void WaylandBackend::AddOutput(std::uint32_t name, std::uint32_t version) {
  auto* output = Bind<wl_output>(m_registry, name, &wl_output_interface, version, 2);
  static const wl_output_listener kListener = {
      [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
         const char*, const char*, std::int32_t) {},
      [](void* data, wl_output* o, std::uint32_t flags, std::int32_t width, std::int32_t height,
         std::int32_t) {
        if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
        auto* self = static_cast<WaylandBackend*>(data);
        const std::lock_guard lock(self->m_mutex);
        for (Output& out : self->m_outputs)
          if (out.output == o) out.mode = PixelSize{width, height};
      },
      [](void* data, wl_output*) { static_cast<WaylandBackend*>(data)->ScaleMayHaveChanged(); },
      [](void* data, wl_output* o, std::int32_t factor) {
        auto* self = static_cast<WaylandBackend*>(data);
        const std::lock_guard lock(self->m_mutex);
        for (Output& out : self->m_outputs)
          if (out.output == o) out.scale = std::clamp(factor, 1, kMaxScale);
      },
      nullptr,
      nullptr};  // name and description: bound below the version that sends them
  wl_output_add_listener(output, &kListener, this);
  const std::lock_guard lock(m_mutex);
  m_outputs.push_back(Output{output, name, 1, {}});
}

void WaylandBackend::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto* self = static_cast<WaylandBackend*>(data);
  {
    const std::lock_guard lock(self->m_mutex);
    auto it = std::find_if(self->m_outputs.begin(), self->m_outputs.end(),
                           [&](const Output& o) { return o.name == name; });
    if (it == self->m_outputs.end()) return;
    std::erase(self->m_entered, it->output);
    wl_output_destroy(it->output);
    self->m_outputs.erase(it);
  }
  self->ScaleMayHaveChanged();
}

// ---- the window ----

int WaylandBackend::BufferScaleLocked() const {
  // The largest scale of the outputs the window is on, so it is sharp on the sharpest; before
  // it is on any, the first output's.
  int scale = 0;
  for (const Output& o : m_outputs)
    if (std::find(m_entered.begin(), m_entered.end(), o.output) != m_entered.end())
      scale = std::max(scale, o.scale);
  if (scale == 0 && !m_outputs.empty()) scale = m_outputs.front().scale;
  return std::max(scale, 1);
}

void WaylandBackend::ScaleMayHaveChanged() {
  {
    const std::lock_guard lock(m_mutex);
    m_showAgain = true;
  }
  Notify();
}

void WaylandBackend::ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width,
                                       std::int32_t height, wl_array* states) {
  auto* self = static_cast<WaylandBackend*>(data);
  bool activated = false;
  const auto* state = static_cast<const std::uint32_t*>(states->data);
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i)
    if (state[i] == XDG_TOPLEVEL_STATE_ACTIVATED) activated = true;
  bool maximized = false;
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i)
    if (state[i] == XDG_TOPLEVEL_STATE_MAXIMIZED) maximized = true;
  const std::lock_guard lock(self->m_mutex);
  self->m_maximized = maximized;
  self->m_configured = PixelSize{std::max(width, 0), std::max(height, 0)};
  if (self->m_activated && !activated) self->m_raiseQuiet = false;
  self->m_activated = activated;
}

void WaylandBackend::DecorationConfigure(void* data, zxdg_toplevel_decoration_v1*,
                                         std::uint32_t mode) {
  // The compositor says who draws the frame; it may refuse server-side decorations.
  auto* self = static_cast<WaylandBackend*>(data);
  const std::lock_guard lock(self->m_mutex);
  self->m_clientFrame = mode != ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
  self->m_showAgain = true;
}

void WaylandBackend::SurfaceConfigure(void* data, xdg_surface*, std::uint32_t serial) {
  auto* self = static_cast<WaylandBackend*>(data);
  {
    const std::lock_guard lock(self->m_mutex);
    self->m_configureSerial = serial;
    self->m_configurePending = true;
    self->m_configuredOnce = true;
    self->m_showAgain = true;
  }
  self->Notify();
}

void WaylandBackend::Close(void* data, xdg_toplevel*) {
  InputEvent close;
  close.kind = InputEvent::Kind::CloseRequest;
  static_cast<WaylandBackend*>(data)->Queue(std::move(close));
}

void WaylandBackend::Enter(void* data, wl_surface*, wl_output* output) {
  auto* self = static_cast<WaylandBackend*>(data);
  {
    const std::lock_guard lock(self->m_mutex);
    if (std::find(self->m_entered.begin(), self->m_entered.end(), output) == self->m_entered.end())
      self->m_entered.push_back(output);
  }
  self->ScaleMayHaveChanged();
}

void WaylandBackend::Leave(void* data, wl_surface*, wl_output* output) {
  auto* self = static_cast<WaylandBackend*>(data);
  {
    const std::lock_guard lock(self->m_mutex);
    std::erase(self->m_entered, output);
  }
  self->ScaleMayHaveChanged();
}

std::string WaylandBackend::Open() {
  if (m_notify < 0 || m_stop < 0 || m_repeatTimer < 0) return "cannot open a window: no eventfd";
  m_registry = wl_display_get_registry(m_display);
  static const wl_registry_listener kRegistry = {&WaylandBackend::Global,
                                                 &WaylandBackend::GlobalRemove};
  wl_registry_add_listener(m_registry, &kRegistry, this);
  // The globals, then what they tell at once (the outputs' modes and scales, the seat's
  // devices).
  if (wl_display_roundtrip(m_display) < 0 || wl_display_roundtrip(m_display) < 0)
    return "cannot open a window: the Wayland compositor " + m_conn->Name() + " stopped answering";
  if (m_compositor == nullptr || m_shm == nullptr || m_wmBase == nullptr)
    return "cannot open a window: the Wayland compositor " + m_conn->Name() +
           " offers no xdg-shell windows";

  m_queue = wl_display_create_queue(m_display);
  m_displayOnQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_displayOnQueue), m_queue);
  m_buffers = std::make_unique<ShmBuffers>(m_shm, m_queue);
  m_clipboard = std::make_unique<Clipboard>(m_display, m_dataDeviceManager, m_seat);
  if (m_textInputManager != nullptr && m_seat != nullptr) {
    m_textInput = zwp_text_input_manager_v3_get_text_input(m_textInputManager, m_seat);
    static const zwp_text_input_v3_listener kTextInput = {
        // Entering the window: the program takes text, so the input method may send it.
        [](void*, zwp_text_input_v3* input, wl_surface*) {
          zwp_text_input_v3_enable(input);
          zwp_text_input_v3_set_content_type(input, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                             ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
          zwp_text_input_v3_commit(input);
        },
        [](void*, zwp_text_input_v3* input, wl_surface*) {
          zwp_text_input_v3_disable(input);
          zwp_text_input_v3_commit(input);
        },
        // Text being composed is the input method's to show, as on X11.
        [](void*, zwp_text_input_v3*, const char*, std::int32_t, std::int32_t) {},
        [](void* data, zwp_text_input_v3*, const char* text) {
          if (text != nullptr) static_cast<WaylandBackend*>(data)->m_committed += text;
        },
        [](void*, zwp_text_input_v3*, std::uint32_t, std::uint32_t) {},
        [](void* data, zwp_text_input_v3*, std::uint32_t) {
          // The end of one change: what it committed is typed at once, whole.
          auto* self = static_cast<WaylandBackend*>(data);
          if (self->m_committed.empty()) return;
          InputEvent text;
          text.kind = InputEvent::Kind::Text;
          text.text = Utf8ToUtf16(self->m_committed);
          self->m_committed.clear();
          if (!text.text.empty()) self->Queue(std::move(text));
        }};
    zwp_text_input_v3_add_listener(m_textInput, &kTextInput, this);
  }

  // The factor is chosen in buffer pixels, so at an output scale of 2 the window's own size is
  // half of what it is in pixels, and every device pixel is whole physical pixels.
  PixelSize usable{};
  {
    const std::lock_guard lock(m_mutex);
    m_bufferScale = BufferScaleLocked();
    if (!m_outputs.empty()) usable = m_outputs.front().mode;
  }
  m_factor = ChooseScale(usable, PixelSize{0, 0}, m_options.scale);
  const int s = m_bufferScale;

  m_surface = wl_compositor_create_surface(m_compositor);
  static const wl_surface_listener kSurface = {&WaylandBackend::Enter, &WaylandBackend::Leave};
  wl_surface_add_listener(m_surface, &kSurface, this);
  if (m_viewporter != nullptr && m_fractionalManager != nullptr) {
    m_viewport = wp_viewporter_get_viewport(m_viewporter, m_surface);
    m_fractional =
        wp_fractional_scale_manager_v1_get_fractional_scale(m_fractionalManager, m_surface);
    static const wp_fractional_scale_v1_listener kFractional = {
        [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
          auto* self = static_cast<WaylandBackend*>(data);
          {
            const std::lock_guard lock(self->m_mutex);
            self->m_scale120 = static_cast<int>(std::clamp<std::uint32_t>(scale, 120, 120 * 8));
            self->m_showAgain = true;
          }
          self->Notify();
        }};
    wp_fractional_scale_v1_add_listener(m_fractional, &kFractional, this);
  }
  m_xdgSurface = xdg_wm_base_get_xdg_surface(m_wmBase, m_surface);
  static const xdg_surface_listener kXdgSurface = {&WaylandBackend::SurfaceConfigure};
  xdg_surface_add_listener(m_xdgSurface, &kXdgSurface, this);
  m_toplevel = xdg_surface_get_toplevel(m_xdgSurface);
  static const xdg_toplevel_listener kToplevel = {&WaylandBackend::ToplevelConfigure,
                                                  &WaylandBackend::Close, nullptr, nullptr};
  xdg_toplevel_add_listener(m_toplevel, &kToplevel, this);
  SetTitle(m_options.title);
  if (!m_options.appId.empty()) xdg_toplevel_set_app_id(m_toplevel, m_options.appId.c_str());
  // Never smaller than the screen at factor 1, in pixels (and the frame where we draw one; where
  // the compositor offers to draw it, it says so before the first configure).
  m_clientFrame = m_decorationManager == nullptr;
  xdg_toplevel_set_min_size(
      m_toplevel, (kScreenWidth + s - 1) / s + (m_clientFrame ? 2 * kFrameEdge : 0),
      (kScreenHeight + s - 1) / s + (m_clientFrame ? kFrameBar + kFrameEdge : 0));
  if (m_decorationManager != nullptr) {
    m_decoration =
        zxdg_decoration_manager_v1_get_toplevel_decoration(m_decorationManager, m_toplevel);
    static const zxdg_toplevel_decoration_v1_listener kDecoration = {
        &WaylandBackend::DecorationConfigure};
    zxdg_toplevel_decoration_v1_add_listener(m_decoration, &kDecoration, this);
    zxdg_toplevel_decoration_v1_set_mode(m_decoration,
                                         ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  wl_surface_commit(m_surface);

  // The first configure says how large the window is to be; the first frame answers it.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kConfigureTimeoutMs);
  for (;;) {
    {
      const std::lock_guard lock(m_mutex);
      if (m_configuredOnce) break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    m_conn->Round(nullptr, {}, static_cast<int>(left));
  }

  try {
    m_reader = StartQuietThread([this] { Read(); });
    m_threaded = true;
  } catch (const std::system_error&) {
    // No helper thread: WaitInput and PollInput read the connection themselves.
  }
  return {};
}

// ---- input for the program's thread ----

void WaylandBackend::Notify() {
  const std::uint64_t one = 1;
  if (::write(m_notify, &one, sizeof one) < 0) {
    // The counter is full: the program's thread is nudged anyway.
  }
}

void WaylandBackend::Queue(InputEvent event) {
  {
    const std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(event));
  }
  Notify();
}

void WaylandBackend::QueueAll(std::deque<InputEvent>& events) {
  if (events.empty()) return;
  {
    const std::lock_guard lock(m_mutex);
    for (InputEvent& e : events) m_pending.push_back(std::move(e));
  }
  events.clear();
  Notify();
}

void WaylandBackend::Serial(std::uint32_t serial) {
  const std::lock_guard lock(m_mutex);
  m_serial = serial;
}

// ---- the seat ----

void WaylandBackend::Capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
  auto* self = static_cast<WaylandBackend*>(data);
  const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool touch = (caps & WL_SEAT_CAPABILITY_TOUCH) != 0;
  const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (pointer && self->m_pointer == nullptr) {
    self->m_pointer = wl_seat_get_pointer(seat);
    static const wl_pointer_listener kListener = {
        &WaylandBackend::PointerEnter,
        [](void* d, wl_pointer*, std::uint32_t, wl_surface*) {
          static_cast<WaylandBackend*>(d)->m_pointerOver = false;
        },
        &WaylandBackend::PointerMotion,
        &WaylandBackend::PointerButton,
        &WaylandBackend::PointerAxis,
        &WaylandBackend::PointerFrame,
        [](void*, wl_pointer*, std::uint32_t) {},
        [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
        &WaylandBackend::PointerAxisDiscrete,
        nullptr};  // axis_value120: bound below the version that sends it
    wl_pointer_add_listener(self->m_pointer, &kListener, self);
  } else if (!pointer && self->m_pointer != nullptr) {
    wl_pointer_destroy(self->m_pointer);
    self->m_pointer = nullptr;
  }
  if (touch && self->m_touch == nullptr) {
    self->m_touch = wl_seat_get_touch(seat);
    static const wl_touch_listener kListener = {
        &WaylandBackend::TouchDown,
        &WaylandBackend::TouchUp,
        &WaylandBackend::TouchMotion,
        [](void*, wl_touch*) {},
        &WaylandBackend::TouchCancel,
        [](void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {},
        [](void*, wl_touch*, std::int32_t, wl_fixed_t) {}};
    wl_touch_add_listener(self->m_touch, &kListener, self);
  } else if (!touch && self->m_touch != nullptr) {
    wl_touch_destroy(self->m_touch);
    self->m_touch = nullptr;
  }
  if (keyboard && self->m_keyboardObject == nullptr) {
    self->m_keyboardObject = wl_seat_get_keyboard(seat);
    static const wl_keyboard_listener kListener = {
        &WaylandBackend::KeyboardKeymap,    &WaylandBackend::KeyboardEnter,
        &WaylandBackend::KeyboardLeave,     &WaylandBackend::KeyboardKey,
        &WaylandBackend::KeyboardModifiers, &WaylandBackend::KeyboardRepeat};
    wl_keyboard_add_listener(self->m_keyboardObject, &kListener, self);
  } else if (!keyboard && self->m_keyboardObject != nullptr) {
    self->StopRepeat();
    wl_keyboard_destroy(self->m_keyboardObject);
    self->m_keyboardObject = nullptr;
  }
}

void WaylandBackend::Mouse(InputEvent::Kind kind, double surfaceX, double surfaceY, int wheel) {
  InputEvent ev;
  ev.kind = kind;
  ev.wheel = wheel;
  {
    const std::lock_guard lock(m_mutex);
    // Surface units to buffer pixels, then to the device screen; rounding down, as X does.
    const ScreenPoint p =
        WindowToScreen(m_placement, static_cast<int>(std::floor(surfaceX * m_pointerScale)),
                       static_cast<int>(std::floor(surfaceY * m_pointerScale)));
    ev.x = p.x;
    ev.y = p.y;
    m_pending.push_back(std::move(ev));
  }
  Notify();
}

void WaylandBackend::SetCursor(std::uint32_t serial) {
  int scale = 1;
  {
    const std::lock_guard lock(m_mutex);
    scale = m_shownScale;
  }
  if (m_cursorTheme == nullptr || m_cursorScale != scale) {
    if (m_cursorTheme != nullptr) wl_cursor_theme_destroy(m_cursorTheme);
    const char* theme = std::getenv("XCURSOR_THEME");
    const char* sizeText = std::getenv("XCURSOR_SIZE");
    int size = sizeText != nullptr ? std::atoi(sizeText) : 0;
    if (size <= 0 || size > 256) size = 24;
    m_cursorTheme = wl_cursor_theme_load(theme, size * scale, m_shm);
    m_cursorScale = scale;
  }
  if (m_cursorTheme == nullptr) return;
  m_cursorPart = PartUnderPointer();
  const char* shape = "left_ptr";
  switch (m_cursorPart) {
    case FramePart::Top:
      shape = "top_side";
      break;
    case FramePart::Bottom:
      shape = "bottom_side";
      break;
    case FramePart::Left:
      shape = "left_side";
      break;
    case FramePart::Right:
      shape = "right_side";
      break;
    case FramePart::TopLeft:
      shape = "top_left_corner";
      break;
    case FramePart::TopRight:
      shape = "top_right_corner";
      break;
    case FramePart::BottomLeft:
      shape = "bottom_left_corner";
      break;
    case FramePart::BottomRight:
      shape = "bottom_right_corner";
      break;
    default:
      break;
  }
  wl_cursor* cursor = wl_cursor_theme_get_cursor(m_cursorTheme, shape);
  if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(m_cursorTheme, "left_ptr");
  if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(m_cursorTheme, "default");
  if (cursor == nullptr || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  if (m_cursorSurface == nullptr) m_cursorSurface = wl_compositor_create_surface(m_compositor);
  wl_surface_set_buffer_scale(m_cursorSurface, scale);
  wl_surface_attach(m_cursorSurface, buffer, 0, 0);
  wl_surface_damage(m_cursorSurface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(m_cursorSurface);
  wl_pointer_set_cursor(m_pointer, serial, m_cursorSurface,
                        static_cast<std::int32_t>(image->hotspot_x) / scale,
                        static_cast<std::int32_t>(image->hotspot_y) / scale);
}

FramePart WaylandBackend::PartUnderPointer() {
  const std::lock_guard lock(m_mutex);
  if (!m_frameShown) return FramePart::Content;
  const FramePart part = HitFrame(m_windowSize, m_pointerX, m_pointerY);
  // The bar and its buttons keep the arrow.
  return part == FramePart::Bar || part == FramePart::Maximise || part == FramePart::Close
             ? FramePart::Content
             : part;
}

void WaylandBackend::PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface*,
                                  wl_fixed_t x, wl_fixed_t y) {
  auto* self = static_cast<WaylandBackend*>(data);
  self->m_pointerOver = true;
  self->m_pointerX = wl_fixed_to_double(x);
  self->m_pointerY = wl_fixed_to_double(y);
  self->m_enterSerial = serial;
  self->SetCursor(serial);
  self->Mouse(InputEvent::Kind::MouseMove, self->m_pointerX, self->m_pointerY);
}

void WaylandBackend::PointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x,
                                   wl_fixed_t y) {
  auto* self = static_cast<WaylandBackend*>(data);
  self->m_pointerX = wl_fixed_to_double(x);
  self->m_pointerY = wl_fixed_to_double(y);
  // Over the frame's edges the cursor shows which way the window resizes.
  if (self->m_pointerOver && self->PartUnderPointer() != self->m_cursorPart)
    self->SetCursor(self->m_enterSerial);
  self->Mouse(InputEvent::Kind::MouseMove, self->m_pointerX, self->m_pointerY);
}

void WaylandBackend::PointerButton(void* data, wl_pointer*, std::uint32_t serial,
                                   std::uint32_t time, std::uint32_t button, std::uint32_t state) {
  auto* self = static_cast<WaylandBackend*>(data);
  self->Serial(serial);
  const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (pressed && !self->m_contentPress && self->FramePress(serial, time, button)) {
    if (button == BTN_LEFT) self->m_framePress = true;
    return;
  }
  if (button != BTN_LEFT) return;
  if (!pressed && self->m_framePress) {
    self->m_framePress = false;
    return;
  }
  self->m_contentPress = pressed;
  self->Mouse(pressed ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, self->m_pointerX,
              self->m_pointerY);
}

bool WaylandBackend::FramePress(std::uint32_t serial, std::uint32_t time, std::uint32_t button) {
  PixelSize size;
  bool maximized = false;
  {
    const std::lock_guard lock(m_mutex);
    if (!m_frameShown) return false;
    size = m_windowSize;
    maximized = m_maximized;
  }
  const FramePart part = HitFrame(size, m_pointerX, m_pointerY);
  if (part == FramePart::Content) return false;
  if (button == BTN_RIGHT) {
    if (part == FramePart::Bar)
      xdg_toplevel_show_window_menu(m_toplevel, m_seat, serial, static_cast<int>(m_pointerX),
                                    static_cast<int>(m_pointerY));
    return true;
  }
  if (button != BTN_LEFT) return true;
  const auto toggle = [&] {
    if (maximized)
      xdg_toplevel_unset_maximized(m_toplevel);
    else
      xdg_toplevel_set_maximized(m_toplevel);
  };
  switch (part) {
    case FramePart::Bar:
      if (m_barPressed && time - m_lastBarPress < kDoubleClickMs) {
        m_barPressed = false;
        toggle();
      } else {
        m_barPressed = true;
        m_lastBarPress = time;
        xdg_toplevel_move(m_toplevel, m_seat, serial);
      }
      break;
    case FramePart::Maximise:
      toggle();
      break;
    case FramePart::Close: {
      InputEvent close;
      close.kind = InputEvent::Kind::CloseRequest;
      Queue(std::move(close));
      break;
    }
    default: {
      static constexpr struct {
        FramePart part;
        xdg_toplevel_resize_edge edge;
      } kEdges[] = {
          {FramePart::Top, XDG_TOPLEVEL_RESIZE_EDGE_TOP},
          {FramePart::Bottom, XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM},
          {FramePart::Left, XDG_TOPLEVEL_RESIZE_EDGE_LEFT},
          {FramePart::Right, XDG_TOPLEVEL_RESIZE_EDGE_RIGHT},
          {FramePart::TopLeft, XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT},
          {FramePart::TopRight, XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT},
          {FramePart::BottomLeft, XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT},
          {FramePart::BottomRight, XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT},
      };
      for (const auto& e : kEdges)
        if (e.part == part) xdg_toplevel_resize(m_toplevel, m_seat, serial, e.edge);
      break;
    }
  }
  wl_display_flush(m_display);
  return true;
}

void WaylandBackend::PointerAxisDiscrete(void* data, wl_pointer*, std::uint32_t axis,
                                         std::int32_t discrete) {
  auto* self = static_cast<WaylandBackend*>(data);
  if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || discrete == 0) return;
  self->m_discreteSeen = true;
  // Positive steps scroll down, towards the user; the wheel's notches count away from the user.
  for (int i = 0; i < std::abs(discrete); ++i) {
    self->Mouse(InputEvent::Kind::MouseWheel, self->m_pointerX, self->m_pointerY,
                discrete > 0 ? -1 : 1);
  }
}

void WaylandBackend::PointerAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis,
                                 wl_fixed_t value) {
  auto* self = static_cast<WaylandBackend*>(data);
  if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || self->m_discreteSeen) return;
  // A touchpad's smooth scrolling: every 10 units (one notch's worth, as compositors send a
  // wheel's notch) is one notch.
  constexpr double kNotch = 10.0;
  self->m_axisSum += wl_fixed_to_double(value);
  while (std::abs(self->m_axisSum) >= kNotch) {
    const bool down = self->m_axisSum > 0;
    self->m_axisSum += down ? -kNotch : kNotch;
    self->Mouse(InputEvent::Kind::MouseWheel, self->m_pointerX, self->m_pointerY, down ? -1 : 1);
  }
}

void WaylandBackend::PointerFrame(void* data, wl_pointer*) {
  static_cast<WaylandBackend*>(data)->m_discreteSeen = false;
}

void WaylandBackend::TouchDown(void* data, wl_touch*, std::uint32_t serial, std::uint32_t,
                               wl_surface*, std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
  auto* self = static_cast<WaylandBackend*>(data);
  self->Serial(serial);
  if (self->m_touchId >= 0) return;  // the device has one stylus: a second finger is ignored
  self->m_touchId = id;
  self->m_pointerX = wl_fixed_to_double(x);
  self->m_pointerY = wl_fixed_to_double(y);
  self->Mouse(InputEvent::Kind::MouseDown, self->m_pointerX, self->m_pointerY);
}

void WaylandBackend::TouchMotion(void* data, wl_touch*, std::uint32_t, std::int32_t id,
                                 wl_fixed_t x, wl_fixed_t y) {
  auto* self = static_cast<WaylandBackend*>(data);
  if (id != self->m_touchId) return;
  self->m_pointerX = wl_fixed_to_double(x);
  self->m_pointerY = wl_fixed_to_double(y);
  self->Mouse(InputEvent::Kind::MouseMove, self->m_pointerX, self->m_pointerY);
}

void WaylandBackend::TouchUp(void* data, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t id) {
  auto* self = static_cast<WaylandBackend*>(data);
  if (id != self->m_touchId) return;
  self->m_touchId = -1;
  self->Mouse(InputEvent::Kind::MouseUp, self->m_pointerX, self->m_pointerY);
}

void WaylandBackend::TouchCancel(void* data, wl_touch*) {
  auto* self = static_cast<WaylandBackend*>(data);
  if (self->m_touchId < 0) return;
  self->m_touchId = -1;
  self->Mouse(InputEvent::Kind::MouseUp, self->m_pointerX, self->m_pointerY);
}

void WaylandBackend::KeyboardKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                                    std::uint32_t size) {
  auto* self = static_cast<WaylandBackend*>(data);
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      self->m_keyboard.SetKeymap(static_cast<const char*>(text), size);
      ::munmap(text, size);
    }
  }
  ::close(fd);
}

void WaylandBackend::KeyboardEnter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface*,
                                   wl_array*) {
  // Keys already held as the window gets the keyboard are not pressed here: their releases
  // come, and the program ignores a release without a press.
  static_cast<WaylandBackend*>(data)->Serial(serial);
}

void WaylandBackend::KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  auto* self = static_cast<WaylandBackend*>(data);
  self->StopRepeat();
  self->m_keyboard.Leave();
}

void WaylandBackend::KeyboardKey(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t,
                                 std::uint32_t key, std::uint32_t state) {
  auto* self = static_cast<WaylandBackend*>(data);
  self->Serial(serial);
  std::deque<InputEvent> out;
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
    self->m_keyboard.Press(key, out);
    if (self->m_keyboard.Repeats(key))
      self->ArmRepeat(key);
    else
      self->StopRepeat();
  } else {
    self->m_keyboard.Release(key, out);
    if (self->m_repeating && key == self->m_repeatKey) self->StopRepeat();
  }
  self->QueueAll(out);
}

void WaylandBackend::KeyboardModifiers(void* data, wl_keyboard*, std::uint32_t,
                                       std::uint32_t depressed, std::uint32_t latched,
                                       std::uint32_t locked, std::uint32_t group) {
  static_cast<WaylandBackend*>(data)->m_keyboard.SetModifiers(depressed, latched, locked, group);
}

void WaylandBackend::KeyboardRepeat(void* data, wl_keyboard*, std::int32_t rate,
                                    std::int32_t delay) {
  auto* self = static_cast<WaylandBackend*>(data);
  self->m_repeatRate = std::max(rate, 0);
  self->m_repeatDelay = std::max(delay, 0);
  if (self->m_repeatRate == 0) self->StopRepeat();
}

void WaylandBackend::ArmRepeat(std::uint32_t key) {
  // On Wayland the client repeats a held key itself, at the compositor's rate (0: never).
  if (m_repeatRate <= 0) return;
  m_repeatKey = key;
  m_repeating = true;
  const long interval = 1000000000L / m_repeatRate;
  itimerspec timing{};
  timing.it_value.tv_sec = m_repeatDelay / 1000;
  timing.it_value.tv_nsec = (m_repeatDelay % 1000) * 1000000L;
  if (timing.it_value.tv_sec == 0 && timing.it_value.tv_nsec == 0) timing.it_value.tv_nsec = 1;
  timing.it_interval.tv_sec = interval / 1000000000L;
  timing.it_interval.tv_nsec = interval % 1000000000L;
  ::timerfd_settime(m_repeatTimer, 0, &timing, nullptr);
}

void WaylandBackend::StopRepeat() {
  m_repeating = false;
  const itimerspec off{};
  ::timerfd_settime(m_repeatTimer, 0, &off, nullptr);
}

void WaylandBackend::Repeated() {
  std::uint64_t times = 0;
  if (::read(m_repeatTimer, &times, sizeof times) != sizeof times || !m_repeating) return;
  // A reader thread held up (a loaded machine) repeats what it missed, but not a flood.
  times = std::min<std::uint64_t>(times, 4);
  std::deque<InputEvent> out;
  for (std::uint64_t i = 0; i < times; ++i) m_keyboard.Press(m_repeatKey, out);
  QueueAll(out);
}

// ---- the reader thread ----

void WaylandBackend::Read() {
  for (;;) {
    pollfd extra[2] = {{m_stop, POLLIN, 0}, {m_repeatTimer, POLLIN, 0}};
    m_conn->Round(nullptr, extra, -1);
    if ((extra[0].revents & POLLIN) != 0) return;
    if ((extra[1].revents & POLLIN) != 0) Repeated();
  }
}

void WaylandBackend::ReadHere(int timeoutMs) {
  pollfd extra[2] = {{m_notify, POLLIN, 0}, {m_repeatTimer, POLLIN, 0}};
  m_conn->Round(nullptr, extra, timeoutMs);
  if ((extra[1].revents & POLLIN) != 0) Repeated();
}

// ---- presenting ----

void WaylandBackend::Present(std::span<const std::uint32_t> screen,
                             std::span<const ScreenRect> changed) {
  if (screen.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return;
  const bool first = m_screen.empty();
  m_screen = screen;
  Show(changed, first);
}

void WaylandBackend::ShowAgainIfAsked() {
  bool again = false;
  {
    const std::lock_guard lock(m_mutex);
    again = m_showAgain;
  }
  if (again && !m_screen.empty()) Show({}, true);
}

void WaylandBackend::Show(std::span<const ScreenRect> changed, bool whole) {
  std::uint32_t serial = 0;
  bool ack = false;
  PixelSize size;
  int scale = 1;
  int scale120 = 0;
  bool frame = false;
  bool active = false;
  {
    const std::lock_guard lock(m_mutex);
    ack = m_configurePending;
    serial = m_configureSerial;
    m_configurePending = false;
    m_showAgain = false;
    frame = m_clientFrame;
    active = m_activated;
    scale = BufferScaleLocked();
    // A fractional scale sizes the buffer where the compositor draws the frame; our own frame
    // is drawn in whole buffer pixels a unit, so it keeps the whole scale.
    if (!frame) scale120 = m_scale120;
    // The window's own size: the factor's pixels in surface units, rounded up.
    const double units = scale120 > 0 ? scale120 / 120.0 : scale;
    size = PixelSize{static_cast<int>(std::ceil(kScreenWidth * m_factor / units - 1e-9)),
                     static_cast<int>(std::ceil(kScreenHeight * m_factor / units - 1e-9))};
    if (frame) size = PixelSize{size.width + 2 * kFrameEdge, size.height + kFrameBar + kFrameEdge};
    if (m_configured.width > 0 && m_configured.height > 0) size = m_configured;
  }
  // Whole buffer pixels: the window's size times the scale, rounded as the protocol says.
  const PixelSize pixels = scale120 > 0 ? PixelSize{(size.width * scale120 + 60) / 120,
                                                    (size.height * scale120 + 60) / 120}
                                        : PixelSize{size.width * scale, size.height * scale};
  if (scale120 > 0) scale = (scale120 + 119) / 120;
  ScreenRect content{0, 0, pixels.width, pixels.height};
  if (frame) {
    const ScreenRect c = FrameContent(size);
    content = ScreenRect{c.left * scale, c.top * scale, c.right * scale, c.bottom * scale};
  }
  if (pixels.width != m_buffers->Size().width || pixels.height != m_buffers->Size().height ||
      scale != m_bufferScale || frame != m_frameShownHere || (scale120 > 0) != m_viewportUsed) {
    m_buffers->Resize(pixels, content);
    whole = true;
  }
  m_frameShownHere = frame;
  ShmBuffers::Buffer* buffer = m_buffers->Free();
  // A compositor gives a buffer back soon after the next one replaces it. One that keeps them all
  // is waited for briefly once; while it goes on keeping them, frames are skipped at once, so a
  // playback's timing never waits on it.
  const auto giveUp = std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(m_starved ? 0 : kReleaseTimeoutMs);
  while (buffer == nullptr) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          giveUp - std::chrono::steady_clock::now())
                          .count();
    m_conn->Round(m_queue, {}, static_cast<int>(std::max<long long>(left, 0)));
    buffer = m_buffers->Free();
    if (left <= 0) break;
  }
  m_starved = buffer == nullptr;
  if (buffer == nullptr) {
    // This frame is skipped, and the next one is drawn whole; a configure it would have
    // answered is answered by that one.
    const std::lock_guard lock(m_mutex);
    m_showAgain = true;
    if (ack && !m_configurePending) {
      m_configurePending = true;
      m_configureSerial = serial;
    }
    return;
  }
  const std::vector<ScreenRect> damage = m_buffers->Draw(*buffer, m_screen, changed, whole);
  // A frame of our own is drawn whole with the buffer: every configure (a change of size or of
  // the active state) draws the window whole.
  if (frame && whole) DrawFrame(m_buffers->Pixels(*buffer), size, scale, active);
  if (ack) xdg_surface_ack_configure(m_xdgSurface, serial);
  if (scale120 > 0) {
    // The buffer at its own size in pixels, shown at the window's size by the viewport.
    if (!m_viewportUsed || !m_mapped) wl_surface_set_buffer_scale(m_surface, 1);
    wp_viewport_set_destination(m_viewport, size.width, size.height);
  } else {
    if (m_viewportUsed) wp_viewport_set_destination(m_viewport, -1, -1);
    if (scale != m_bufferScale || !m_mapped || m_viewportUsed)
      wl_surface_set_buffer_scale(m_surface, scale);
  }
  m_viewportUsed = scale120 > 0;
  m_bufferScale = scale;
  wl_surface_attach(m_surface, m_buffers->Handle(*buffer), 0, 0);
  for (const ScreenRect& r : damage) {
    // Before version 4 damage is in surface units: the whole surface, then.
    if (m_compositorVersion >= 4)
      wl_surface_damage_buffer(m_surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
    else
      wl_surface_damage(m_surface, 0, 0, INT32_MAX, INT32_MAX);
  }
  wl_surface_commit(m_surface);
  {
    const std::lock_guard lock(m_mutex);
    m_placement = m_buffers->Placement();
    m_shownScale = scale;
    m_pointerScale = static_cast<double>(pixels.width) / std::max(size.width, 1);
    m_frameShown = frame;
    m_windowSize = size;
  }
  if (!m_mapped) {
    m_mapped = true;
    // The launcher's token, once, as the window first shows: its busy cursor stops and the
    // compositor lets the new window take the focus.
    if (!m_startupToken.empty()) {
      Activate(m_startupToken);
      m_startupToken.clear();
      const std::lock_guard lock(m_mutex);
      m_raiseQuiet = true;
    }
  }
  WaitTaken();
}

void WaylandBackend::WaitTaken() {
  // A sync answered after the commit means the compositor has read the commit and taken the
  // buffer; the frame callback would wait for it to be shown, which a hidden window never is.
  bool done = false;
  wl_callback* sync = wl_display_sync(m_displayOnQueue);
  static const wl_callback_listener kListener = {
      [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(sync, &kListener, &done);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTakeTimeoutMs);
  while (!done) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          giveUp - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    m_conn->Round(m_queue, {}, static_cast<int>(left));
  }
  wl_callback_destroy(sync);
}

// ---- input to the program ----

std::optional<InputEvent> WaylandBackend::PollInput() {
  if (!m_threaded) ReadHere(0);
  ShowAgainIfAsked();
  const std::lock_guard lock(m_mutex);
  if (m_pending.empty()) return std::nullopt;
  InputEvent next = std::move(m_pending.front());
  m_pending.pop_front();
  return next;
}

void WaylandBackend::WaitInput() {
  for (;;) {
    ShowAgainIfAsked();
    {
      const std::lock_guard lock(m_mutex);
      if (!m_pending.empty()) return;
    }
    if (m_wakePending.exchange(false)) return;
    if (m_threaded) {
      pollfd p{m_notify, POLLIN, 0};
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) return;
    } else {
      ReadHere(-1);
    }
    std::uint64_t count = 0;
    if (::read(m_notify, &count, sizeof count) < 0) {
      // EAGAIN: nothing was there; the checks above say whether to return.
    }
  }
}

void WaylandBackend::Wake() {
  if (m_wakePending.exchange(true)) return;  // a wake is on its way already
  Notify();
}

// ---- clipboard, title, icon ----

std::u16string WaylandBackend::GetClipboardText() {
  return Utf8ToUtf16(m_clipboard->Get());
}

void WaylandBackend::SetClipboardText(const std::u16string& text) {
  std::uint32_t serial = 0;
  {
    const std::lock_guard lock(m_mutex);
    serial = m_serial;
  }
  m_clipboard->Set(Utf16ToUtf8(text), serial);
}

void WaylandBackend::SetTitle(const std::u16string& title) {
  xdg_toplevel_set_title(m_toplevel, Utf16ToUtf8(title).c_str());
  m_conn->Flush();
}

void WaylandBackend::SetIcon(int, int, std::span<const std::uint32_t>) {
  // The compositor takes the icon from the desktop entry the app id names.
}

// ---- raising ----

void WaylandBackend::Activate(const std::string& token) {
  if (m_activation == nullptr || token.empty()) return;
  xdg_activation_v1_activate(m_activation, token.c_str(), m_surface);
  m_conn->Flush();
}

void WaylandBackend::TokenDone(void* data, xdg_activation_token_v1* token, const char* name) {
  auto* self = static_cast<WaylandBackend*>(data);
  xdg_activation_v1_activate(self->m_activation, name, self->m_surface);
  xdg_activation_token_v1_destroy(token);
}

void WaylandBackend::RequestAttention() {
  // A token of our own, asked for without an input event of the user's: compositors answer
  // with one that cannot take the focus, and mark the window as wanting attention instead.
  if (m_activation == nullptr) return;
  xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(m_activation);
  static const xdg_activation_token_v1_listener kListener = {&WaylandBackend::TokenDone};
  xdg_activation_token_v1_add_listener(token, &kListener, this);
  xdg_activation_token_v1_set_surface(token, m_surface);
  if (!m_options.appId.empty()) xdg_activation_token_v1_set_app_id(token, m_options.appId.c_str());
  xdg_activation_token_v1_commit(token);
  m_conn->Flush();
}

void WaylandBackend::Raise(const std::string& activationToken) {
  if (!activationToken.empty()) {
    Activate(activationToken);
    return;
  }
  // Before it first shows the window comes to the front as it maps; one that has the focus, or
  // that its launcher's token just gave it, needs nothing.
  if (!m_mapped) return;
  {
    const std::lock_guard lock(m_mutex);
    if (m_activated || m_raiseQuiet) return;
  }
  RequestAttention();
}

}  // namespace

std::unique_ptr<Backend> CreateWaylandBackend(const BackendOptions& options, std::string* error) {
  auto conn = Connection::Open(options.waylandDisplay, error);
  if (!conn) return nullptr;
  auto backend = std::make_unique<WaylandBackend>(std::move(conn), options);
  const std::string why = backend->Open();
  if (!why.empty()) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  return backend;
}

}  // namespace platform::wayland
