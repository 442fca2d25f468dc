// A back end for benchmarks on the real clock: input comes from a script by real time, every
// present is timestamped with CLOCK_MONOTONIC, and presents may be passed on to a real display.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/Backend.h"

namespace norvale::bench {

// Nanoseconds on CLOCK_MONOTONIC, the clock RealClock sleeps on.
std::int64_t MonotonicNs();

// The program waited for input and the script had nothing more to give.
class ScriptEnded : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class RealTimeBackend final : public platform::Backend {
public:
  // Called when the program waits for input and no scheduled event is left: it may schedule
  // more (the program's layout is known by then), and returns false when the script is over.
  using Step = std::function<bool(RealTimeBackend&)>;
  using PresentObserver =
      std::function<void(std::int64_t presentedNs, std::span<const std::uint32_t> screen)>;
  using LoopObserver = std::function<void(std::int64_t ns)>;

  // `display`, when given, is shown every frame too (a real window); input still comes from
  // the script alone.
  explicit RealTimeBackend(std::unique_ptr<platform::Backend> display = nullptr);

  // The event is handed out once CLOCK_MONOTONIC reaches `atNs`; equal times keep their order.
  void Schedule(std::int64_t atNs, platform::InputEvent event);
  void AddStep(Step step) { m_steps.push_back(std::move(step)); }

  // Called after each present, once the frame is on the display, with the time it got there.
  void SetPresentObserver(PresentObserver observer) { m_onPresent = std::move(observer); }
  // Called whenever the program asks for input (it is back in a message loop).
  void SetLoopObserver(LoopObserver observer) { m_onLoop = std::move(observer); }

  std::size_t Presented() const { return m_presented; }

  // Backend.
  void Present(std::span<const std::uint32_t> screen,
               std::span<const platform::ScreenRect> changed) override;
  std::optional<platform::InputEvent> PollInput() override;
  void WaitInput() override;
  void Wake() override;
  std::u16string GetClipboardText() override { return m_clipboard; }
  void SetClipboardText(const std::u16string& text) override { m_clipboard = text; }
  void SetTitle(const std::u16string& title) override;
  void SetIcon(int width, int height, std::span<const std::uint32_t> argb) override;
  void Raise(const std::string& /*activationToken*/) override {}

private:
  struct Scheduled {
    std::int64_t atNs;
    platform::InputEvent event;
  };

  void NoteLoop();

  std::unique_ptr<platform::Backend> m_display;
  std::deque<Scheduled> m_script;  // sorted by time, stable
  std::deque<Step> m_steps;
  PresentObserver m_onPresent;
  LoopObserver m_onLoop;
  std::size_t m_presented = 0;
  std::u16string m_clipboard;
  // Wake may come from another thread: the flag and the wait share this lock.
  std::mutex m_lock;
  std::condition_variable m_wakeup;
  bool m_woken = false;
};

}  // namespace norvale::bench
