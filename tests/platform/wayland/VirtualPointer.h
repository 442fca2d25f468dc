// A pointer and a keyboard of the test's own on sway, through wlroots' virtual-pointer and the
// virtual-keyboard protocols: a second client that moves, clicks and scrolls, or holds keys
// down for as long as it likes (wtype only taps them), so the back end's input handling is
// tested against the real compositor. The protocols' few requests are written out here, as no
// Debian package ships their XML.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct wl_display;
struct wl_proxy;

namespace norvale::test {

class VirtualPointer {
public:
  // Null where the compositor offers no virtual pointers.
  static std::unique_ptr<VirtualPointer> Connect(const std::string& socketPath);
  ~VirtualPointer();
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  // To (x, y) of an output `width` x `height` in surface units, then a frame. Nothing is sent
  // until Flush (or a round trip).
  void MoveTo(int x, int y, int width, int height);
  void Button(bool down);   // the left button
  void Wheel(int notches);  // positive: towards the user (scrolling down)
  // Sends what is queued; with `wait`, until the compositor has read all of it.
  void Flush(bool wait = true);

private:
  VirtualPointer() = default;
  wl_display* m_display = nullptr;
  wl_proxy* m_registry = nullptr;
  wl_proxy* m_seat = nullptr;
  wl_proxy* m_manager = nullptr;
  wl_proxy* m_pointer = nullptr;
  std::uint32_t m_time = 1;
};

// A keyboard with the US layout.
class VirtualKeyboard {
public:
  // Null where the compositor offers no virtual keyboards.
  static std::unique_ptr<VirtualKeyboard> Connect(const std::string& socketPath);
  ~VirtualKeyboard();
  VirtualKeyboard(const VirtualKeyboard&) = delete;
  VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

  // `key` is an evdev key code; sent at once.
  void Key(std::uint32_t key, bool down);

private:
  VirtualKeyboard() = default;
  wl_display* m_display = nullptr;
  wl_proxy* m_registry = nullptr;
  wl_proxy* m_seat = nullptr;
  wl_proxy* m_manager = nullptr;
  wl_proxy* m_keyboard = nullptr;
  std::uint32_t m_time = 1;
};

}  // namespace norvale::test
