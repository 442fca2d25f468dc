// The SDL2 back end under the contract test, on SDL's dummy video driver: no display is needed,
// and the window's surface is what it shows.
#include <SDL.h>
#include <stdlib.h>

#include "ContractSubject.h"
#include "backend/sdl2/Sdl2Backend.h"
#include "win/Utf.h"

namespace norvale::test {

using namespace platform;
namespace {

class Sdl2Subject final : public ContractSubject {
public:
  std::string Open(const std::u16string& title) override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    m_backend = sdl2::CreateSdl2Backend({.title = title, .scale = 1}, &error);
    if (!m_backend) return "the SDL2 back end did not open: " + error;
    m_sdl = dynamic_cast<sdl2::Sdl2Backend*>(m_backend.get());
    return {};
  }
  Backend& Get() override { return *m_backend; }

  std::vector<std::uint32_t> ShownScreen() override {
    SDL_Surface* surface = SDL_GetWindowSurface(m_sdl->Window());
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kScreenHeight && y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < kScreenWidth && x < surface->w; ++x)
        pixels.push_back(row[x] & 0x00FFFFFF);
    }
    return pixels;
  }
  std::optional<std::u16string> ShownTitle() override {
    return Utf8ToUtf16(SDL_GetWindowTitle(m_sdl->Window()));
  }
  // SDL keeps no icon to read back, nor a raise to count.
  std::optional<std::vector<std::uint32_t>> ShownIcon() override { return std::nullopt; }
  std::optional<int> RaisesSeen() override { return std::nullopt; }
  void CloseFromTheFrame() override {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(m_sdl->Window());
    SDL_PushEvent(&event);
  }
  ~Sdl2Subject() override {
    m_backend.reset();
    ::unsetenv("SDL_VIDEODRIVER");
  }

private:
  std::unique_ptr<Backend> m_backend;
  sdl2::Sdl2Backend* m_sdl = nullptr;
};

}  // namespace

std::unique_ptr<ContractSubject> MakeSdl2Subject() {
  return std::make_unique<Sdl2Subject>();
}

}  // namespace norvale::test
