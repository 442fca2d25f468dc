// The real-time scripted back end: events released by CLOCK_MONOTONIC, waits that really block
// until the next event (or a wake), and presents timestamped once they are done.
#include "lamp/RealTimeBackend.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace norvale::bench {

std::int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

RealTimeBackend::RealTimeBackend(std::unique_ptr<platform::Backend> display)
    : m_display(std::move(display)) {}

void RealTimeBackend::Schedule(std::int64_t atNs, platform::InputEvent event) {
  const auto at = std::upper_bound(m_script.begin(), m_script.end(), atNs,
                                   [](std::int64_t t, const Scheduled& s) { return t < s.atNs; });
  m_script.insert(at, Scheduled{atNs, std::move(event)});
}

void RealTimeBackend::Present(std::span<const std::uint32_t> screen,
                              std::span<const platform::ScreenRect> changed) {
  if (m_display) m_display->Present(screen, changed);
  // The frame counts as shown once the display has it: the time is taken after the hand-over.
  const std::int64_t now = MonotonicNs();
  ++m_presented;
  if (m_onPresent) m_onPresent(now, screen);
}

void RealTimeBackend::NoteLoop() {
  if (m_onLoop) m_onLoop(MonotonicNs());
  // A real window has its own events (exposure, focus); it handles them while it polls. What
  // the person at it types is not the script's, so it is dropped.
  if (m_display) {
    while (m_display->PollInput()) {
    }
  }
}

std::optional<platform::InputEvent> RealTimeBackend::PollInput() {
  NoteLoop();
  if (m_script.empty() || m_script.front().atNs > MonotonicNs()) return std::nullopt;
  platform::InputEvent event = std::move(m_script.front().event);
  m_script.pop_front();
  return event;
}

void RealTimeBackend::WaitInput() {
  NoteLoop();
  std::unique_lock lock(m_lock);
  if (m_woken) {
    m_woken = false;
    return;
  }
  // Nothing scheduled: the next step of the script decides what comes, by real time.
  while (m_script.empty()) {
    if (m_steps.empty()) {
      throw ScriptEnded("the program waits for input, but the script has no more");
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    lock.unlock();
    const bool more = step(*this);
    lock.lock();
    if (!more) throw ScriptEnded("the script ended while the program still runs");
  }
  const auto deadline =
      std::chrono::steady_clock::time_point(std::chrono::nanoseconds(m_script.front().atNs));
  m_wakeup.wait_until(lock, deadline, [this] { return m_woken; });
  m_woken = false;
}

void RealTimeBackend::Wake() {
  {
    std::lock_guard lock(m_lock);
    m_woken = true;
  }
  m_wakeup.notify_one();
}

void RealTimeBackend::SetTitle(const std::u16string& title) {
  if (m_display) m_display->SetTitle(title);
}

void RealTimeBackend::SetIcon(int width, int height, std::span<const std::uint32_t> argb) {
  if (m_display) m_display->SetIcon(width, height, argb);
}

}  // namespace norvale::bench
