// The real desktop window: the device screen scaled by a whole factor, presented through SDL's
// window surface (no OpenGL), with the mouse as the stylus, the keyboard, the clipboard.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "backend/sdl2/EventTranslator.h"

// SDL's own types, declared rather than included so the program that makes a back end needs
// nothing of SDL's headers.
struct SDL_Window;

namespace platform::sdl2 {

// Opens the window, titled `title`, and returns it shown; SDL is initialised here and shut down
// when the back end is destroyed, so only one exists at a time. Without a display (SDL's video
// cannot start, e.g. no DISPLAY) it returns null and puts a one-line reason in `error`.
std::unique_ptr<Backend> CreateSdl2Backend(const std::u16string& title, std::string* error);

class Sdl2Backend final : public Backend {
  struct Token {
    explicit Token() = default;
  };

public:
  // Made only by CreateSdl2Backend, which has started SDL and created `window`.
  Sdl2Backend(Token, SDL_Window* window, int scale, std::uint32_t wakeEvent);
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
  void Raise() override;

  // The whole factor between screen and window pixels.
  int Scale() const { return m_scale; }
  // The SDL window, for tests and benchmarks that look at what was presented.
  SDL_Window* Window() const { return m_window; }

  friend std::unique_ptr<Backend> CreateSdl2Backend(const std::u16string&, std::string*);

private:
  enum class Handled { Input, Wake, Other };

  // Looks at one event from SDL's queue: input goes to m_pending, a lost window surface is
  // re-presented.
  Handled Handle(const SDL_Event& event);
  void PresentRects(std::span<const ScreenRect> rects);

  SDL_Window* m_window;
  int m_scale;
  std::uint32_t m_wakeEvent;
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
};

}  // namespace platform::sdl2
