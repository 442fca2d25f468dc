// One back end under the contract test, with what the test needs besides the interface itself:
// how to open it, how to see what its display shows (pixels, title, icon, raises), and how to
// act as the display would (a close from the window's frame). Each back end of the build has a
// subject; a back end that cannot run here (no X server, no compositor) says why and is skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Backend.h"

namespace norvale::test {

class ContractSubject {
public:
  virtual ~ContractSubject() = default;

  // Opens the back end, its window titled `title`, at factor 1. Empty when it is open; else
  // the reason it cannot run here, and the case is skipped.
  virtual std::string Open(const std::u16string& title) = 0;
  virtual platform::Backend& Get() = 0;

  // Whether WaitInput really blocks. The headless back end advances virtual time instead, and
  // fails the run once its script has nothing left.
  virtual bool WaitBlocks() const { return true; }

  // The device screen as the display shows it now (240 × 320, 0x00RRGGBB), once what was
  // presented has arrived there.
  virtual std::vector<std::uint32_t> ShownScreen() = 0;
  // The window's title as the display has it; nothing where no display keeps one to read.
  virtual std::optional<std::u16string> ShownTitle() = 0;
  // The window's icon as the display has it (width, height, then the pixels); nothing where it
  // cannot be read back or the display has no icons.
  virtual std::optional<std::vector<std::uint32_t>> ShownIcon() = 0;
  // Starts counting the raises the display is asked for, and how many it was asked for since;
  // nothing where a raise cannot be seen from outside.
  virtual void WatchRaises() {}
  virtual std::optional<int> RaisesSeen() = 0;

  // Closes the window as its frame's close button does.
  virtual void CloseFromTheFrame() = 0;
};

using SubjectFactory = std::unique_ptr<ContractSubject> (*)();

std::unique_ptr<ContractSubject> MakeHeadlessSubject();
std::unique_ptr<ContractSubject> MakeX11Subject();
std::unique_ptr<ContractSubject> MakeSdl2Subject();
std::unique_ptr<ContractSubject> MakeWaylandSubject();

}  // namespace norvale::test
