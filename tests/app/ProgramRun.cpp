// The scripted user of the whole program: steps resolved against the dialog's layout once it is
// up, scheduled as input on the virtual timeline, message boxes answered as they appear.
#include "ProgramRun.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include <gtest/gtest.h>

#include "afx/AfxApp.h"
#include "afx/AfxRun.h"
#include "afx/AfxWnd.h"
#include "dialog/Dialog.h"
#include "gdi/Gdi.h"
#include "resource.h"
#include "resource/Resource.h"
#include "shell/Shell.h"
#include "start/ProgramThread.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::test {

namespace {

// SymbolSpy is a plain window procedure and gets no object, so it finds its run here. The
// constructor sets it and the destructor clears it, which means one ProgramRun may be alive at a
// time.
ProgramRun* g_current = nullptr;

POINT Centre(const RECT& r) {
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

void PrintTo(const TextRecord& r, std::ostream* os) {
  *os << "{" << r.at << " ms, \"";
  for (char16_t c : r.text) {
    if (c >= 0x20 && c < 0x7F)
      *os << static_cast<char>(c);
    else
      *os << "\\u" << std::hex << static_cast<int>(c) << std::dec;
  }
  *os << "\"}";
}

ProgramRun::ProgramRun()
    : m_backend(std::make_unique<platform::headless::HeadlessBackend>(m_clock)),
      m_user(*m_backend, m_clock) {
  platform::window::Start(*m_backend, m_clock);
  m_user.OnIdle([this] { return OnIdle(); });
  g_current = this;
}

ProgramRun::~ProgramRun() {
  m_user.DumpFramesIfFailed();
  platform::window::Stop();
  g_current = nullptr;
}

// Stands in front of the symbol control's own procedure. Every WM_SETTEXT is noted with the
// virtual time, clearing ones included, and a null text counts as empty; the message then goes on,
// so the control behaves as before.
LRESULT ProgramRun::SymbolSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ProgramRun* run = g_current;
  if (msg == WM_SETTEXT && run != nullptr) {
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    run->m_symbolTexts.push_back(
        {run->m_clock.NowMs(), text ? std::u16string(text) : std::u16string()});
  }
  return ::CallWindowProc(run->m_symbolProc, hwnd, msg, wParam, lParam);
}

// All scripted input passes through here so that its time is noted: OnIdle compares these times
// with the next probe to decide which comes first.
ScriptedUser& ProgramRun::InputAt(std::uint64_t at) {
  m_inputTimes.insert(at);
  return m_user.At(at);
}

// Like the other input steps, this only stores an action. Nothing reaches the user's timeline
// until the first OnIdle runs the steps, so the lambda holds its arguments by value.
void ProgramRun::Type(std::uint64_t at, const std::u16string& text) {
  m_steps.push_back({at, [this, at, text] { InputAt(at).Type(text); }});
}

void ProgramRun::Key(std::uint64_t at, unsigned vk, bool shift, bool ctrl) {
  m_steps.push_back({at, [this, at, vk, shift, ctrl] { InputAt(at).Key(vk, shift, ctrl); }});
}

void ProgramRun::ClickAt(std::uint64_t at, int x, int y) {
  m_steps.push_back({at, [this, at, x, y] { InputAt(at).ClickAt(x, y); }});
}

void ProgramRun::ClickControl(std::uint64_t at, int id) {
  m_steps.push_back({at, [this, at, id] {
                       // Looked up when the step runs, not when the script is written, because the
                       // dialog does not exist before Run.
                       const POINT pt = Centre(ScreenRect(id));
                       InputAt(at).ClickAt(pt.x, pt.y);
                     }});
}

void ProgramRun::SelectRow(std::uint64_t at, int row) {
  m_steps.push_back({at, [this, at, row] {
                       HWND list = Control(IDC_LIST_WORDS);
                       const int height =
                           static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
                       // The middle of the row in client coordinates, counted from the top of an
                       // unscrolled list: with rows 14 high, row 1 gives y = 14 + 7 = 21. The list
                       // may still be empty at this point; only the row height is needed.
                       POINT pt{4, row * height + height / 2};
                       ::ClientToScreen(list, &pt);
                       InputAt(at).ClickAt(pt.x, pt.y);
                     }});
}

void ProgramRun::PressOk(std::uint64_t at) {
  m_steps.push_back({at, [this, at] {
                       const POINT pt = Centre(platform::shell::OkButtonRect());
                       InputAt(at).ClickAt(pt.x, pt.y);
                     }});
}

void ProgramRun::Close(std::uint64_t at) {
  m_steps.push_back({at, [this, at] { InputAt(at).Close(); }});
}

// The clipboard is filled by a probe, and Ctrl+V follows 1 ms later so that it finds the new text.
void ProgramRun::Paste(std::uint64_t at, const std::u16string& clipboard) {
  Probe(at, [this, clipboard] { m_backend->SetClipboardText(clipboard); });
  Key(at + 1, 'V', false, true);
}

void ProgramRun::Probe(std::uint64_t at, std::function<void()> probe) {
  m_probes.emplace_back(at, std::move(probe));
  // OnIdle takes probes from the front, so they are kept in time order; the stable sort leaves
  // probes for the same time in the order they were added.
  std::stable_sort(m_probes.begin(), m_probes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

int ProgramRun::Run() {
  // On the program's own deep-stack thread, as the real entry point runs it.
  return Finish(platform::start::RunOnProgramThread(
      [] { return platform::afx::RunApplication("/usr/local/bin/norvale"); }));
}

// Runs the program on a thread with a stack of the given size, which needs pthread attributes
// since std::thread offers no such setting.
int ProgramRun::RunOnStack(std::size_t stackBytes) {
  struct Outcome {
    int code = -1;
    std::exception_ptr error;
  } outcome;
  pthread_attr_t attr;
  EXPECT_EQ(::pthread_attr_init(&attr), 0);
  EXPECT_EQ(::pthread_attr_setstacksize(&attr, stackBytes), 0);
  pthread_t thread{};
  const auto body = [](void* arg) -> void* {
    auto* out = static_cast<Outcome*>(arg);
    try {
      out->code = platform::afx::RunApplication("/usr/local/bin/norvale");
    } catch (...) {
      // An exception leaving the thread body would end the process, so it is carried over and
      // thrown again in the caller after the join.
      out->error = std::current_exception();
    }
    return nullptr;
  };
  const bool started = ::pthread_create(&thread, &attr, body, &outcome) == 0;
  ::pthread_attr_destroy(&attr);
  EXPECT_TRUE(started);
  // The thread writes to `outcome` on this stack frame, so it must have finished before the
  // function goes on.
  if (started) ::pthread_join(thread, nullptr);
  if (outcome.error) std::rethrow_exception(outcome.error);
  return Finish(outcome.code);
}

int ProgramRun::Finish(int code) {
  // A probe that never ran looked at nothing: the program ended before its time.
  for (const auto& [at, probe] : m_probes) {
    ADD_FAILURE() << "a probe for " << at << " ms never ran: the program ended at "
                  << m_clock.NowMs() << " ms";
  }
  return code;
}

// Called when the program waits for input. True means that something was done or time was moved,
// false that there is nothing to do before the next input.
bool ProgramRun::OnIdle() {
  const std::uint64_t now = m_clock.NowMs();
  // The program waits, so all input due by now has reached it.
  m_inputTimes.erase(m_inputTimes.begin(), m_inputTimes.upper_bound(now));
  if (!m_stepsScheduled) {
    // The dialog is up and waiting: its layout is known, so the steps can become input.
    m_stepsScheduled = true;
    // Kept because the picture checks are also made after the run, when the control no longer
    // exists.
    m_pictureRect = ScreenRect(IDC_STATIC_IMAGE);
    m_symbolProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(Control(IDC_STATIC_SYMBOL), GWLP_WNDPROC,
                           reinterpret_cast<LONG_PTR>(&ProgramRun::SymbolSpy)));
    for (Step& step : m_steps) step.act();
    return true;
  }

  bool acted = false;
  for (const auto& box : platform::dialog::OpenMessageBoxes()) {
    // A box stays in the open list until its click arrives, over several idle calls perhaps;
    // remembering its handle records and answers it once.
    if (std::find(m_answered.begin(), m_answered.end(), box.hwnd) != m_answered.end()) continue;
    m_answered.push_back(box.hwnd);
    m_boxes.push_back({now, box.caption, box.text, box.type});
    RECT ok{};
    ::GetWindowRect(::GetDlgItem(box.hwnd, IDOK), &ok);
    const POINT pt = Centre(ok);
    // A box first seen at 3300 with a delay of 300 is clicked at 3600.
    InputAt(now + m_boxAnswerDelay).ClickAt(pt.x, pt.y);
    acted = true;
  }

  while (!m_probes.empty() && m_probes.front().first <= now) {
    auto probe = std::move(m_probes.front().second);
    // Taken off the list before it is called: a probe may pump messages and so come back into
    // OnIdle, where it would otherwise run again.
    m_probes.erase(m_probes.begin());
    probe();
    acted = true;
  }
  if (acted) return true;

  // Nothing to do now: let idle time pass up to the next probe when it comes before the next
  // input, so a probe looks at the program when its time comes.
  if (!m_probes.empty()) {
    // With a probe at 30 and the next input at 40 the clock moves to 30, and the next idle call
    // runs the probe. With input at 20 the function returns false, so the input goes first.
    if (m_inputTimes.empty() || m_probes.front().first <= *m_inputTimes.begin()) {
      m_clock.AdvanceTo(m_probes.front().first);
      return true;
    }
  }
  return false;
}

// Null without an application or main window, which is how tests see that the dialog has ended.
HWND ProgramRun::Dialog() {
  CWinApp* app = AfxGetApp();
  return (app && app->m_pMainWnd) ? app->m_pMainWnd->m_hWnd : nullptr;
}

HWND ProgramRun::Control(int id) {
  return ::GetDlgItem(Dialog(), id);
}

RECT ProgramRun::ScreenRect(int id) {
  RECT r{};
  ::GetWindowRect(Control(id), &r);
  return r;
}

std::u16string ProgramRun::Text(int id) {
  HWND hwnd = Control(id);
  // One more than the length, for the terminating zero that GetWindowText writes: "ab" takes a
  // buffer of 3, cut back to the 2 characters returned.
  std::u16string text(static_cast<std::size_t>(::GetWindowTextLength(hwnd)) + 1, u'\0');
  const int n = ::GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  return text;
}

std::vector<std::u16string> ProgramRun::ListRows() {
  HWND list = Control(IDC_LIST_WORDS);
  std::vector<std::u16string> rows;
  const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::u16string row(static_cast<std::size_t>(::SendMessage(list, LB_GETTEXTLEN, i, 0)) + 1,
                       u'\0');
    const auto n = ::SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()));
    // LB_GETTEXT returns the length without the terminator, or the negative LB_ERR, which becomes
    // an empty row.
    row.resize(static_cast<std::size_t>(std::max<LRESULT>(n, 0)));
    rows.push_back(row);
  }
  return rows;
}

// LB_ERR (-1) when no row is selected.
int ProgramRun::ListSelection() {
  return static_cast<int>(::SendMessage(Control(IDC_LIST_WORDS), LB_GETCURSEL, 0, 0));
}

HGDIOBJ ProgramRun::HeldPicture() {
  return reinterpret_cast<HGDIOBJ>(
      ::SendMessage(Control(IDC_STATIC_IMAGE), STM_GETIMAGE, IMAGE_BITMAP, 0));
}

platform::gdi::Surface ProgramRun::RegionAt(std::uint64_t ms, const RECT& r) const {
  platform::gdi::Surface out(r.right - r.left, r.bottom - r.top, 0);
  out.pixels = m_user.Region(ms, r);
  return out;
}

bool ProgramRun::PictureShownAt(std::uint64_t ms, int bitmapId) const {
  const platform::gdi::Surface expected = ProgramBitmap(bitmapId);
  // An empty bitmap would leave the loop below nothing to compare and count as shown.
  if (expected.width == 0) return false;
  const RECT r{m_pictureRect.left, m_pictureRect.top, m_pictureRect.left + expected.width,
               m_pictureRect.top + expected.height};
  const platform::gdi::Surface shown = RegionAt(ms, r);
  for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
    // Only the low 24 bits, the colour, are compared; the top byte may differ.
    if ((shown.pixels[i] & 0xFFFFFF) != (expected.pixels[i] & 0xFFFFFF)) return false;
  }
  return true;
}

// Judged by colour alone: the area the lamp would cover must be one single colour, whichever it
// is. An area without pixels gives false.
bool ProgramRun::NoPictureShownAt(std::uint64_t ms) const {
  const platform::gdi::Surface lamp = ProgramBitmap(IDB_LAMP_OFF);
  const RECT r{m_pictureRect.left, m_pictureRect.top, m_pictureRect.left + lamp.width,
               m_pictureRect.top + lamp.height};
  const platform::gdi::Surface shown = RegionAt(ms, r);
  if (shown.pixels.empty()) return false;
  for (std::uint32_t pixel : shown.pixels) {
    if ((pixel & 0xFFFFFF) != (shown.pixels.front() & 0xFFFFFF)) return false;
  }
  return true;
}

platform::gdi::Surface ProgramBitmap(int id) {
  return platform::resource::BitmapResourcePixels(platform::resource::ProgramInstance(),
                                                  static_cast<WORD>(id));
}

}  // namespace norvale::test
