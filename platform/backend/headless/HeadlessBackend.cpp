// The headless back end: the script of input on the virtual timeline, the recorded frames, and
// the failure of a run whose script is exhausted while the program waits.
#include "backend/headless/HeadlessBackend.h"

#include <algorithm>

namespace platform::headless {

HeadlessBackend::HeadlessBackend(Clock& clock) : m_clock(clock) {}

void HeadlessBackend::Schedule(std::uint64_t atMs, InputEvent event) {
  // After every event at the same time or earlier: stable for equal times.
  const auto at = std::upper_bound(m_script.begin(), m_script.end(), atMs,
                                   [](std::uint64_t t, const Scheduled& s) { return t < s.atMs; });
  // With events at 10, 20 and 30, a new one for 20 goes in just before 30. PollInput and WaitInput
  // look only at the front, so they depend on this order.
  m_script.insert(at, Scheduled{atMs, std::move(event)});
}

std::optional<InputEvent> HeadlessBackend::PollInput() {
  // An event due exactly now is handed out. Polling never moves the clock, so a later event stays
  // hidden until WaitInput or other code advances it.
  if (m_script.empty() || m_script.front().atMs > m_clock.NowMs()) return std::nullopt;
  InputEvent event = std::move(m_script.front().event);
  m_script.pop_front();
  return event;
}

void HeadlessBackend::WaitInput() {
  ++m_waits;
  if (m_woken.exchange(false)) return;
  if (m_idle && m_idle()) return;
  if (!m_script.empty()) {
    m_clock.AdvanceTo(m_script.front().atMs);
    return;
  }
  std::string what = m_describe ? m_describe() : std::string("the message loop");
  throw ScriptExhausted("the program waits for input in " + what + " at virtual time " +
                        std::to_string(m_clock.NowMs()) + " ms, but the script has no more; " +
                        std::to_string(m_presented) + " frames were presented");
}

void HeadlessBackend::KeepLastFrames(std::size_t count) {
  m_keepFrames = count;
  while (m_keepFrames != 0 && m_frames.size() > m_keepFrames) m_frames.pop_front();
}

// Stops at the first later frame, which relies on frames being stored in time order. With frames
// at 0, 100 and 100, asking for 50 gives the first and 100 the last. Null means no kept frame is
// that early; trimming old frames invalidates pointers to them.
const Frame* HeadlessBackend::FrameAt(std::uint64_t ms) const {
  const Frame* found = nullptr;
  for (const Frame& f : m_frames) {
    if (f.timeMs > ms) break;
    found = &f;
  }
  return found;
}

void HeadlessBackend::Present(std::span<const std::uint32_t> screen,
                              std::span<const ScreenRect> changed) {
  ++m_presented;
  Frame frame;
  frame.timeMs = m_clock.NowMs();
  // The caller may change `screen` by its next Present, so the recorded frame needs its own copy.
  frame.pixels.assign(screen.begin(), screen.end());
  frame.changed.assign(changed.begin(), changed.end());
  m_frames.push_back(std::move(frame));
  if (m_keepFrames != 0 && m_frames.size() > m_keepFrames) m_frames.pop_front();
}

void HeadlessBackend::SetIcon(int width, int height, std::span<const std::uint32_t> argb) {
  // As a display would: sizes the pixels do not add up to are ignored.
  if (width <= 0 || height <= 0 ||
      argb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  m_iconWidth = width;
  m_iconHeight = height;
  m_icon.assign(argb.begin(), argb.begin() + static_cast<std::ptrdiff_t>(width) * height);
}

}  // namespace platform::headless
