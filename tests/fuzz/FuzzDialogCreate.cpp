// The dialog creation fuzz body: whatever a template holds, it becomes a modeless dialog on the
// headless screen (or is refused), is painted, is clicked and typed at, and is destroyed,
// leaving no window, DC or drawing object behind. Pictures come from the program's resources.
#if defined(__SANITIZE_ADDRESS__)
#define NV_FUZZ_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define NV_FUZZ_LEAK_CHECKS 1
#endif
#endif
#ifdef NV_FUZZ_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

#include "FuzzBodies.h"
#include "FuzzCheck.h"
#include "backend/headless/HeadlessBackend.h"
#include "dialog/Dialog.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"
#include "text/Text.h"
#include "window/Clock.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::fuzz {
namespace {

// More messages than any dialog needs to settle; a queue that never empties is a fault.
constexpr int kMaxMessages = 5000;

// FIXME: every top-level window paints into a surface as large as the window, whatever the
// screen shows of it (window/WindowDc.cpp, SizeSurface), so a template of a huge dialog or of a
// huge pop-up control allocates gigabytes and dies. Such templates are passed over (the one in
// regressions/fuzz_dialog_create/ shows it) until the window manager limits top-level sizes.
constexpr int kMaxTopLevelDlu = 400;
constexpr WORD kMaxPointSize = 36;
constexpr DWORD kChild = 0x40000000;  // WS_CHILD

bool MakesHugeSurface(const platform::dialog::TemplateResult& parsed) {
  if (!parsed.Ok()) return false;
  const platform::dialog::DialogTemplate& t = parsed.dialog;
  const auto huge = [](short cx, short cy) { return cx > kMaxTopLevelDlu || cy > kMaxTopLevelDlu; };
  if (huge(t.cx, t.cy) || t.pointSize.value_or(0) > kMaxPointSize) return true;
  for (const platform::dialog::DialogItemTemplate& item : t.items) {
    if (!(item.style & kChild) && huge(item.cx, item.cy)) return true;
  }
  return false;
}

// FIXME: a dialog's font is deleted by the dialog class at WM_NCDESTROY (dialog/DialogState.cpp,
// DetachDialog), so a template that names another class, one whose procedure does not pass on
// to DefDlgProc (a control's), leaves the font behind. Such dialogs are still made and destroyed
// here, but their drawing objects are not counted until any destroyed dialog lets go of its font.
bool NamesAnotherClass(const platform::dialog::TemplateResult& parsed) {
  const platform::dialog::NameOrOrdinal& name = parsed.dialog.windowClass;
  if (!parsed.Ok() || name.IsEmpty()) return false;
  if (name.ordinal) return *name.ordinal != platform::dialog::kDialogClassAtom;
  return name.name != platform::dialog::kDialogClassName;
}

// Once fontconfig has started, a leak check finds 288 bytes of its configuration that nothing
// seems to point at, although FcFini releases them at exit. libFuzzer looks for leaks after
// each input, so the fonts are started once with the check off; anything later is checked.
void StartFontsOnce() {
  static const bool started = [] {
#ifdef NV_FUZZ_LEAK_CHECKS
    __lsan_disable();
#endif
    const HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    DeleteDC(dc);
#ifdef NV_FUZZ_LEAK_CHECKS
    __lsan_enable();
#endif
    return true;
  }();
  (void)started;
}

INT_PTR QuietDialogProc(HWND, UINT msg, WPARAM, LPARAM) {
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// Delivers what is queued, painting included, the way a modeless dialog's owner loop does.
void Pump(HWND dialog) {
  for (int i = 0; i < kMaxMessages; ++i) {
    MSG msg{};
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  NV_FUZZ_CHECK(false, "the message queue never empties");
}

platform::InputEvent Event(platform::InputEvent::Kind kind) {
  platform::InputEvent event;
  event.kind = kind;
  return event;
}

// A click in the middle of every control, then the keys of the dialog manager and some text.
void ScheduleInput(platform::headless::HeadlessBackend& backend, std::uint64_t now, HWND dialog) {
  using Kind = platform::InputEvent::Kind;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    platform::InputEvent click = Event(Kind::MouseDown);
    click.x = static_cast<int>((static_cast<long long>(r.left) + r.right) / 2);
    click.y = static_cast<int>((static_cast<long long>(r.top) + r.bottom) / 2);
    backend.Schedule(now, click);
    click.kind = Kind::MouseUp;
    backend.Schedule(now, click);
  }
  for (const UINT key : {VK_TAB, VK_DOWN, VK_TAB, VK_RETURN, VK_ESCAPE}) {
    platform::InputEvent press = Event(Kind::KeyDown);
    press.key = key;
    backend.Schedule(now, press);
    press.kind = Kind::KeyUp;
    backend.Schedule(now, press);
  }
  platform::InputEvent text = Event(Kind::Text);
  text.text = u"ab\u00e9";
  backend.Schedule(now, text);
}

}  // namespace

void FuzzDialogCreate(std::span<const std::uint8_t> bytes) {
  const platform::dialog::TemplateResult parsed = platform::dialog::ParseDialogTemplate(bytes);
  if (MakesHugeSurface(parsed)) return;
  const bool countObjects = !NamesAnotherClass(parsed);
  StartFontsOnce();
  const int objects = platform::gdi::LiveObjectCount();
  const int dcs = platform::gdi::LiveDcCount();
  platform::VirtualClock clock;
  platform::headless::HeadlessBackend backend(clock);
  backend.KeepLastFrames(1);
  platform::window::Start(backend, clock);

  const HWND dialog = platform::dialog::CreateDialogFromBytes(platform::resource::ProgramInstance(),
                                                              bytes, nullptr, &QuietDialogProc, 0);
  if (dialog) {
    NV_FUZZ_CHECK(IsWindow(dialog), "CreateDialogFromBytes gives a live window");
    ShowWindow(dialog, SW_SHOW);
    Pump(dialog);
    ScheduleInput(backend, clock.NowMs(), dialog);
    Pump(dialog);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    Pump(dialog);
  }
  NV_FUZZ_CHECK(platform::window::LiveWindowCount() == 0, "a window outlives its dialog");
  platform::window::Stop();
  NV_FUZZ_CHECK(!countObjects || platform::gdi::LiveObjectCount() == objects,
                "a drawing object was leaked");
  NV_FUZZ_CHECK(platform::gdi::LiveDcCount() == dcs, "a device context was leaked");
}

}  // namespace norvale::fuzz
