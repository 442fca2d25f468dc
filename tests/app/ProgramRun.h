// Runs the whole program on the headless screen and the virtual clock, the way a person would
// use it: steps placed on the virtual timeline (type, click a control, select a row, press ok,
// close), message boxes recorded and answered when they appear, and what the user could see
// (frames, pictures, texts) kept for the test to read afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ScriptedUser.h"
#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "gdi/Surface.h"
#include "win/WinTypes.h"

namespace norvale::test {

struct TextRecord {
  std::uint64_t at = 0;
  std::u16string text;
  friend bool operator==(const TextRecord&, const TextRecord&) = default;
};
void PrintTo(const TextRecord& r, std::ostream* os);

struct BoxRecord {
  std::uint64_t openedAt = 0;
  std::u16string caption;
  std::u16string text;
  UINT type = 0;
};

class ProgramRun {
public:
  ProgramRun();
  // When the running test has failed, writes the frames kept by the back end as PNG files under
  // $NORVALE_TEST_ARTIFACTS/<suite>.<test>/ and says where.
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Steps, each at an absolute virtual time (ms). Input reaches the program as real input
  // would: during a Sleep it waits in the queue until the next pump.
  void Type(std::uint64_t at, const std::u16string& text);
  void Key(std::uint64_t at, unsigned vk, bool shift = false, bool ctrl = false);
  void ClickControl(std::uint64_t at, int id);
  void ClickAt(std::uint64_t at, int x, int y);
  // Clicks row `row` of the list (which must be scrolled so that it shows).
  void SelectRow(std::uint64_t at, int row);
  void PressOk(std::uint64_t at);  // the round ok in the navigation bar
  void Close(std::uint64_t at);    // the desktop window's close button
  void Paste(std::uint64_t at, const std::u16string& clipboard);  // Ctrl+V with this clipboard
  // Code run on the UI thread at the first moment at or after `at` when the program waits for
  // input (used to look at the program's state between steps).
  void Probe(std::uint64_t at, std::function<void()> probe);

  // How long after a message box appears it is answered (its OK clicked); by default at once.
  void SetBoxAnswerDelay(std::uint64_t ms) { m_boxAnswerDelay = ms; }

  // Runs the program's start-up to its end. Returns the exit code; throws the back end's
  // ScriptExhausted when the program waits for input the script does not give.
  int Run();
  // The same on a thread with a stack of `stackBytes` instead of the program's deep one, as the
  // program runs when no room is left for that.
  int RunOnStack(std::size_t stackBytes);

  // What happened.
  const std::vector<BoxRecord>& Boxes() const { return m_boxes; }
  // Every text the symbol control was given, with its time.
  const std::vector<TextRecord>& SymbolTexts() const { return m_symbolTexts; }
  platform::VirtualClock& Clock() { return m_clock; }
  const platform::VirtualClock& Clock() const { return m_clock; }
  platform::headless::HeadlessBackend& Backend() { return *m_backend; }
  // The scripted user itself, for input placed from a probe while the program runs. Unlike the
  // steps above, such input is not waited for: a probe due before it still runs first.
  ScriptedUser& User() { return m_user; }

  // Looks at the running program (from probes): the main dialog, a control, its screen rect.
  static HWND Dialog();
  static HWND Control(int id);
  static RECT ScreenRect(int id);
  static std::u16string Text(int id);
  static std::vector<std::u16string> ListRows();
  static int ListSelection();
  // The picture the picture control holds (STM_GETIMAGE).
  static HGDIOBJ HeldPicture();

  // The pixels of a screen region in the frame shown at `ms`.
  platform::gdi::Surface RegionAt(std::uint64_t ms, const RECT& screenRect) const;
  // True when the region of the picture control in the frame shown at `ms` has the pixels of
  // bitmap resource `bitmapId`.
  bool PictureShownAt(std::uint64_t ms, int bitmapId) const;
  // True when, in the frame shown at `ms`, the area the lamp covers in the picture control is
  // one plain colour: the control shows no picture.
  bool NoPictureShownAt(std::uint64_t ms) const;

private:
  struct Step {
    std::uint64_t at;
    std::function<void()> act;  // schedules input (once the dialog's layout is known)
  };

  bool OnIdle();
  int Finish(int code);  // reports probes that never ran
  static LRESULT SymbolSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The scripted user, placed at `at`; the time is kept so that probes know the next input.
  ScriptedUser& InputAt(std::uint64_t at);

  platform::VirtualClock m_clock;
  std::unique_ptr<platform::headless::HeadlessBackend> m_backend;
  ScriptedUser m_user;
  std::vector<Step> m_steps;
  std::multiset<std::uint64_t> m_inputTimes;  // times of the input not yet delivered
  std::vector<std::pair<std::uint64_t, std::function<void()>>> m_probes;
  std::vector<BoxRecord> m_boxes;
  std::vector<TextRecord> m_symbolTexts;
  WNDPROC m_symbolProc = nullptr;
  std::vector<HWND> m_answered;
  std::uint64_t m_boxAnswerDelay = 0;
  bool m_stepsScheduled = false;
  RECT m_pictureRect{};
};

// The pixels of a bitmap resource of the program, decoded.
platform::gdi::Surface ProgramBitmap(int id);

}  // namespace norvale::test
