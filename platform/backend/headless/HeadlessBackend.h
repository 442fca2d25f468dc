// The back end of the tests: presents into recorded frames, takes its input from a script on
// the virtual timeline, and fails a run that waits for input the script will never give.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "clock/Clock.h"

namespace platform::headless {

// The program waited for input and the script had nothing more to give.
class ScriptExhausted : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct Frame {
  std::uint64_t timeMs = 0;
  std::vector<std::uint32_t> pixels;  // kScreenWidth x kScreenHeight, 0x00RRGGBB
  std::vector<ScreenRect> changed;

  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
  }
};

class HeadlessBackend final : public Backend {
public:
  explicit HeadlessBackend(Clock& clock);

  // Script: the event becomes available once the clock reaches `atMs`. Events at the same time
  // keep the order they were scheduled in.
  void Schedule(std::uint64_t atMs, InputEvent event);
  std::size_t PendingEvents() const { return m_script.size(); }

  // Called first whenever the program waits for input; returning true means it acted (posted a
  // message, scheduled input, closed a box) and the wait is over.
  void SetIdleHandler(std::function<bool()> handler) { m_idle = std::move(handler); }
  // Describes what the program is waiting in, for the message of ScriptExhausted.
  void SetWaitDescriber(std::function<std::string()> describer) {
    m_describe = std::move(describer);
  }

  // Keep only the last `count` frames (0: keep all, the default); Presented() still counts all.
  void KeepLastFrames(std::size_t count);
  const std::deque<Frame>& Frames() const { return m_frames; }
  const Frame* LastFrame() const { return m_frames.empty() ? nullptr : &m_frames.back(); }
  // The frame on the display at `ms`: the last one presented at or before it.
  const Frame* FrameAt(std::uint64_t ms) const;
  std::size_t Presented() const { return m_presented; }

  const std::u16string& Title() const { return m_title; }
  int IconWidth() const { return m_iconWidth; }
  int IconHeight() const { return m_iconHeight; }
  const std::vector<std::uint32_t>& Icon() const { return m_icon; }
  int RaiseCount() const { return static_cast<int>(m_raiseTokens.size()); }
  // The activation token of each raise, in order (empty where none was given).
  const std::vector<std::string>& RaiseTokens() const { return m_raiseTokens; }
  int WaitCount() const { return m_waits; }

  // Backend.
  void Present(std::span<const std::uint32_t> screen, std::span<const ScreenRect> changed) override;
  std::optional<InputEvent> PollInput() override;
  void WaitInput() override;
  void Wake() override { m_woken.store(true); }
  std::u16string GetClipboardText() override { return m_clipboard; }
  void SetClipboardText(const std::u16string& text) override { m_clipboard = text; }
  void SetTitle(const std::u16string& title) override { m_title = title; }
  void SetIcon(int width, int height, std::span<const std::uint32_t> argb) override;
  void Raise(const std::string& activationToken) override {
    m_raiseTokens.push_back(activationToken);
  }

private:
  struct Scheduled {
    std::uint64_t atMs;
    InputEvent event;
  };

  Clock& m_clock;
  std::deque<Scheduled> m_script;  // sorted by time, stable
  std::function<bool()> m_idle;
  std::function<std::string()> m_describe;
  std::deque<Frame> m_frames;
  std::size_t m_keepFrames = 0;
  std::size_t m_presented = 0;
  std::atomic<bool> m_woken{false};  // Wake may come from another thread
  int m_waits = 0;
  std::u16string m_clipboard;
  std::u16string m_title;
  int m_iconWidth = 0;
  int m_iconHeight = 0;
  std::vector<std::uint32_t> m_icon;
  std::vector<std::string> m_raiseTokens;
};

// Writes `pixels` (0xAARRGGBB, top row first, width × height of them) as a PNG, RGBA when
// `alpha`, otherwise RGB; false (with nothing half-written left behind) on failure.
bool WritePngImage(const std::string& path, int width, int height,
                   std::span<const std::uint32_t> pixels, bool alpha);
// Writes a frame as an RGB PNG, as WritePngImage does.
bool WritePng(const std::string& path, const Frame& frame);

}  // namespace platform::headless
