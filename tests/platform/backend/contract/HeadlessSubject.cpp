// The headless back end under the contract test: what it keeps for tests is what it "shows".
#include "ContractSubject.h"
#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"

namespace norvale::test {

using namespace platform;
namespace {

class HeadlessSubject final : public ContractSubject {
public:
  std::string Open(const std::u16string& title) override {
    m_backend.SetTitle(title);
    return {};
  }
  Backend& Get() override { return m_backend; }
  bool WaitBlocks() const override { return false; }
  std::vector<std::uint32_t> ShownScreen() override {
    const headless::Frame* frame = m_backend.LastFrame();
    // A null frame gives an empty vector, which a caller can tell from a blank screen.
    return frame != nullptr ? frame->pixels : std::vector<std::uint32_t>{};
  }
  std::optional<std::u16string> ShownTitle() override { return m_backend.Title(); }
  std::optional<std::vector<std::uint32_t>> ShownIcon() override {
    // Width and height come before the pixels, the layout of _NET_WM_ICON, so this reads like the
    // property the X11 subject returns: a 16 by 16 icon gives 2 + 256 = 258 values.
    std::vector<std::uint32_t> icon{static_cast<std::uint32_t>(m_backend.IconWidth()),
                                    static_cast<std::uint32_t>(m_backend.IconHeight())};
    icon.insert(icon.end(), m_backend.Icon().begin(), m_backend.Icon().end());
    return icon;
  }
  std::optional<int> RaisesSeen() override { return m_backend.RaiseCount(); }
  void CloseFromTheFrame() override {
    InputEvent close;
    close.kind = InputEvent::Kind::CloseRequest;
    m_backend.Schedule(m_clock.NowMs(), close);
  }

private:
  // Declared before m_backend, which is built from it: members are constructed in this order and
  // destroyed in reverse, so the clock is there for the back end's whole life.
  VirtualClock m_clock;
  headless::HeadlessBackend m_backend{m_clock};
};

}  // namespace

std::unique_ptr<ContractSubject> MakeHeadlessSubject() {
  return std::make_unique<HeadlessSubject>();
}

}  // namespace norvale::test
