// The Wayland back end under the contract test, on a sway of its own (headless): swaymsg tells
// the window's place and title and closes it as its frame would, grim reads its pixels back.
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "Compositor.h"
#include "ContractSubject.h"
#include "backend/wayland/WaylandBackend.h"
#include "win/Utf.h"

namespace norvale::test {

using namespace platform;
namespace {

constexpr char kAppId[] = "org.example.NorvaleContract";

class WaylandSubject final : public ContractSubject {
public:
  std::string Open(const std::u16string& title) override {
    for (const char* tool : {"sway", "swaymsg", "grim", "python3"})
      if (!Have(tool)) return std::string(tool) + " is not installed";
    m_compositor = std::make_unique<Compositor>(Compositor::Kind::Sway);
    if (!m_compositor->Running()) return m_compositor->Why();
    std::string error;
    m_backend = wayland::CreateWaylandBackend(
        {.title = title, .appId = kAppId, .scale = 1, .waylandDisplay = m_compositor->SocketPath()},
        &error);
    if (!m_backend) return "the Wayland back end did not open: " + error;
    // A Wayland window exists for the compositor once it has a frame, which the program's first
    // Present gives it as soon as it opens.
    const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
    m_backend->Present(m_blank, std::span(&whole, 1));
    return {};
  }
  Backend& Get() override { return *m_backend; }

  std::vector<std::uint32_t> ShownScreen() override {
    // The compositor draws what it was given on its next frame: the screen is read once two
    // shots a little apart agree.
    std::vector<std::uint32_t> last;
    for (int i = 0; i < 20; ++i) {
      std::vector<std::uint32_t> now = Shoot();
      if (!now.empty() && now == last) return now;
      last = std::move(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return last;
  }
  std::optional<std::u16string> ShownTitle() override {
    std::istringstream in(Tree());
    int x = 0, y = 0;
    std::string title;
    if (!(in >> x >> y)) return std::u16string();
    in.ignore();
    std::getline(in, title);
    return Utf8ToUtf16(title);
  }
  // Wayland has no window icons: the compositor takes the desktop entry's. Raises by another
  // program's token are the compositor's to grant, which cannot be seen from outside.
  std::optional<std::vector<std::uint32_t>> ShownIcon() override { return std::nullopt; }
  std::optional<int> RaisesSeen() override { return std::nullopt; }

  void CloseFromTheFrame() override {
    m_compositor->Output("swaymsg '[app_id=" + std::string(kAppId) + "] kill' >/dev/null");
  }

  ~WaylandSubject() override {
    m_backend.reset();
    m_compositor.reset();
  }

private:
  // "x y" of the window's content on the output, then its title on a line of its own.
  std::string Tree() const {
    return m_compositor->Output(
        "swaymsg -t get_tree | python3 -c '"
        "import json, sys\n"
        "def walk(n):\n"
        "    if n.get(\"app_id\") == \"" +
        std::string(kAppId) +
        "\":\n"
        "        print(n[\"rect\"][\"x\"], n[\"rect\"][\"y\"]); print(n[\"name\"])\n"
        "    for c in n.get(\"nodes\", []) + n.get(\"floating_nodes\", []): walk(c)\n"
        "walk(json.load(sys.stdin))'");
  }
  std::vector<std::uint32_t> Shoot() const {
    std::istringstream in(Tree());
    int x = 0, y = 0;
    if (!(in >> x >> y)) return {};
    const Shot shot = Screenshot(*m_compositor);
    if (shot.width < x + kScreenWidth || shot.height < y + kScreenHeight) return {};
    std::vector<std::uint32_t> screen;
    screen.reserve(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (int row = 0; row < kScreenHeight; ++row)
      for (int column = 0; column < kScreenWidth; ++column)
        screen.push_back(shot.At(x + column, y + row));
    return screen;
  }

  std::unique_ptr<Compositor> m_compositor;
  std::unique_ptr<Backend> m_backend;
  std::vector<std::uint32_t> m_blank =
      std::vector<std::uint32_t>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
};

}  // namespace

std::unique_ptr<ContractSubject> MakeWaylandSubject() {
  return std::make_unique<WaylandSubject>();
}

}  // namespace norvale::test
