// wlroots' zwlr_virtual_pointer_manager_v1 / zwlr_virtual_pointer_v1, version 1's requests.
#include "VirtualPointer.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstring>

namespace platform::wayland::test {
namespace {

extern const wl_interface kPointerInterface;

const wl_interface* const kCreateTypes[] = {&wl_seat_interface, &kPointerInterface};
const wl_interface* const kNone[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", const_cast<const wl_interface**>(kCreateTypes)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_interface kManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

const wl_message kPointerRequests[] = {
    {"motion", "uff", const_cast<const wl_interface**>(kNone)},
    {"motion_absolute", "uuuuu", const_cast<const wl_interface**>(kNone)},
    {"button", "uuu", const_cast<const wl_interface**>(kNone)},
    {"axis", "uuf", const_cast<const wl_interface**>(kNone)},
    {"frame", "", const_cast<const wl_interface**>(kNone)},
    {"axis_source", "u", const_cast<const wl_interface**>(kNone)},
    {"axis_stop", "uu", const_cast<const wl_interface**>(kNone)},
    {"axis_discrete", "uufi", const_cast<const wl_interface**>(kNone)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                        kPointerRequests,          0, nullptr};

enum PointerRequest : std::uint32_t {
  kMotionAbsolute = 1,
  kButton = 2,
  kFrame = 4,
  kAxisSource = 5,
  kAxisDiscrete = 7,
  kDestroy = 8,
};

struct Found {
  wl_proxy* registry;
  wl_proxy* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  auto* found = static_cast<Found*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && found->seat == nullptr)
    found->seat = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  if (std::strcmp(interface, kManagerInterface.name) == 0)
    found->manager =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
}

}  // namespace

std::unique_ptr<VirtualPointer> VirtualPointer::Connect(const std::string& socketPath) {
  std::unique_ptr<VirtualPointer> p(new VirtualPointer);
  p->m_display = wl_display_connect(socketPath.c_str());
  if (p->m_display == nullptr) return nullptr;
  wl_registry* registry = wl_display_get_registry(p->m_display);
  Found found{reinterpret_cast<wl_proxy*>(registry)};
  static const wl_registry_listener kListener = {&Global,
                                                 [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry_add_listener(registry, &kListener, &found);
  wl_display_roundtrip(p->m_display);
  p->m_registry = found.registry;
  p->m_seat = found.seat;
  p->m_manager = found.manager;
  if (p->m_manager == nullptr || p->m_seat == nullptr) return nullptr;
  p->m_pointer =
      wl_proxy_marshal_constructor(p->m_manager, 0, &kPointerInterface, p->m_seat, nullptr);
  wl_display_roundtrip(p->m_display);
  return p;
}

VirtualPointer::~VirtualPointer() {
  if (m_display == nullptr) return;
  if (m_pointer != nullptr) {
    wl_proxy_marshal(m_pointer, kDestroy);
    wl_proxy_destroy(m_pointer);
  }
  if (m_manager != nullptr) wl_proxy_destroy(m_manager);
  if (m_seat != nullptr) wl_proxy_destroy(m_seat);
  if (m_registry != nullptr) wl_proxy_destroy(m_registry);
  wl_display_roundtrip(m_display);
  wl_display_disconnect(m_display);
}

void VirtualPointer::MoveTo(int x, int y, int width, int height) {
  wl_proxy_marshal(m_pointer, kMotionAbsolute, m_time++, static_cast<std::uint32_t>(x),
                   static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(width),
                   static_cast<std::uint32_t>(height));
  wl_proxy_marshal(m_pointer, kFrame);
}

void VirtualPointer::Button(bool down) {
  wl_proxy_marshal(m_pointer, kButton, m_time++, static_cast<std::uint32_t>(BTN_LEFT),
                   static_cast<std::uint32_t>(down ? WL_POINTER_BUTTON_STATE_PRESSED
                                                   : WL_POINTER_BUTTON_STATE_RELEASED));
  wl_proxy_marshal(m_pointer, kFrame);
}

void VirtualPointer::Wheel(int notches) {
  wl_proxy_marshal(m_pointer, kAxisSource,
                   static_cast<std::uint32_t>(WL_POINTER_AXIS_SOURCE_WHEEL));
  wl_proxy_marshal(m_pointer, kAxisDiscrete, m_time++,
                   static_cast<std::uint32_t>(WL_POINTER_AXIS_VERTICAL_SCROLL),
                   wl_fixed_from_int(10 * notches), notches);
  wl_proxy_marshal(m_pointer, kFrame);
}

void VirtualPointer::Flush(bool wait) {
  if (wait)
    wl_display_roundtrip(m_display);
  else
    wl_display_flush(m_display);
}

}  // namespace platform::wayland::test
