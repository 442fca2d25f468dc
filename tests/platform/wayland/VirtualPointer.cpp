// wlroots' zwlr_virtual_pointer_manager_v1 / zwlr_virtual_pointer_v1 and
// zwp_virtual_keyboard_manager_v1 / zwp_virtual_keyboard_v1, version 1's requests.
#include "VirtualPointer.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>

namespace norvale::test {
namespace {

// Hand-written libwayland interface tables describe the two protocols, and two client classes use
// them to inject pointer and keyboard input. Both Connect functions open a connection of their
// own, let Global bind the seat and the wanted manager during a round trip, then ask the manager
// for a device on that seat. The input methods marshal requests on that device by opcode, with
// m_time as a made-up clock that grows by one per timed request. Pointer requests wait in the
// connection's queue for Flush, while Key makes its own round trip. The extern declaration lets
// kCreateTypes take the interface's address before its definition.
extern const wl_interface kPointerInterface;

// One entry per argument of the create request: the seat object, then the interface of the new
// object.
const wl_interface* const kCreateTypes[] = {&wl_seat_interface, &kPointerInterface};
// Type slots for requests whose arguments name no interface. Five entries cover the longest
// signature that uses it, motion_absolute's "uuuuu"; a request with more arguments needs a longer
// array.
const wl_interface* const kNone[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", const_cast<const wl_interface**>(kCreateTypes)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
// The numbers are the version, the count of requests and the count of events, so the 2 must match
// the length of kManagerRequests.
const wl_interface kManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

// A request's position here is its opcode on the wire, so entries that are never sent must stay in
// place too. In the signatures u is unsigned, i signed, f fixed-point, and a digitless signature
// means version 1.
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

extern const wl_interface kKeyboardInterface;
const wl_interface* const kCreateKeyboardTypes[] = {&wl_seat_interface, &kKeyboardInterface};
const wl_message kKeyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", const_cast<const wl_interface**>(kCreateKeyboardTypes)},
};
const wl_interface kKeyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                                kKeyboardManagerRequests,          0, nullptr};
// Key and the destructor send by bare position in this table: 0 is keymap, 1 key and 3 destroy.
// The h in "uhu" is a file descriptor.
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", const_cast<const wl_interface**>(kNone)},
    {"key", "uuu", const_cast<const wl_interface**>(kNone)},
    {"modifiers", "uuuu", const_cast<const wl_interface**>(kNone)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_interface kKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4,
                                         kKeyboardRequests,         0, nullptr};

// Indices into kPointerRequests, counted from 0: button is the third entry, hence 2.
enum PointerRequest : std::uint32_t {
  kMotionAbsolute = 1,
  kButton = 2,
  kFrame = 4,
  kAxisSource = 5,
  kAxisDiscrete = 7,
  kDestroy = 8,
};

// Carries the search through the registry listener: `wanted` goes in, and the proxies come out,
// null where nothing matched.
struct Found {
  wl_proxy* registry;
  const wl_interface* wanted;
  wl_proxy* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  auto* found = static_cast<Found*>(data);
  // The first seat announced is kept; later ones are ignored.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && found->seat == nullptr)
    found->seat = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  if (std::strcmp(interface, found->wanted->name) == 0)
    found->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, found->wanted, 1));
}

}  // namespace

std::unique_ptr<VirtualPointer> VirtualPointer::Connect(const std::string& socketPath) {
  std::unique_ptr<VirtualPointer> p(new VirtualPointer);
  p->m_display = wl_display_connect(socketPath.c_str());
  if (p->m_display == nullptr) return nullptr;
  wl_registry* registry = wl_display_get_registry(p->m_display);
  Found found{reinterpret_cast<wl_proxy*>(registry), &kManagerInterface};
  // Static because libwayland keeps the pointer to the listener rather than a copy.
  static const wl_registry_listener kListener = {&Global,
                                                 [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry_add_listener(registry, &kListener, &found);
  // The globals are announced during this round trip, so seat and manager are known only after it.
  wl_display_roundtrip(p->m_display);
  p->m_registry = found.registry;
  p->m_seat = found.seat;
  p->m_manager = found.manager;
  // The proxies are stored before this check so that the destructor releases whatever was bound
  // when Connect gives up.
  if (p->m_manager == nullptr || p->m_seat == nullptr) return nullptr;
  p->m_pointer =
      wl_proxy_marshal_constructor(p->m_manager, 0, &kPointerInterface, p->m_seat, nullptr);
  wl_display_roundtrip(p->m_display);
  return p;
}

// Also runs on a half-built object from a failed Connect, hence the null checks. The final round
// trip delivers the queued destroy request before the connection closes.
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

// The position is sent as a fraction of the extent: 640 of 1280 is halfway across. Coordinates
// must not be negative, as the cast would turn them into huge values. The casts also matter
// because the marshal call is variadic and reads arguments by the signature alone.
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

// Source and axis step belong to one frame. A notch counts as 10 axis units, so Wheel(2) sends the
// distance 20.0 with 2 discrete steps, and Wheel(-1) sends -10.0 with -1.
void VirtualPointer::Wheel(int notches) {
  wl_proxy_marshal(m_pointer, kAxisSource,
                   static_cast<std::uint32_t>(WL_POINTER_AXIS_SOURCE_WHEEL));
  wl_proxy_marshal(m_pointer, kAxisDiscrete, m_time++,
                   static_cast<std::uint32_t>(WL_POINTER_AXIS_VERTICAL_SCROLL),
                   wl_fixed_from_int(10 * notches), notches);
  wl_proxy_marshal(m_pointer, kFrame);
}

// Without `wait` the call does not stay for the compositor to catch up, which lets a caller pace a
// stream of moves itself.
void VirtualPointer::Flush(bool wait) {
  if (wait)
    wl_display_roundtrip(m_display);
  else
    wl_display_flush(m_display);
}

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::Connect(const std::string& socketPath) {
  std::unique_ptr<VirtualKeyboard> k(new VirtualKeyboard);
  k->m_display = wl_display_connect(socketPath.c_str());
  if (k->m_display == nullptr) return nullptr;
  wl_registry* registry = wl_display_get_registry(k->m_display);
  Found found{reinterpret_cast<wl_proxy*>(registry), &kKeyboardManagerInterface};
  static const wl_registry_listener kListener = {&Global,
                                                 [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry_add_listener(registry, &kListener, &found);
  wl_display_roundtrip(k->m_display);
  k->m_registry = found.registry;
  k->m_seat = found.seat;
  k->m_manager = found.manager;
  if (k->m_manager == nullptr || k->m_seat == nullptr) return nullptr;
  k->m_keyboard =
      wl_proxy_marshal_constructor(k->m_manager, 0, &kKeyboardInterface, k->m_seat, nullptr);
  // The US layout's keymap, in the file the protocol hands over.
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  char* text =
      keymap != nullptr ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  if (text == nullptr) return nullptr;
  // The terminating NUL is part of the keymap's size, both in the file and in the request.
  const std::size_t size = std::strlen(text) + 1;
  const int fd = ::memfd_create("keymap", MFD_CLOEXEC);
  const bool written = fd >= 0 && ::write(fd, text, size) == static_cast<ssize_t>(size);
  std::free(text);
  if (!written) return nullptr;
  // The protocol wants a keymap before the first key, so it is sent here and the round trip
  // completes before a caller can use Key.
  wl_proxy_marshal(k->m_keyboard, 0, static_cast<std::uint32_t>(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1),
                   fd, static_cast<std::uint32_t>(size));
  wl_display_roundtrip(k->m_display);
  ::close(fd);
  return k;
}

VirtualKeyboard::~VirtualKeyboard() {
  if (m_display == nullptr) return;
  if (m_keyboard != nullptr) {
    wl_proxy_marshal(m_keyboard, 3);
    wl_proxy_destroy(m_keyboard);
  }
  if (m_manager != nullptr) wl_proxy_destroy(m_manager);
  if (m_seat != nullptr) wl_proxy_destroy(m_seat);
  if (m_registry != nullptr) wl_proxy_destroy(m_registry);
  wl_display_roundtrip(m_display);
  wl_display_disconnect(m_display);
}

// The round trip means the compositor has handled this press or release when the call returns, so
// the time between two calls is how long the key is held.
void VirtualKeyboard::Key(std::uint32_t key, bool down) {
  wl_proxy_marshal(m_keyboard, 1, m_time++, key,
                   static_cast<std::uint32_t>(down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                   : WL_KEYBOARD_KEY_STATE_RELEASED));
  wl_display_roundtrip(m_display);
}

}  // namespace norvale::test
