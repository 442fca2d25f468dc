// The invariants the soak holds the program to, and the hooks that let it look after every
// handler: list and text in step, the unlit lamp (one live picture) outside a playback, the
// rhythm of every playback, the boxes of the presses that show one, no growth of drawing objects.
#include "SoakWatch.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <sstream>

#include <gtest/gtest.h>

#include "SpellerDlg.h"
#include "dialog/Dialog.h"
#include "gdi/GdiInternal.h"
#include "resource.h"
#include "shell/Shell.h"
#include "window/Window.h"

namespace norvale::test {

namespace {

// A window procedure is a plain function: the watch of the running program, and the
// procedures it stands in front of (kept apart, as the windows may outlive the watch).
SoakWatch* g_watch = nullptr;
WNDPROC g_dialogProc = nullptr;
WNDPROC g_imageProc = nullptr;

constexpr std::u16string_view kNoRow = u"Must select one row";
constexpr std::u16string_view kNoticeEnd = u"press Sign to observe sign language";

// The dialog's own message map, read as the framework reads it, and its handlers' names: the
// notifications the watch steps in front of are exactly those the program's map routes.
struct DialogMap : CSpellerDlg {
  static const AFX_MSGMAP_ENTRY* Entries() { return GetThisMessageMap()->lpEntries; }
  static const AFX_MSGMAP_ENTRY* Find(WPARAM wParam) {
    for (const AFX_MSGMAP_ENTRY* e = Entries(); e->nMessage != 0; ++e) {
      if (e->nMessage == WM_COMMAND && e->nID == LOWORD(wParam) && e->nCode == HIWORD(wParam))
        return e;
    }
    return nullptr;
  }
  static std::string NameOf(AFX_PMSG handler) {
    const std::pair<AFX_PMSG, const char*> names[] = {
        {static_cast<AFX_PMSG>(&DialogMap::OnPhonetic), "OnPhonetic"},
        {static_cast<AFX_PMSG>(&DialogMap::OnMorse), "OnMorse"},
        {static_cast<AFX_PMSG>(&DialogMap::OnAbout), "OnAbout"},
        {static_cast<AFX_PMSG>(&DialogMap::OnSign), "OnSign"},
        {static_cast<AFX_PMSG>(&DialogMap::OnSelchangeWords), "OnSelchangeWords"},
        {static_cast<AFX_PMSG>(&DialogMap::OnChangeText), "OnChangeText"},
    };
    for (const auto& [pfn, name] : names) {
      if (pfn == handler) return name;
    }
    return "a handler of the dialog";
  }
};

bool IsHandled(WPARAM wParam) {
  return DialogMap::Find(wParam) != nullptr;
}

// The name of the handler the map gives control `id`.
std::string NameOf(WORD id) {
  for (const AFX_MSGMAP_ENTRY* e = DialogMap::Entries(); e->nMessage != 0; ++e) {
    if (e->nMessage == WM_COMMAND && e->nID == id) return DialogMap::NameOf(e->pfn);
  }
  return "no handler";
}

std::u16string Str(const CString& s) {
  return std::u16string(s.View());
}

std::string Printable(const std::u16string& text, std::size_t max = 40) {
  std::ostringstream out;
  out << '"';
  for (std::size_t i = 0; i < std::min(text.size(), max); ++i) {
    const char16_t c = text[i];
    if (c >= 0x20 && c < 0x7F)
      out << static_cast<char>(c);
    else
      out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
  }
  out << (text.size() > max ? "...\"" : "\"") << " (" << text.size() << " units)";
  return out.str();
}

// The sleeps of a Morse pattern: lit for a dot or a dash, then 300 dark after every character.
std::vector<std::uint32_t> MorseSleeps(char16_t ch) {
  std::vector<std::uint32_t> sleeps;
  for (char16_t c : Str(CSpellerDlg::MorseFor(ch))) {
    if (c == u'.') sleeps.push_back(100);
    if (c == u'-') sleeps.push_back(300);
    sleeps.push_back(300);
  }
  return sleeps;
}

std::vector<std::uint32_t> SignSleeps(const std::u16string& text) {
  std::vector<std::uint32_t> sleeps;
  for (char16_t c : text) {
    if (CSpellerDlg::SignBitmapFor(c) != 0) sleeps.push_back(600);
  }
  return sleeps;
}

std::string Durations(const std::vector<std::uint32_t>& d) {
  std::ostringstream out;
  for (std::size_t i = 0; i < std::min<std::size_t>(d.size(), 24); ++i)
    out << (i ? " " : "") << d[i];
  if (d.size() > 24) out << " ... (" << d.size() << " sleeps)";
  return out.str();
}

bool SamePixels(const platform::gdi::Surface& a, const platform::gdi::Surface& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
    return false;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if ((a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF)) return false;
  }
  return true;
}

std::u16string RowText(HWND list, int row) {
  const LRESULT length = ::SendMessage(list, LB_GETTEXTLEN, row, 0);
  std::u16string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
  const LRESULT n = ::SendMessage(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(n, 0)));
  return text;
}

// A window as a message can name it: its class and control id.
std::string WindowName(HWND hwnd) {
  if (hwnd == nullptr) return "nothing";
  WCHAR name[32] = {};
  ::GetClassName(hwnd, name, 32);
  std::string out;
  for (const WCHAR* c = name; *c != 0; ++c) out += static_cast<char>(*c < 0x80 ? *c : '?');
  return out + " " + std::to_string(::GetDlgCtrlID(hwnd)) +
         (::IsWindowEnabled(::GetTopLevel(hwnd)) ? "" : " in a disabled window");
}

}  // namespace

SoakWatch::SoakWatch(ProgramRun& run, StepLog& log, std::uint64_t answerDelay)
    : m_run(run),
      m_log(log),
      m_answerDelay(answerDelay),
      m_lampOff(test::ProgramBitmap(IDB_LAMP_OFF)) {
  g_watch = this;
}

SoakWatch::~SoakWatch() {
  g_watch = nullptr;
}

void SoakWatch::Fail(const std::string& kind, const std::string& what, std::uint64_t near) {
  ++m_failures;
  // The first few of a kind say all there is; a broken invariant tends to stay broken.
  if (++m_failuresByKind[kind] > 3) return;
  const std::uint64_t now = m_run.Clock().NowMs();
  if (near == UINT64_MAX) near = now;
  ADD_FAILURE() << "at " << now << " ms: " << what << "\nthe steps before " << near << " ms:\n"
                << m_log.Around(near > 20000 ? near - 20000 : 0, near, 25);
}

void SoakWatch::Hook() {
  m_dialog = ProgramRun::Dialog();
  HWND image = ProgramRun::Control(IDC_STATIC_IMAGE);
  g_dialogProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(m_dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogSpy)));
  g_imageProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(image, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ImageSpy)));
  if (HGDIOBJ shown = ProgramRun::HeldPicture())
    m_pictures.push_back(shown);  // the template's own lamp
}

LRESULT SoakWatch::DialogSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SoakWatch* watch = g_watch;
  if (watch != nullptr && hwnd == watch->m_dialog) {
    watch->NoteBoxes();
    if (msg == WM_COMMAND && IsHandled(wParam)) return watch->RunHandler(hwnd, wParam, lParam);
    if (msg == WM_DESTROY) {
      watch->m_gone = true;
      watch->m_goneAt = watch->m_run.Clock().NowMs();
      if (watch->m_handlers != 0)
        watch->Fail("end", "the dialog is destroyed while one of its handlers still runs");
    }
  }
  return ::CallWindowProc(g_dialogProc, hwnd, msg, wParam, lParam);
}

LRESULT SoakWatch::ImageSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SoakWatch* watch = g_watch;
  if (watch != nullptr) {
    if (msg == STM_SETIMAGE && lParam != 0) {
      auto& pictures = watch->m_pictures;
      const auto given = reinterpret_cast<HGDIOBJ>(lParam);
      if (std::find(pictures.begin(), pictures.end(), given) == pictures.end())
        pictures.push_back(given);
    }
    if (msg == WM_DESTROY) {
      // The last look at the picture: a playback that a close request followed has no idle
      // moment after it.
      if (watch->m_handlers == 0 && !watch->m_busy)
        watch->CheckPicture("as the dialog closes", false);
      watch->m_pictureLeft = reinterpret_cast<HGDIOBJ>(
          ::CallWindowProc(g_imageProc, hwnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
    }
  }
  return ::CallWindowProc(g_imageProc, hwnd, msg, wParam, lParam);
}

SoakWatch::Expectation SoakWatch::Expect(WORD id) const {
  Expectation e;
  if (id == IDC_BTN_MORSE) {
    // The selection is looked at before the busy flag: without a row the box comes even
    // during a playback.
    const int row = ProgramRun::ListSelection();
    if (row == LB_ERR) {
      e.boxText = kNoRow;
      e.boxIcon = MB_ICONHAND;
    } else if (!m_busy) {
      e.playback = true;
      const std::u16string text = ProgramRun::Text(IDC_EDIT_TEXT);
      if (row >= 0 && static_cast<std::size_t>(row) < text.size())
        e.sleeps = MorseSleeps(text[static_cast<std::size_t>(row)]);
    }
  } else if (id == IDC_BTN_SIGN && !m_busy) {
    e.playback = true;
    e.sleeps = SignSleeps(ProgramRun::Text(IDC_EDIT_TEXT));
  } else if (id == IDC_BTN_ABOUT) {
    e.boxText = kNoticeEnd;
    e.boxIcon = MB_ICONINFORMATION;
  }
  return e;
}

LRESULT SoakWatch::RunHandler(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  const Expectation e = Expect(id);
  const std::size_t sleeps = m_run.Clock().Sleeps().size();
  // A box opened over another box (a handler running inside a box's loop) is owned by that box,
  // and the dialog hears nothing of it: only boxes over the dialog itself are looked for.
  const std::size_t boxes =
      platform::dialog::OpenMessageBoxes().empty() ? m_boxes.size() : SIZE_MAX;
  const bool busy = m_busy;
  if (e.playback) m_busy = true;
  ++m_handlers;
  ++m_handlerCalls;
  if (e.playback) ++m_playbacks;
  LRESULT result = 0;
  try {
    result = ::CallWindowProc(g_dialogProc, hwnd, WM_COMMAND, wParam, lParam);
  } catch (...) {
    --m_handlers;
    m_busy = busy;
    throw;
  }
  --m_handlers;
  m_busy = busy;
  AfterHandler(id, e, sleeps, boxes);
  return result;
}

void SoakWatch::AfterHandler(WORD id, const Expectation& e, std::size_t sleepsBefore,
                             std::size_t boxesBefore) {
  const std::string when = "after " + NameOf(id) + " returned";
  CheckList(when);
  if (e.playback) {
    const auto& all = m_run.Clock().Sleeps();
    std::vector<std::uint32_t> slept;
    for (std::size_t i = sleepsBefore; i < all.size(); ++i) slept.push_back(all[i].duration);
    if (slept != e.sleeps) {
      Fail("rhythm", when + ": the playback slept [" + Durations(slept) +
                         "] where it should have slept [" + Durations(e.sleeps) + "]");
    }
    if (id == IDC_BTN_SIGN && !ProgramRun::Text(IDC_STATIC_SYMBOL).empty()) {
      Fail("symbol", when + ": the symbol text is " +
                         Printable(ProgramRun::Text(IDC_STATIC_SYMBOL)) +
                         " after a slideshow, not empty");
    }
  } else if (id == IDC_BTN_MORSE || id == IDC_BTN_SIGN) {
    // A press that found a playback running returns at once.
    if (m_run.Clock().Sleeps().size() != sleepsBefore)
      Fail("busy", when + ": a press during a playback slept");
  }
  if (!e.boxText.empty() && boxesBefore != SIZE_MAX) {
    // A box is captioned with the application's name (the desktop window carries the dialog's).
    const CWinApp* app = AfxGetApp();
    const std::u16string appName = app && app->m_pszAppName ? app->m_pszAppName : u"";
    bool shown = false;
    for (std::size_t i = boxesBefore; i < m_boxes.size(); ++i) {
      const SeenBox& b = m_boxes[i];
      shown = shown || (b.text.find(e.boxText) != std::u16string::npos &&
                        (b.type & MB_ICONMASK) == e.boxIcon && (b.type & MB_TYPEMASK) == MB_OK &&
                        b.caption == appName);
    }
    if (!shown)
      Fail("box", when + ": the box " + Printable(std::u16string(e.boxText)) + " was not shown");
  }
  if (!m_busy) CheckPicture(when, false);
}

void SoakWatch::NoteBoxes() {
  for (const auto& box : platform::dialog::OpenMessageBoxes()) {
    const bool known = std::any_of(m_boxes.begin(), m_boxes.end(),
                                   [&](const SeenBox& b) { return b.hwnd == box.hwnd; });
    if (!known) {
      const std::uint64_t now = m_run.Clock().NowMs();
      m_boxes.push_back(
          {box.hwnd, box.caption, box.text, box.type, now, now + m_answerDelay + 1000});
    }
  }
}

void SoakWatch::AnswerAgain() {
  // The user's answer is given once; a box still there a second later (another box covered it,
  // or the input panel lies over its OK) is answered again, as a person would: lower the panel
  // if it is in the way, then tap OK.
  const auto open = platform::dialog::OpenMessageBoxes();
  if (open.empty()) return;
  const HWND top = open.back().hwnd;  // the innermost: the only one that takes input
  const auto seen =
      std::find_if(m_boxes.begin(), m_boxes.end(), [&](const SeenBox& b) { return b.hwnd == top; });
  const std::uint64_t now = m_run.Clock().NowMs();
  if (seen == m_boxes.end() || now < seen->answerAt) return;
  seen->answerAt = now + 1000;
  RECT ok{};
  HWND button = ::GetDlgItem(top, IDOK);
  ::GetWindowRect(button, &ok);
  const POINT centre{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
  HWND hit = ::WindowFromPoint(centre);
  std::uint64_t at = now + 1;
  auto tap = [&](POINT pt) { m_run.User().At(at).ClickAt(pt.x, pt.y); };
  if (hit != button && SHSipIsUp() && hit != nullptr &&
      ::GetTopLevel(hit) == platform::shell::InputPanel()) {
    const RECT sip = platform::shell::InputPanelButtonRect(platform::shell::MenuBarOf(m_dialog));
    tap(POINT{(sip.left + sip.right) / 2, (sip.top + sip.bottom) / 2});
    m_log.Add(at++, "answer again: lower the input panel, it covers the box's OK");
  }
  tap(centre);
  m_log.Add(at, "answer again: tap the box's OK");
}

void SoakWatch::CheckBoxesAnswered() {
  // The longest answer delay is a few seconds, and a box holds everything behind it: one that
  // stays a minute has lost the user's answer.
  const std::uint64_t now = m_run.Clock().NowMs();
  for (const auto& box : platform::dialog::OpenMessageBoxes()) {
    for (const SeenBox& b : m_boxes) {
      if (b.hwnd != box.hwnd || now - b.since < 60000 || m_stuck) continue;
      m_stuck = true;
      RECT ok{};
      ::GetWindowRect(::GetDlgItem(box.hwnd, IDOK), &ok);
      HWND hit = ::WindowFromPoint(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
      Fail("stuck",
           "the box " + Printable(b.text) + " has been open since " + std::to_string(b.since) +
               " ms: taps on its OK do not close it (the tap lands on " + WindowName(hit) +
               ", the mouse capture is held by " + WindowName(::GetCapture()) + ")",
           b.since);
    }
  }
}

void SoakWatch::AtIdle() {
  ++m_idles;
  if (m_dialog == nullptr) Hook();
  NoteBoxes();
  CheckBoxesAnswered();
  AnswerAgain();
  const bool boxes = !platform::dialog::OpenMessageBoxes().empty();
  if (!boxes && (m_busy || m_handlers != 0)) {
    Fail("rest", "the program waits in its main loop with a handler still counted as running");
  }
  CheckList("at an idle moment");
  CheckText();
  if (!m_busy) {
    CheckPicture("at an idle moment", !boxes);
  } else if (!platform::gdi::IsLiveObject(ProgramRun::HeldPicture())) {
    // A box opened inside a playback's pump: the lamp or sign it shows must still be alive.
    Fail("picture", "during a playback the picture control shows a released picture or none");
  }
  if (!boxes) {
    CheckSymbolAtRest();
    CheckObjectsAtRest();
  }
}

bool SoakWatch::AtRest() const {
  return m_handlers == 0 && !m_busy && platform::dialog::OpenMessageBoxes().empty();
}

void SoakWatch::CheckList(const std::string& when) {
  HWND list = ProgramRun::Control(IDC_LIST_WORDS);
  const int rows = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
  if (rows == 0) return;  // an empty list is always right
  const std::u16string text = ProgramRun::Text(IDC_EDIT_TEXT);
  if (static_cast<std::size_t>(rows) != text.size()) {
    Fail("list",
         when + ": the list has " + std::to_string(rows) + " rows for the text " + Printable(text));
    return;
  }
  // Reading every row of a long list at every look would dominate the run: in full once for
  // each text and row count, then its ends and one row that moves along.
  const bool full = rows != m_checkedRows || text != m_checkedText;
  for (int i = 0; i < rows; ++i) {
    if (!full && i != 0 && i != rows - 1 &&
        i != static_cast<int>(m_idles % static_cast<std::uint64_t>(rows)))
      continue;
    const std::u16string row = RowText(list, i);
    const std::u16string expected =
        Str(CSpellerDlg::PhoneticFor(text[static_cast<std::size_t>(i)]));
    if (row != expected) {
      Fail("list", when + ": row " + std::to_string(i) + " is " + Printable(row) + ", not " +
                       Printable(expected) + ", for the text " + Printable(text));
      return;
    }
  }
  m_checkedRows = rows;
  m_checkedText = text;
}

void SoakWatch::CheckText() {
  HWND edit = ProgramRun::Control(IDC_EDIT_TEXT);
  const int length = ::GetWindowTextLength(edit);
  const std::u16string text = ProgramRun::Text(IDC_EDIT_TEXT);
  if (text.find(u'\0') != std::u16string::npos || static_cast<int>(text.size()) != length) {
    Fail("text",
         "the edit text holds a null unit or reads shorter than its length: " + Printable(text));
  }
  if (text.size() > 30000)
    Fail("text", "the edit text passed the limit of 30,000 units: " + Printable(text));
}

void SoakWatch::CheckPicture(const std::string& when, bool onScreen) {
  const HGDIOBJ shown = ProgramRun::HeldPicture();
  if (!platform::gdi::IsLiveObject(shown)) {
    Fail("picture",
         when + ": the picture control shows " + (shown ? "a released picture" : "no picture"));
  } else {
    const platform::gdi::Surface* pixels =
        platform::gdi::BitmapPixels(reinterpret_cast<HBITMAP>(shown));
    if (pixels == nullptr || !SamePixels(*pixels, m_lampOff)) {
      Fail("picture", when + ": the picture control shows something other than the unlit lamp");
    }
  }
  for (auto it = m_pictures.begin(); it != m_pictures.end();) {
    if (!platform::gdi::IsLiveObject(*it)) {
      it = m_pictures.erase(it);
    } else if (*it != shown) {
      Fail("leak", when + ": a picture the control was given and no longer shows is still alive");
      it = m_pictures.erase(it);
    } else {
      ++it;
    }
  }
  if (onScreen && !m_run.PictureShownAt(m_run.Clock().NowMs(), IDB_LAMP_OFF)) {
    Fail("screen", when + ": the screen does not show the unlit lamp");
  }
}

void SoakWatch::CheckSymbolAtRest() {
  // At rest the symbol text is empty or the pattern of a character of the text: a slideshow
  // ends on an empty text, and every change of text or row empties it.
  const std::u16string symbol = ProgramRun::Text(IDC_STATIC_SYMBOL);
  if (symbol.empty()) return;
  // Only letters and digits have a pattern: mark those the text holds, folded as the table does.
  std::bitset<128> present;
  for (char16_t c : ProgramRun::Text(IDC_EDIT_TEXT)) {
    const auto key = static_cast<unsigned>(_totupper(c));
    if ((key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'Z')) present.set(key);
  }
  for (unsigned key = 0; key < present.size(); ++key) {
    if (present.test(key) && Str(CSpellerDlg::MorseFor(static_cast<WCHAR>(key))) == symbol) return;
  }
  Fail("symbol", "at rest the symbol text is " + Printable(symbol) +
                     ", not the pattern of a character of the text");
}

void SoakWatch::CheckObjectsAtRest() {
  const int objects = platform::gdi::LiveObjectCount();
  const int dcs = platform::gdi::LiveDcCount();
  if (m_restObjects && objects > *m_restObjects) {
    Fail("objects", "drawing objects grew from " + std::to_string(*m_restObjects) + " to " +
                        std::to_string(objects) + " since the program last rested");
  }
  if (m_restDcs && dcs > *m_restDcs) {
    Fail("objects", "device contexts grew from " + std::to_string(*m_restDcs) + " to " +
                        std::to_string(dcs) + " since the program last rested");
  }
  m_restObjects = objects;
  m_restDcs = dcs;
}

std::string SoakWatch::Summary() const {
  std::ostringstream out;
  out << m_handlerCalls << " handlers, " << m_playbacks << " playbacks, " << m_run.Boxes().size()
      << " boxes, " << m_idles << " idle looks, gone at " << m_goneAt << " ms";
  return out.str();
}

void SoakWatch::AfterRun(int exitCode, bool exhausted, const Ending& ending) {
  if (!platform::dialog::OpenMessageBoxes().empty())
    Fail("end", "a message box is still open after the run");
  if (exhausted) return;  // the failure says it all
  if (!m_gone || ProgramRun::Dialog() != nullptr)
    Fail("end", "the run returned but the dialog was not destroyed");
  if (exitCode != 0) Fail("end", "the program's exit code is " + std::to_string(exitCode));
  if (ending.mustEndAt != 0 && m_goneAt != ending.mustEndAt) {
    Fail("end", "the ending given at " + std::to_string(ending.mustEndAt) +
                    " ms to a resting program ended it at " + std::to_string(m_goneAt) + " ms");
  }
}

}  // namespace norvale::test
