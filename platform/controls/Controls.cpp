// Registration of the predefined control classes with the window manager.
#include "controls/Controls.h"

#include "controls/ControlProcs.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::controls {

namespace {

// Each row ties a class name to its fixed atom and window procedure, and RegisterControlClasses
// passes the rows one by one to the window system.
struct ControlClass {
  const char16_t* name;
  ATOM atom;
  WNDPROC proc;
};

constexpr ControlClass kClasses[] = {
    {u"Button", 0x0080, ButtonProc},
    {u"Edit", 0x0081, EditProc},
    {u"Static", 0x0082, StaticProc},
    {u"ListBox", 0x0083, ListBoxProc},
};

}  // namespace

void RegisterControlClasses() {
  for (const ControlClass& control : kClasses) {
    // Zeroed, so the fields not set below stay 0 or null.
    WNDCLASS wc{};
    wc.lpfnWndProc = control.proc;
    wc.lpszClassName = control.name;
    window::RegisterSystemClass(wc, control.atom);
  }
}

}  // namespace platform::controls
