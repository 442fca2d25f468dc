// The desktop face: title, icon and clipboard go straight to the running back end; a raise
// request or input from another thread waits in a hand-off until the program's thread reads
// input.
#include "window/Desktop.h"

#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "window/Input.h"
#include "window/WindowState.h"

namespace platform::window {
namespace {

// The hand-off outlives the runs: a second start may ask before the window system starts.
struct RaiseHandOff {
  std::mutex mutex;
  std::optional<std::string> token;  // the newest request not yet made
  Backend* running = nullptr;        // the back end to wake, while a run has one
  std::deque<InputEvent> input;      // handed over, not yet read (only while a run has a back end)
};

RaiseHandOff& HandOff() {
  static RaiseHandOff handOff;
  return handOff;
}

Backend& Running() {
  if (!Sys().backend) throw std::logic_error("the window system is not running");
  return *Sys().backend;
}

}  // namespace

void SetDesktopTitle(const std::u16string& title) {
  Running().SetTitle(title);
}

void SetDesktopIcon(int width, int height, std::span<const std::uint32_t> argb) {
  Running().SetIcon(width, height, argb);
}

std::u16string DesktopClipboardText() {
  return Running().GetClipboardText();
}

void SetDesktopClipboardText(const std::u16string& text) {
  Running().SetClipboardText(text);
}

ScreenOnDesktop DesktopScreenPlacement() {
  return Running().WhereShown();
}

void RequestDesktopRaise(std::string activationToken) {
  RaiseHandOff& handOff = HandOff();
  std::lock_guard lock(handOff.mutex);
  handOff.token = std::move(activationToken);
  if (handOff.running != nullptr) handOff.running->Wake();
}

void AttachRaiseRequests(Backend* backend) {
  RaiseHandOff& handOff = HandOff();
  std::lock_guard lock(handOff.mutex);
  handOff.running = backend;
  handOff.input.clear();
}

void RequestInput(std::vector<InputEvent> events) {
  RaiseHandOff& handOff = HandOff();
  std::lock_guard lock(handOff.mutex);
  if (handOff.running == nullptr) return;
  for (InputEvent& ev : events) handOff.input.push_back(std::move(ev));
  handOff.running->Wake();
}

std::optional<InputEvent> TakeRequestedInput() {
  RaiseHandOff& handOff = HandOff();
  std::lock_guard lock(handOff.mutex);
  if (handOff.input.empty()) return std::nullopt;
  InputEvent ev = std::move(handOff.input.front());
  handOff.input.pop_front();
  return ev;
}

void MakeRequestedRaise() {
  RaiseHandOff& handOff = HandOff();
  std::optional<std::string> token;
  {
    std::lock_guard lock(handOff.mutex);
    token.swap(handOff.token);
  }
  if (token && Sys().backend != nullptr) Sys().backend->Raise(*token);
}

}  // namespace platform::window
