// The SDL2 back end: window creation, presenting through the window surface, the input queue
// with its wake-up event, the clipboard, title, icon and raising.
#include "backend/sdl2/Sdl2Backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "backend/WindowFit.h"
#include "backend/sdl2/Scale.h"
#include "backend/sdl2/X11Errors.h"
#include "win/Utf.h"

namespace platform::sdl2 {
namespace {

// SDL's messages may hold line breaks; the caller prints one line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

// `what` and SDL's reason; some of SDL's failures set none (a driver without the window surface
// path fails that way), and a line ending in ": " tells the user nothing.
void SetError(std::string* error, const char* what) {
  if (error == nullptr) return;
  std::string reason = SDL_GetError();
  if (reason.empty()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    reason = driver != nullptr ? std::string("SDL's ") + driver + " video driver gave no reason"
                               : std::string("SDL gave no reason");
  }
  *error = OneLine(std::string(what) + ": " + reason);
}

// The drivers that show a desktop window. Left to itself SDL ends its list with "offscreen",
// which starts without any display and would leave the program running with no window
// anybody can see. Wayland is tried only where a compositor is announced, since its library
// complains on standard error when it finds none. SDL_VIDEODRIVER, when set, still wins
// (tests choose "dummy" that way).
std::string DesktopDrivers(const BackendOptions& options) {
  return options.waylandDisplay.empty() ? "x11" : "x11,wayland";
}

bool IsX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// Where a window of `width` x `height` goes on the first display, by the rule every back end that
// places its window follows; SDL's own centring would put its title off a display smaller than
// the window. Where the display cannot be measured SDL centres it (a Wayland compositor places it
// anyway).
WindowPosition PlaceOnDisplay(int width, int height) {
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(0, &display) != 0)
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
  return PlaceWindow({display.w, display.h}, {width, height}, display.x, display.y);
}

PixelSize UsableArea() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
  return {usable.w, usable.h};
}

// The window manager's frame around the window; nothing where it cannot be told (no window
// manager, or a driver that does not know).
PixelSize FrameOf(SDL_Window* window) {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return {};
  return {left + right, top + bottom};
}

PixelSize SurfaceSize(const SDL_Surface& surface) {
  return {surface.w, surface.h};
}

int SDLCALL FilterEvent(void* backend, SDL_Event* event) {
  return static_cast<Sdl2Backend*>(backend)->KeepInSdlQueue(*event) ? 1 : 0;
}

}  // namespace

std::unique_ptr<Backend> CreateSdl2Backend(const BackendOptions& options, std::string* error) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The close button is reported once, as the window's close, so one click never gives two close
  // requests. Termination signals are the platform's own (they end the process at once, whatever
  // the program is doing): SDL installs no handlers that would turn them into SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, DesktopDrivers(options).c_str());
  SDL_ClearError();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SetError(error, "cannot open a display");
    SDL_Quit();  // releases what SDL kept for this thread and the hints
    return nullptr;
  }
  // On X11 SDL's default path presents through a software OpenGL, which costs about 70 ms more
  // at start-up and ten times the memory, while the X11 driver has a window surface of its own.
  // Other drivers (Wayland) have no surface but the one SDL makes on its renderer: left alone.
  if (IsX11()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const std::uint32_t events = SDL_RegisterEvents(2);
  const PixelSize usable = UsableArea();
  int scale = ChooseScale(usable, {}, options.scale);
  const WindowPosition at = PlaceOnDisplay(kScreenWidth * scale, kScreenHeight * scale);
  SDL_Window* window =
      SDL_CreateWindow(Utf16ToUtf8(options.title).c_str(), at.x, at.y, kScreenWidth * scale,
                       kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window != nullptr && !options.scale) {
    // The frame is known once the window is up: a factor at which it would not fit after all
    // (a tall title bar on a display just large enough) is given up for the next smaller one.
    const int fitting = ChooseScale(usable, FrameOf(window), options.scale);
    if (fitting < scale) {
      scale = fitting;
      SDL_SetWindowSize(window, kScreenWidth * scale, kScreenHeight * scale);
      const WindowPosition smaller = PlaceOnDisplay(kScreenWidth * scale, kScreenHeight * scale);
      SDL_SetWindowPosition(window, smaller.x, smaller.y);
    }
  }
  if (window == nullptr || events == static_cast<std::uint32_t>(-1) ||
      SDL_GetWindowSurface(window) == nullptr) {
    SetError(error, "cannot open a window");
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  // Smaller than the device screen at 1 would only cut it.
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  if (IsX11()) EndWhenWindowIsDestroyed(window);
  return std::make_unique<Sdl2Backend>(Sdl2Backend::Token{}, window, scale, events);
}

Sdl2Backend::Sdl2Backend(Token, SDL_Window* window, int scale, std::uint32_t firstEvent)
    : m_window(window),
      m_placement{scale, 0, 0},
      m_wakeEvent(firstEvent),
      m_inputEvent(firstEvent + 1),
      m_uiThread(SDL_ThreadID()),
      m_translator(m_placement) {
  // Input goes to m_pending as SDL reads it: SDL's own queue holds 65,535 events, which a few
  // tens of thousands of keys typed while the program was stopped (each a key down, its text
  // and a key up) fill in one read, dropping the rest. Setting the filter empties SDL's queue,
  // which holds nothing yet the program needs (the first present shows everything).
  SDL_SetEventFilter(&FilterEvent, this);
}

Sdl2Backend::~Sdl2Backend() {
  SDL_SetEventFilter(nullptr, nullptr);
  SDL_StopTextInput();
  const bool x11 = IsX11();
  if (x11) ClosingWindow();
  SDL_DestroyWindow(m_window);
  SDL_Quit();
  if (x11) EndWhenWindowIsDestroyed(nullptr);
}

bool Sdl2Backend::KeepInSdlQueue(const SDL_Event& event) {
  // Wakes come from other threads, and anything else another thread pushed is taken by Handle
  // on this one: only the UI thread touches the translator and m_pending.
  if (event.type == m_wakeEvent || event.type == m_inputEvent) return true;
  if (SDL_ThreadID() != m_uiThread) return true;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    // Mouse events read after this one are already in the new window's pixels.
    m_translator.SetPlacement(PlaceScreen({event.window.data1, event.window.data2}));
    return true;  // Handle repaints
  }
  std::optional<InputEvent> input = m_translator.Translate(event);
  if (!input) return true;
  m_pending.push_back(std::move(*input));
  // One event in SDL's queue says input is waiting, so SDL_WaitEvent returns.
  if (!m_inputSignalled) {
    m_inputSignalled = true;
    SDL_Event signal{};
    signal.type = m_inputEvent;
    SDL_PushEvent(&signal);
  }
  return false;
}

void Sdl2Backend::Present(std::span<const std::uint32_t> screen,
                          std::span<const ScreenRect> changed) {
  if (screen.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return;
  const bool first = m_screen.empty();
  m_screen = screen;
  if (first) {
    PresentWhole();
  } else {
    PresentRects(changed);
  }
  // Opening the input method costs several milliseconds: it is done once the first frame is on
  // the window, so the program appears that much sooner; nobody types before it is there.
  if (!m_textInputStarted) {
    SDL_StartTextInput();
    m_textInputStarted = true;
  }
}

SDL_Surface* Sdl2Backend::Surface() {
  // Cheap while the surface is valid; after a size change SDL makes a new one here.
  SDL_Surface* surface = SDL_GetWindowSurface(m_window);
  if (surface == nullptr) return nullptr;
  const ScreenPlacement placement = PlaceScreen(SurfaceSize(*surface));
  if (placement.scale != m_placement.scale || placement.left != m_placement.left ||
      placement.top != m_placement.top) {
    m_placement = placement;
    m_translator.SetPlacement(placement);
    m_borderPainted = false;
  }
  return surface;
}

void Sdl2Backend::PresentWhole() {
  if (m_screen.empty()) return;  // nothing presented yet: the first Present shows it all
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;
  // The border around the screen: the whole surface, which the screen then covers in part.
  SDL_FillRect(surface, nullptr,
               SDL_MapRGB(surface->format, (kBorderColour >> 16) & 0xFF,
                          (kBorderColour >> 8) & 0xFF, kBorderColour & 0xFF));
  m_borderPainted = true;
  const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
  PresentRects(std::span(&whole, 1), true);
}

void Sdl2Backend::PresentRects(std::span<const ScreenRect> rects, bool wholeWindow) {
  if (m_screen.empty()) return;
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;
  if (!m_borderPainted) {
    // The window changed size since the last present, and its repaint is still queued.
    PresentWhole();
    return;
  }
  const std::uint32_t format = surface->format->format;
  const bool direct = format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
  const std::uint32_t orMask = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0u;
  const int k = m_placement.scale;
  std::vector<SDL_Rect> updated;
  updated.reserve(rects.size());
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  for (const ScreenRect& dirty : rects) {
    ScreenRect r = ClipToScreen(dirty);
    // A window smaller than the screen (its minimum size ignored by the window manager) shows
    // the screen at factor 1 from its top-left corner: only the part that lies inside it.
    r.right = std::min(r.right, (surface->w - m_placement.left) / k);
    r.bottom = std::min(r.bottom, (surface->h - m_placement.top) / k);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    const SDL_Rect out{m_placement.left + r.left * k, m_placement.top + r.top * k,
                       (r.right - r.left) * k, (r.bottom - r.top) * k};
    if (out.x + out.w > surface->w || out.y + out.h > surface->h) continue;
    auto* topLeft = static_cast<unsigned char*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(out.y) * surface->pitch +
                    static_cast<std::ptrdiff_t>(out.x) * surface->format->BytesPerPixel;
    if (direct) {
      ScaleRect(m_screen, r, k, reinterpret_cast<std::uint32_t*>(topLeft), surface->pitch, orMask);
    } else {
      // Another window format (a 16- or 24-bit visual): scale as 32-bit RGB, then let SDL
      // convert into the surface.
      m_convert.resize(static_cast<std::size_t>(out.w) * out.h);
      const int pitch = out.w * static_cast<int>(sizeof(std::uint32_t));
      ScaleRect(m_screen, r, k, m_convert.data(), pitch, 0);
      if (SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_XRGB8888, m_convert.data(), pitch, format,
                            topLeft, surface->pitch) != 0)
        continue;
    }
    updated.push_back(out);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (wholeWindow) {
    SDL_UpdateWindowSurface(m_window);
  } else if (!updated.empty()) {
    SDL_UpdateWindowSurfaceRects(m_window, updated.data(), static_cast<int>(updated.size()));
  }
}

Sdl2Backend::Handled Sdl2Backend::Handle(const SDL_Event& event) {
  if (event.type == m_wakeEvent) return Handled::Wake;
  if (event.type == m_inputEvent) {
    m_inputSignalled = false;
    return m_pending.empty() ? Handled::Other : Handled::Input;
  }
  if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    // The window lost what it showed (uncovered, or resized and its surface remade): show it
    // whole, border and all.
    PresentWhole();
    return Handled::Other;
  }
  if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                        event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
    // On Wayland the frame libdecor draws around the window redraws itself for the new state
    // on subsurfaces that show only once the window's own surface is committed again: without
    // a commit here the title bar vanishes when another window closes and this one gets the
    // focus back.
    PresentWhole();
    return Handled::Other;
  }
  // What another thread pushed (the filter leaves that to this thread).
  if (auto input = m_translator.Translate(event)) {
    m_pending.push_back(std::move(*input));
    return Handled::Input;
  }
  return Handled::Other;
}

std::optional<InputEvent> Sdl2Backend::PollInput() {
  SDL_Event event;
  while (m_pending.empty() && SDL_PollEvent(&event) != 0) Handle(event);
  if (m_pending.empty()) return std::nullopt;
  InputEvent next = std::move(m_pending.front());
  m_pending.pop_front();
  return next;
}

void Sdl2Backend::WaitInput() {
  if (!m_pending.empty() || m_wakePending.exchange(false)) return;
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    const Handled handled = Handle(event);
    if (handled == Handled::Input || !m_pending.empty()) return;
    // A wake event whose flag an earlier WaitInput already took is stale: keep waiting.
    if (handled == Handled::Wake && m_wakePending.exchange(false)) return;
  }
  // SDL_WaitEvent failed: return rather than spin; the caller polls and waits again.
}

void Sdl2Backend::Wake() {
  if (m_wakePending.exchange(true)) return;  // a wake is on its way already
  SDL_Event event{};
  event.type = m_wakeEvent;
  SDL_PushEvent(&event);
}

std::u16string Sdl2Backend::GetClipboardText() {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::u16string result = Utf8ToUtf16(text);
  SDL_free(text);
  return result;
}

void Sdl2Backend::SetClipboardText(const std::u16string& text) {
  SDL_SetClipboardText(Utf16ToUtf8(text).c_str());
}

void Sdl2Backend::SetTitle(const std::u16string& title) {
  SDL_SetWindowTitle(m_window, Utf16ToUtf8(title).c_str());
}

void Sdl2Backend::SetIcon(int width, int height, std::span<const std::uint32_t> argb) {
  if (width <= 0 || height <= 0 ||
      argb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  // SDL wants writable pixels; it only reads them, but a copy keeps the caller's data const.
  std::vector<std::uint32_t> pixels(argb.begin(),
                                    argb.begin() + static_cast<std::ptrdiff_t>(width) * height);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(m_window, icon);
  SDL_FreeSurface(icon);
}

void Sdl2Backend::Raise(const std::string& /*activationToken*/) {
  SDL_RestoreWindow(m_window);
  SDL_RaiseWindow(m_window);
}

}  // namespace platform::sdl2
