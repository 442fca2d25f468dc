// The soak's watcher: the program's invariants, checked at every idle moment it is given (from
// probes) and after every handler of the dialog, through a window procedure put in front of the
// dialog's own and one in front of the picture control's.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "SoakScript.h"
#include "gdi/Surface.h"
#include "win/WinTypes.h"

namespace norvale::test {

class SoakWatch {
public:
  // `answerDelay`: how long the run waits before it answers a box.
  SoakWatch(ProgramRun& run, StepLog& log, std::uint64_t answerDelay);
  ~SoakWatch();
  SoakWatch(const SoakWatch&) = delete;
  SoakWatch& operator=(const SoakWatch&) = delete;

  // An idle moment: hooks the dialog on the first one, then checks what holds while it waits.
  void AtIdle();
  // No box open, no handler running: an ending input given now ends the program.
  bool AtRest() const;
  // A box has stayed open far longer than any answer delay: the user's answer did not reach it.
  bool Stuck() const { return m_stuck; }
  // Once Run() is over: the program ended as it should have, and left no box behind.
  void AfterRun(int exitCode, bool exhausted, const Ending& ending);

  // The picture the control still showed when it was destroyed (the program hands the last
  // one to the control and nobody releases it).
  HGDIOBJ PictureLeft() const { return m_pictureLeft; }
  int Failures() const { return m_failures; }
  // What the run went through, for its summary line.
  std::string Summary() const;

private:
  // What a press must lead to, worked out before the handler runs.
  struct Expectation {
    bool playback = false;              // a Morse or Sign action starts
    std::vector<std::uint32_t> sleeps;  // ... and sleeps exactly these
    std::u16string boxText;             // a box whose text holds this opens (when not empty)
    UINT boxIcon = 0;
  };

  static LRESULT DialogSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT ImageSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Hook();
  LRESULT RunHandler(HWND hwnd, WPARAM wParam, LPARAM lParam);
  Expectation Expect(WORD id) const;
  void AfterHandler(WORD id, const Expectation& e, std::size_t sleepsBefore,
                    std::size_t boxesBefore);

  void NoteBoxes();
  void CheckBoxesAnswered();
  void AnswerAgain();
  void CheckList(const std::string& when);
  void CheckText();
  void CheckPicture(const std::string& when, bool onScreen);
  void CheckSymbolAtRest();
  void CheckObjectsAtRest();
  // Reports a broken invariant with the steps that led to `near` (by default, now).
  void Fail(const std::string& kind, const std::string& what, std::uint64_t near = UINT64_MAX);

  ProgramRun& m_run;
  StepLog& m_log;
  std::uint64_t m_answerDelay;
  platform::gdi::Surface m_lampOff;
  HWND m_dialog = nullptr;
  // The program's busy flag as its behaviour shows it: set while a Morse or Sign press that
  // starts a playback is running.
  bool m_busy = false;
  int m_handlers = 0;  // handlers of the dialog on the stack
  // Every picture the control has been given (and the template's), while still alive.
  std::vector<HGDIOBJ> m_pictures;
  HGDIOBJ m_pictureLeft = nullptr;
  std::uint64_t m_goneAt = 0;
  bool m_gone = false;
  // What the list was last checked against in full.
  int m_checkedRows = -1;
  std::u16string m_checkedText;
  std::optional<int> m_restObjects;
  std::optional<int> m_restDcs;
  // Every box seen open (as the dialog hears of it or at an idle moment), with when it was
  // first seen; a box the user closes before the program idles is seen only this way.
  struct SeenBox {
    HWND hwnd;
    std::u16string caption;
    std::u16string text;
    UINT type;
    std::uint64_t since;
    std::uint64_t answerAt;  // when it is answered again if still open
  };
  std::vector<SeenBox> m_boxes;
  bool m_stuck = false;
  std::map<std::string, int> m_failuresByKind;
  int m_failures = 0;
  std::uint64_t m_idles = 0;
  std::uint64_t m_handlerCalls = 0;
  std::uint64_t m_playbacks = 0;
};

}  // namespace norvale::test
