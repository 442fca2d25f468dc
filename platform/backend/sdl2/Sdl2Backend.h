// The real desktop window: the device screen scaled by a whole factor, presented through SDL's
// window surface (no OpenGL on X11), with the mouse as the stylus, the keyboard, the clipboard.
// The user may resize the window: the screen is then drawn at the largest whole factor that
// fits, centred on a dark border (see backend/WindowFit.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "backend/WindowFit.h"
#include "backend/sdl2/EventTranslator.h"

// SDL's own types, declared rather than included so the program that makes a back end needs
// nothing of SDL's headers.
struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace platform::sdl2 {

// Opens the window, titled `title`, at the scale WindowFit chooses for the display, and returns it
// shown; SDL is initialised here and shut down when the back end is destroyed, so only one
// exists at a time. On X11, another client destroying the window ends the program with one line
// on standard error and exit status 1. Without a display (SDL's video
// cannot start, e.g. no DISPLAY) it returns null and puts a one-line reason in `error`.
std::unique_ptr<Backend> CreateSdl2Backend(const BackendOptions& options, std::string* error);

class Sdl2Backend final : public Backend {
  struct Token {
    explicit Token() = default;
  };

public:
  // Made only by CreateSdl2Backend, which has started SDL and created `window`.
  // `firstEvent` and the one after it are SDL event types registered for the back end.
  Sdl2Backend(Token, SDL_Window* window, int scale, std::uint32_t firstEvent);
  ~Sdl2Backend() override;
  Sdl2Backend(const Sdl2Backend&) = delete;
  Sdl2Backend& operator=(const Sdl2Backend&) = delete;

  void Present(std::span<const std::uint32_t> screen, std::span<const ScreenRect> changed) override;
  std::optional<InputEvent> PollInput() override;
  void WaitInput() override;
  // Safe from any thread, as long as the back end outlives the call.
  void Wake() override;
  std::u16string GetClipboardText() override;
  void SetClipboardText(const std::u16string& text) override;
  void SetTitle(const std::u16string& title) override;
  void SetIcon(int width, int height, std::span<const std::uint32_t> argb) override;
  void Raise(const std::string& activationToken) override;

  // The whole factor between screen and window pixels, and where the screen sits in the window,
  // as of the last present.
  int Scale() const { return m_placement.scale; }
  const ScreenPlacement& Placement() const { return m_placement; }
  // The SDL window, for tests and benchmarks that look at what was presented.
  SDL_Window* Window() const { return m_window; }

  // SDL's event filter, called as SDL reads each event: input goes straight to m_pending (false:
  // SDL drops it from its own queue); anything else stays for Handle (true).
  bool KeepInSdlQueue(const SDL_Event& event);

  friend std::unique_ptr<Backend> CreateSdl2Backend(const BackendOptions&, std::string*);

private:
  enum class Handled { Input, Wake, Other };

  // Looks at one event from SDL's queue: the sign that input is waiting, a wake, a window that
  // lost its contents (shown whole again), or input another thread pushed.
  Handled Handle(const SDL_Event& event);
  // The window surface, with m_placement brought up to its size.
  SDL_Surface* Surface();
  // Border and screen, all of the window.
  void PresentWhole();
  void PresentRects(std::span<const ScreenRect> rects, bool wholeWindow = false);

  SDL_Window* m_window;
  ScreenPlacement m_placement;
  std::uint32_t m_wakeEvent;
  // Pushed once when input reaches m_pending from SDL's filter, so a SDL_WaitEvent returns.
  std::uint32_t m_inputEvent;
  unsigned long m_uiThread;
  EventTranslator m_translator;
  // Input already taken from SDL (by WaitInput) that PollInput hands out first.
  std::deque<InputEvent> m_pending;
  // What was last presented (the caller's buffer, see Backend::Present), so a window that lost
  // its contents can be shown whole again.
  std::span<const std::uint32_t> m_screen;
  // Scaled pixels waiting for SDL_ConvertPixels when the window surface is not 32-bit RGB.
  std::vector<std::uint32_t> m_convert;
  // Set by Wake before it pushes its event, so a wake whose event PollInput swallowed still
  // makes the next WaitInput return.
  std::atomic<bool> m_wakePending{false};
  bool m_textInputStarted = false;
  bool m_inputSignalled = false;
  // False after the window changed size, until the border around the screen is painted again.
  bool m_borderPainted = false;
};

}  // namespace platform::sdl2
