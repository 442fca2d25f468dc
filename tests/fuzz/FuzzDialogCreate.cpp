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
#include "clock/Clock.h"
#include "dialog/Dialog.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"
#include "text/Text.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::test {
namespace {

// More messages than any dialog needs to settle; a queue that never empties is a fault.
constexpr int kMaxMessages = 5000;

// Glyphs of huge fonts take long to render and say nothing new about the dialog code: templates
// asking for more than this are passed over.
constexpr WORD kMaxPointSize = 36;

bool AsksForHugeFont(const platform::dialog::TemplateResult& parsed) {
  return parsed.Ok() && parsed.dialog.pointSize.value_or(0) > kMaxPointSize;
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
  if (AsksForHugeFont(parsed)) return;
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
  NV_FUZZ_CHECK(platform::gdi::LiveObjectCount() == objects, "a drawing object was leaked");
  NV_FUZZ_CHECK(platform::gdi::LiveDcCount() == dcs, "a device context was leaked");
}

}  // namespace norvale::test
