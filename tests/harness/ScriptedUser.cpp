// The scripted user's steps, idle actions, screen reading and frame dumps.
#include "ScriptedUser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "window/Window.h"

namespace norvale::test {

namespace {

using Kind = platform::InputEvent::Kind;

// Turns chained calls into input events queued in the headless back end, and reads the recorded
// frames back. The step methods pass their events through Add(), which schedules them at the
// cursor m_time without moving it; At() and After() move it. When the program waits, the back end
// calls RunIdleActions() through the handler that the constructor installs and the destructor
// removes. Pixel reads all go through FrameAt(), so regions and colour counts follow the same rule
// for which frame a time means.
platform::InputEvent Event(Kind kind) {
  platform::InputEvent e;
  e.kind = kind;
  return e;
}

platform::InputEvent PointerEvent(Kind kind, int x, int y) {
  platform::InputEvent e = Event(kind);
  e.x = x;
  e.y = y;
  return e;
}

platform::InputEvent KeyEvent(Kind kind, unsigned vk, bool shift, bool ctrl) {
  platform::InputEvent e = Event(kind);
  e.key = vk;
  e.shift = shift;
  e.ctrl = ctrl;
  return e;
}

// Works on UTF-16 units, so a character outside the 16-bit range, being a surrogate pair, comes
// out as two question marks.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// What the program is waiting in, as far as the window manager can tell.
std::string DescribeWait() {
  HWND active = GetActiveWindow();
  if (!active) return "a message loop with no active window";
  WCHAR cls[64];
  WCHAR text[128];
  GetClassName(active, cls, 64);
  GetWindowText(active, text, 128);
  return "the message loop of the active window \"" + Narrow(text) + "\" (class " + Narrow(cls) +
         ")";
}

}  // namespace

// The cursor starts at the clock's present reading, so steps added before any At() are placed at
// that moment, not at 0.
ScriptedUser::ScriptedUser(platform::headless::HeadlessBackend& backend,
                           platform::VirtualClock& clock)
    : m_backend(backend), m_clock(clock), m_time(clock.NowMs()) {
  // The handler holds this object's address, so the object must stay in place while it is
  // installed.
  m_backend.SetIdleHandler([this] { return RunIdleActions(); });
  m_backend.SetWaitDescriber(&DescribeWait);
}

// The back end is held by reference and must still exist here; a fixture therefore declares it
// before the user.
ScriptedUser::~ScriptedUser() {
  m_backend.SetIdleHandler(nullptr);
  m_backend.SetWaitDescriber(nullptr);
}

ScriptedUser& ScriptedUser::At(std::uint64_t ms) {
  m_time = ms;
  return *this;
}

// Counts from the cursor, not from the clock: after At(100), After(50) places the next step at 150
// whatever the clock reads.
ScriptedUser& ScriptedUser::After(std::uint64_t ms) {
  m_time += ms;
  return *this;
}

ScriptedUser& ScriptedUser::Add(platform::InputEvent event) {
  m_backend.Schedule(m_time, std::move(event));
  return *this;
}

ScriptedUser& ScriptedUser::Type(std::u16string_view text) {
  platform::InputEvent e = Event(Kind::Text);
  // The event is delivered later, when the caller's characters may be gone, so it takes its own
  // copy of the view.
  e.text = std::u16string(text);
  return Add(std::move(e));
}

ScriptedUser& ScriptedUser::Key(unsigned vk, bool shift, bool ctrl) {
  KeyDown(vk, shift, ctrl);
  return KeyUp(vk, shift, ctrl);
}

ScriptedUser& ScriptedUser::KeyDown(unsigned vk, bool shift, bool ctrl) {
  return Add(KeyEvent(Kind::KeyDown, vk, shift, ctrl));
}

ScriptedUser& ScriptedUser::KeyUp(unsigned vk, bool shift, bool ctrl) {
  return Add(KeyEvent(Kind::KeyUp, vk, shift, ctrl));
}

ScriptedUser& ScriptedUser::ClickAt(int x, int y, bool shift) {
  MouseDown(x, y, shift);
  return MouseUp(x, y);
}

ScriptedUser& ScriptedUser::MouseDown(int x, int y, bool shift) {
  platform::InputEvent e = PointerEvent(Kind::MouseDown, x, y);
  e.shift = shift;
  return Add(std::move(e));
}
ScriptedUser& ScriptedUser::MouseMove(int x, int y) {
  return Add(PointerEvent(Kind::MouseMove, x, y));
}
ScriptedUser& ScriptedUser::MouseUp(int x, int y) {
  return Add(PointerEvent(Kind::MouseUp, x, y));
}

ScriptedUser& ScriptedUser::Wheel(int x, int y, int notches) {
  platform::InputEvent e = PointerEvent(Kind::MouseWheel, x, y);
  e.wheel = notches;
  return Add(std::move(e));
}

ScriptedUser& ScriptedUser::Close() {
  return Add(Event(Kind::CloseRequest));
}

void ScriptedUser::OnIdle(std::function<bool()> action) {
  m_idle.push_back(std::move(action));
}

// Stops at the first action that returns true; the ones after it are not tried until a later wait.
// False means that none did anything.
bool ScriptedUser::RunIdleActions() {
  // A copy: an action may add another.
  const auto actions = m_idle;
  for (const auto& action : actions) {
    // Calling an empty std::function throws, so empty ones are passed over.
    if (action && action()) return true;
  }
  return false;
}

const platform::headless::Frame* ScriptedUser::FrameAt(std::uint64_t ms) const {
  return m_backend.FrameAt(ms);
}

std::uint32_t ScriptedUser::PixelAt(std::uint64_t ms, int x, int y) const {
  const platform::headless::Frame* frame = FrameAt(ms);
  if (!frame) {
    // ADD_FAILURE records the failure without leaving the function or throwing, so the caller
    // carries on with the 0 returned below.
    ADD_FAILURE() << "no frame was presented by " << ms << " ms";
    return 0;
  }
  if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) {
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the screen";
    return 0;
  }
  return frame->at(x, y);
}

// Row by row, with right and bottom excluded: {20, 30, 120, 110} gives 100 * 80 = 8000 pixels, and
// an empty rectangle gives none. Each pixel is checked by PixelAt(), so each one off the screen
// records its own failure.
std::vector<std::uint32_t> ScriptedUser::Region(std::uint64_t ms, const RECT& r) const {
  std::vector<std::uint32_t> out;
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) out.push_back(PixelAt(ms, x, y));
  }
  return out;
}

int ScriptedUser::CountColor(std::uint64_t ms, const RECT& r, std::uint32_t rgb) const {
  int n = 0;
  for (std::uint32_t p : Region(ms, r)) n += p == rgb ? 1 : 0;
  return n;
}

int ScriptedUser::DumpFrames(const std::string& dir) const {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int written = 0;
  int index = 0;
  for (const platform::headless::Frame& frame : m_backend.Frames()) {
    char name[64];
    // The index advances for every frame, written or not, so a failed write leaves a gap in the
    // numbers instead of renaming later frames. The third frame, shown at 200 ms, becomes
    // frame-0002-200ms.png.
    std::snprintf(name, sizeof name, "frame-%04d-%llums.png", index++,
                  static_cast<unsigned long long>(frame.timeMs));
    if (platform::headless::WritePng((std::filesystem::path(dir) / name).string(), frame))
      ++written;
  }
  return written;
}

std::string ScriptedUser::ArtifactsDir() {
  const char* dir = std::getenv("NORVALE_TEST_ARTIFACTS");
  // A variable set to an empty string counts as unset.
  return dir && *dir ? std::string(dir) : std::string("test-artifacts");
}

void ScriptedUser::DumpFramesIfFailed() const {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // There is no test info outside a running test, and HasFailure() sees only what has failed so
  // far, so call this after the test's checks.
  if (!info || !::testing::Test::HasFailure()) return;
  const std::string dir = ArtifactsDir() + "/" + info->test_suite_name() + "." + info->name();
  const int written = DumpFrames(dir);
  std::fprintf(stderr, "[ frames   ] %d frame(s) of the failed run written to %s\n", written,
               dir.c_str());
}

}  // namespace norvale::test
