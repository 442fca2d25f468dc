// wl_data_device: offers and their types, the selection read through a pipe within a deadline,
// our own text offered through a data source and written to whoever asks.
#include "backend/wayland/Clipboard.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>

#include "win/Utf.h"

namespace platform::wayland {
namespace {

constexpr int kDeadlineMs = 1000;

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Latin-1 bytes (X's STRING) as UTF-8.
std::string Latin1ToUtf8(const std::string& bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (const char c : bytes) units.push_back(static_cast<unsigned char>(c));
  return Utf16ToUtf8(units);
}

// UTF-8 as Latin-1 bytes, for a reader that asked for STRING: what Latin-1 lacks becomes '?'.
std::string Utf8ToLatin1(const std::string& utf8) {
  std::string bytes;
  for (const char16_t unit : Utf8ToUtf16(utf8)) {
    if (unit >= 0xDC00 && unit <= 0xDFFF) continue;  // the second half of a pair: one '?' for both
    bytes.push_back(unit < 0x100 ? static_cast<char>(unit) : '?');
  }
  return bytes;
}

}  // namespace

const std::vector<std::string>& Clipboard::TextTypes() {
  static const std::vector<std::string> kTypes = {"text/plain;charset=utf-8", "UTF8_STRING",
                                                  "text/plain", "TEXT", "STRING"};
  return kTypes;
}

Clipboard::Clipboard(wl_display* display, wl_data_device_manager* manager, wl_seat* seat)
    : m_display(display), m_manager(manager) {
  if (manager == nullptr || seat == nullptr) return;
  m_device = wl_data_device_manager_get_data_device(manager, seat);
  static const wl_data_device_listener kListener = {
      &Clipboard::DataOffer,
      &Clipboard::Enter,
      &Clipboard::Leave,
      [](void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
      [](void*, wl_data_device*) {},
      &Clipboard::Selection};
  wl_data_device_add_listener(m_device, &kListener, this);
}

Clipboard::~Clipboard() {
  for (const Offer& o : m_offers) wl_data_offer_destroy(o.offer);
  if (m_source != nullptr) wl_data_source_destroy(m_source);
  if (m_device != nullptr) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_device)) >=
        WL_DATA_DEVICE_RELEASE_SINCE_VERSION)
      wl_data_device_release(m_device);
    else
      wl_data_device_destroy(m_device);
  }
}

void Clipboard::DataOffer(void* data, wl_data_device*, wl_data_offer* offer) {
  auto* self = static_cast<Clipboard*>(data);
  static const wl_data_offer_listener kListener = {&Clipboard::OfferType,
                                                   [](void*, wl_data_offer*, std::uint32_t) {},
                                                   [](void*, wl_data_offer*, std::uint32_t) {}};
  wl_data_offer_add_listener(offer, &kListener, self);
  const std::lock_guard lock(self->m_mutex);
  self->m_offers.push_back(Offer{offer, {}});
}

void Clipboard::OfferType(void* data, wl_data_offer* offer, const char* type) {
  auto* self = static_cast<Clipboard*>(data);
  const std::lock_guard lock(self->m_mutex);
  for (Offer& o : self->m_offers)
    if (o.offer == offer) o.types.emplace_back(type);
}

void Clipboard::Drop(wl_data_offer* offer) {
  if (offer == nullptr || offer == m_selection || offer == m_dragged) return;
  auto it = std::find_if(m_offers.begin(), m_offers.end(),
                         [&](const Offer& o) { return o.offer == offer; });
  if (it == m_offers.end()) return;
  wl_data_offer_destroy(offer);
  m_offers.erase(it);
}

void Clipboard::Selection(void* data, wl_data_device*, wl_data_offer* offer) {
  auto* self = static_cast<Clipboard*>(data);
  const std::lock_guard lock(self->m_mutex);
  wl_data_offer* old = self->m_selection;
  self->m_selection = offer;
  if (old != offer) self->Drop(old);
}

void Clipboard::Enter(void* data, wl_data_device*, std::uint32_t, wl_surface*, std::int32_t,
                      std::int32_t, wl_data_offer* offer) {
  // Something dragged over the window: the program takes no drops, so the offer is only kept
  // until the drag leaves.
  auto* self = static_cast<Clipboard*>(data);
  const std::lock_guard lock(self->m_mutex);
  wl_data_offer* old = self->m_dragged;
  self->m_dragged = offer;
  self->Drop(old);
}

void Clipboard::Leave(void* data, wl_data_device*) {
  auto* self = static_cast<Clipboard*>(data);
  const std::lock_guard lock(self->m_mutex);
  wl_data_offer* old = self->m_dragged;
  self->m_dragged = nullptr;
  self->Drop(old);
}

std::string Clipboard::Get() {
  int fds[2] = {-1, -1};
  bool latin1 = false;
  {
    const std::lock_guard lock(m_mutex);
    // Our own text is answered here: reading it through the compositor would have this very
    // process write the pipe it waits on.
    if (m_source != nullptr) return m_text;
    if (m_selection == nullptr) return {};
    const auto it = std::find_if(m_offers.begin(), m_offers.end(),
                                 [&](const Offer& o) { return o.offer == m_selection; });
    if (it == m_offers.end()) return {};
    std::string type;
    for (const std::string& wanted : TextTypes())
      if (std::find(it->types.begin(), it->types.end(), wanted) != it->types.end()) {
        type = wanted;
        break;
      }
    if (type.empty()) return {};
    latin1 = type == "STRING";
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    wl_data_offer_receive(m_selection, type.c_str(), fds[1]);
  }
  wl_display_flush(m_display);
  ::close(fds[1]);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
  std::string bytes;
  char chunk[16384];
  bool complete = false;
  while (bytes.size() < kMostBytes) {
    pollfd p{fds[0], POLLIN, 0};
    const int left = MsLeft(deadline);
    if (left == 0) break;
    const int n = ::poll(&p, 1, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      complete = got == 0;
      break;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  // A text cut at the cap is kept (the edit takes no more anyway); one the other program did
  // not finish in time is dropped whole, as the X11 back end does.
  if (!complete && bytes.size() < kMostBytes) return {};
  if (bytes.size() > kMostBytes) bytes.resize(kMostBytes);
  return latin1 ? Latin1ToUtf8(bytes) : bytes;
}

void Clipboard::Set(std::string utf8, std::uint32_t serial) {
  const std::lock_guard lock(m_mutex);
  if (m_device == nullptr) return;
  if (m_source != nullptr) wl_data_source_destroy(m_source);
  m_text = std::move(utf8);
  m_source = wl_data_device_manager_create_data_source(m_manager);
  static const wl_data_source_listener kListener = {[](void*, wl_data_source*, const char*) {},
                                                    &Clipboard::Send,
                                                    &Clipboard::Cancelled,
                                                    [](void*, wl_data_source*) {},
                                                    [](void*, wl_data_source*) {},
                                                    [](void*, wl_data_source*, std::uint32_t) {}};
  wl_data_source_add_listener(m_source, &kListener, this);
  for (const std::string& type : TextTypes()) wl_data_source_offer(m_source, type.c_str());
  wl_data_device_set_selection(m_device, m_source, serial);
  wl_display_flush(m_display);
}

void Clipboard::Send(void* data, wl_data_source* source, const char* type, std::int32_t fd) {
  auto* self = static_cast<Clipboard*>(data);
  std::string bytes;
  {
    const std::lock_guard lock(self->m_mutex);
    if (source == self->m_source) bytes = self->m_text;
  }
  if (std::string(type) == "STRING") bytes = Utf8ToLatin1(bytes);
  // This runs on the thread that keeps the connection answered: a reader that does not take
  // the text is given up on after the deadline rather than blocking it.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    pollfd p{fd, POLLOUT, 0};
    const int left = MsLeft(deadline);
    if (left == 0 || ::poll(&p, 1, left) <= 0 || (p.revents & (POLLERR | POLLHUP)) != 0) break;
  }
  ::close(fd);
}

void Clipboard::Cancelled(void* data, wl_data_source* source) {
  // Another program copied: the clipboard is no longer ours.
  auto* self = static_cast<Clipboard*>(data);
  const std::lock_guard lock(self->m_mutex);
  if (source == self->m_source) self->m_source = nullptr;
  wl_data_source_destroy(source);
}

}  // namespace platform::wayland
