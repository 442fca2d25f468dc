// The clipboard through wl_data_device, both ways. The compositor's events (offers, the
// selection, requests for our text) come on the reader thread; the program's thread asks for
// the text and sets it. One mutex keeps the two apart.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct wl_data_device;
struct wl_data_device_manager;
struct wl_data_offer;
struct wl_data_source;
struct wl_display;
struct wl_seat;
struct wl_surface;

namespace platform::wayland {

class Clipboard {
public:
  // Either may be null (a compositor without a seat or a clipboard): then it stays empty.
  Clipboard(wl_display* display, wl_data_device_manager* manager, wl_seat* seat);
  ~Clipboard();
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // The clipboard's text in UTF-8, read within 1 s in all; empty when there is none, it is not
  // text, or the other program does not deliver it in time.
  std::string Get();
  // Offers `utf8` as the clipboard's text from now until another program copies. `serial` is
  // the latest input event's, which the compositor checks.
  void Set(std::string utf8, std::uint32_t serial);

  // At most this many bytes are read: the edit takes 30,000 UTF-16 units, three bytes each at
  // most in UTF-8.
  static constexpr std::size_t kMostBytes = 30000 * 3;
  // The types offered, best first.
  static const std::vector<std::string>& TextTypes();

private:
  struct Offer {
    wl_data_offer* offer;
    std::vector<std::string> types;
  };
  static void DataOffer(void* data, wl_data_device* device, wl_data_offer* offer);
  static void Selection(void* data, wl_data_device* device, wl_data_offer* offer);
  static void Enter(void* data, wl_data_device* device, std::uint32_t serial, wl_surface*,
                    std::int32_t, std::int32_t, wl_data_offer* offer);
  static void Leave(void* data, wl_data_device* device);
  static void OfferType(void* data, wl_data_offer* offer, const char* type);
  static void Send(void* data, wl_data_source* source, const char* type, std::int32_t fd);
  static void Cancelled(void* data, wl_data_source* source);
  void Drop(wl_data_offer* offer);

  wl_display* m_display;
  wl_data_device_manager* m_manager;
  wl_data_device* m_device = nullptr;
  std::mutex m_mutex;
  std::vector<Offer> m_offers;  // every offer the compositor has made and not taken back
  wl_data_offer* m_selection = nullptr;
  wl_data_offer* m_dragged = nullptr;
  wl_data_source* m_source = nullptr;  // ours while we hold the clipboard
  std::string m_text;
};

}  // namespace platform::wayland
