// The predefined control classes: Button, Edit, Static and ListBox.
#pragma once

namespace platform::controls {

// Registers the four classes under their names and their atoms (Button 0x0080, Edit 0x0081,
// Static 0x0082, ListBox 0x0083). Call it after window::Start; calling it again, in the same
// run or after a restart of the window system, is harmless.
void RegisterControlClasses();

}  // namespace platform::controls
