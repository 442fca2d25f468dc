// The SDL2 back end: window creation, presenting through the window surface, the input queue
// with its wake-up event, the clipboard, title, icon and raising.
#include "backend/sdl2/Sdl2Backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "backend/sdl2/Scale.h"
#include "win/Utf.h"

namespace platform::sdl2 {
namespace {

// SDL's messages may hold line breaks; the caller prints one line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

void SetError(std::string* error, const char* what) {
  if (error != nullptr) *error = OneLine(std::string(what) + ": " + SDL_GetError());
}

// The drivers that show a desktop window. Left to itself SDL ends its list with "offscreen",
// which starts without any display and would leave the program running with no window
// anybody can see. Wayland is tried only where a compositor is announced, since its library
// complains on standard error when it finds none. SDL_VIDEODRIVER, when set, still wins
// (tests choose "dummy" that way).
std::string DesktopDrivers() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return wayland != nullptr && *wayland != '\0' ? "x11,wayland" : "x11";
}

int ScaleForDisplay() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
  return ChooseScale(usable.w, usable.h, std::getenv("NORVALE_SCALE"));
}

}  // namespace

std::unique_ptr<Backend> CreateSdl2Backend(const std::u16string& title, std::string* error) {
  // SDL's default path presents through a software OpenGL, which costs about 70 ms more at
  // start-up and ten times the memory; the window surface needs neither.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The close button is reported once, as the window's close; SDL_QUIT then only comes from a
  // signal, so one click never gives two close requests.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, DesktopDrivers().c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SetError(error, "cannot open a display");
    SDL_Quit();  // releases what SDL kept for this thread and the hints
    return nullptr;
  }
  const std::uint32_t wakeEvent = SDL_RegisterEvents(1);
  const int scale = ScaleForDisplay();
  SDL_Window* window =
      SDL_CreateWindow(Utf16ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kScreenWidth * scale, kScreenHeight * scale, 0);
  if (window == nullptr || wakeEvent == static_cast<std::uint32_t>(-1) ||
      SDL_GetWindowSurface(window) == nullptr) {
    SetError(error, "cannot open a window");
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<Sdl2Backend>(Sdl2Backend::Token{}, window, scale, wakeEvent);
}

Sdl2Backend::Sdl2Backend(Token, SDL_Window* window, int scale, std::uint32_t wakeEvent)
    : m_window(window), m_scale(scale), m_wakeEvent(wakeEvent), m_translator(scale) {}

Sdl2Backend::~Sdl2Backend() {
  SDL_StopTextInput();
  SDL_DestroyWindow(m_window);
  SDL_Quit();
}

void Sdl2Backend::Present(std::span<const std::uint32_t> screen,
                          std::span<const ScreenRect> changed) {
  if (screen.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return;
  m_screen = screen;
  PresentRects(changed);
  // Opening the input method costs several milliseconds: it is done once the first frame is on
  // the window, so the program appears that much sooner; nobody types before it is there.
  if (!m_textInputStarted) {
    SDL_StartTextInput();
    m_textInputStarted = true;
  }
}

void Sdl2Backend::PresentRects(std::span<const ScreenRect> rects) {
  // Cheap while the surface is valid; after a size change SDL makes a new one here.
  if (m_screen.empty()) return;  // nothing presented yet: the first Present shows it all
  SDL_Surface* surface = SDL_GetWindowSurface(m_window);
  if (surface == nullptr) return;
  const std::uint32_t format = surface->format->format;
  const bool direct = format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
  const std::uint32_t orMask = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0u;
  std::vector<SDL_Rect> updated;
  updated.reserve(rects.size());
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  for (const ScreenRect& dirty : rects) {
    const ScreenRect r = ClipToScreen(dirty);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    const SDL_Rect out{r.left * m_scale, r.top * m_scale, (r.right - r.left) * m_scale,
                       (r.bottom - r.top) * m_scale};
    if (out.x + out.w > surface->w || out.y + out.h > surface->h) continue;
    auto* topLeft = static_cast<unsigned char*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(out.y) * surface->pitch +
                    static_cast<std::ptrdiff_t>(out.x) * surface->format->BytesPerPixel;
    if (direct) {
      ScaleRect(m_screen, r, m_scale, reinterpret_cast<std::uint32_t*>(topLeft), surface->pitch,
                orMask);
    } else {
      // Another window format (a 16- or 24-bit visual): scale as 32-bit RGB, then let SDL
      // convert into the surface.
      m_convert.resize(static_cast<std::size_t>(out.w) * out.h);
      const int pitch = out.w * static_cast<int>(sizeof(std::uint32_t));
      ScaleRect(m_screen, r, m_scale, m_convert.data(), pitch, 0);
      if (SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_XRGB8888, m_convert.data(), pitch, format,
                            topLeft, surface->pitch) != 0)
        continue;
    }
    updated.push_back(out);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!updated.empty())
    SDL_UpdateWindowSurfaceRects(m_window, updated.data(), static_cast<int>(updated.size()));
}

Sdl2Backend::Handled Sdl2Backend::Handle(const SDL_Event& event) {
  if (event.type == m_wakeEvent) return Handled::Wake;
  if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    // The window lost what it showed (uncovered, or the surface was remade): show it whole.
    const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
    PresentRects(std::span(&whole, 1));
    return Handled::Other;
  }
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
    if (handled == Handled::Input) return;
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

void Sdl2Backend::Raise() {
  SDL_RestoreWindow(m_window);
  SDL_RaiseWindow(m_window);
}

}  // namespace platform::sdl2
