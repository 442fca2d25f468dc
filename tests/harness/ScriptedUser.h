// The scripted user: input placed on the virtual timeline of a headless run (typing, keys, the
// stylus, the wheel, the close button), actions taken when the program waits, and reading the
// recorded screen back. Dialog-level steps (click a control by id, answer a message box) are
// built on top of this by the layers that know dialogs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "win/WinTypes.h"

namespace norvale::test {

class ScriptedUser {
public:
  // Takes over the back end's idle handler and wait describer.
  ScriptedUser(platform::headless::HeadlessBackend& backend, platform::VirtualClock& clock);
  // Gives the back end's idle handler and describer back (they point into this object).
  ~ScriptedUser();
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;

  // The time the next steps are placed at: absolute, or after the time of the last step.
  ScriptedUser& At(std::uint64_t ms);
  ScriptedUser& After(std::uint64_t ms);
  std::uint64_t Time() const { return m_time; }

  // Steps, each at the current time; steps at the same time happen in the order given.
  ScriptedUser& Type(std::u16string_view text);
  ScriptedUser& Key(unsigned vk, bool shift = false, bool ctrl = false);  // down, then up
  ScriptedUser& KeyDown(unsigned vk, bool shift = false, bool ctrl = false);
  ScriptedUser& KeyUp(unsigned vk, bool shift = false, bool ctrl = false);
  // Down, then up, at one point; with `shift`, Shift is held at the press.
  ScriptedUser& ClickAt(int x, int y, bool shift = false);
  ScriptedUser& MouseDown(int x, int y, bool shift = false);
  ScriptedUser& MouseMove(int x, int y);
  ScriptedUser& MouseUp(int x, int y);
  ScriptedUser& Wheel(int x, int y, int notches);
  ScriptedUser& Close();

  // An action tried whenever the program waits for input, before the clock moves on to the
  // next scripted event; it returns true when it did something (the wait is then over).
  // Actions are tried in the order added.
  void OnIdle(std::function<bool()> action);

  // The recorded screen: the frame shown at `ms`, one pixel (0x00RRGGBB) or a region of it.
  // Reading before the first frame fails the test and reads as black.
  const platform::headless::Frame* FrameAt(std::uint64_t ms) const;
  std::uint32_t PixelAt(std::uint64_t ms, int x, int y) const;
  std::vector<std::uint32_t> Region(std::uint64_t ms, const RECT& r) const;
  // How many pixels of the region have the colour.
  int CountColor(std::uint64_t ms, const RECT& r, std::uint32_t rgb) const;

  // Writes every recorded frame as frame-NNNN-<ms>ms.png into `dir` (made if missing);
  // returns how many were written.
  int DumpFrames(const std::string& dir) const;
  // Where a test leaves its files: $NORVALE_TEST_ARTIFACTS, else ./test-artifacts.
  static std::string ArtifactsDir();
  // For a test's TearDown: when the running test has failed, dumps its frames under
  // ArtifactsDir()/<suite>.<test> and says where in the test log.
  void DumpFramesIfFailed() const;

private:
  ScriptedUser& Add(platform::InputEvent event);
  bool RunIdleActions();

  platform::headless::HeadlessBackend& m_backend;
  platform::VirtualClock& m_clock;
  std::uint64_t m_time = 0;
  std::vector<std::function<bool()>> m_idle;
};

// The colour of a COLORREF as the recorded frames hold it (0x00RRGGBB).
constexpr std::uint32_t FramePixel(COLORREF c) {
  return (static_cast<std::uint32_t>(c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace norvale::test
