// LoadBitmap and LoadIcon: a resource's bytes handed to gdi's decoders. A bitmap load makes a new
// object that the caller owns, LoadIcon a shared one; any missing or malformed piece gives null.
// Also a bitmap resource decoded straight to its pixels.
#include <map>
#include <string>
#include <tuple>

#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/IconGroup.h"
#include "resource/Lookup.h"

namespace platform::resource {
namespace {

// The image an icon group names; the group's own language first, as the resource compiler
// writes the images beside their group.
HICON LoadIconImage(HINSTANCE instance, const ResEntry& group, const IconGroupEntry& image) {
  const ResEntry* bits = FindEntry(instance, RT_ICON, MAKEINTRESOURCE(image.id), group.language);
  if (bits == nullptr) bits = FindEntry(instance, RT_ICON, MAKEINTRESOURCE(image.id), std::nullopt);
  if (bits == nullptr) return nullptr;
  return gdi::CreateIconFromResourceBits(bits->data);
}

// Width and height 0 (or less) ask for the standard icon, as LoadIcon gives it.
HICON LoadGroupIcon(HINSTANCE instance, LPCWSTR name, int width, int height) {
  const ResEntry* group = FindEntry(instance, RT_GROUP_ICON, name, std::nullopt);
  if (group == nullptr) return nullptr;
  const std::optional<std::vector<IconGroupEntry>> images = ParseIconGroup(group->data);
  if (!images) return nullptr;
  const IconGroupEntry& image = (width <= 0 || height <= 0)
                                    ? PickStandardIcon(*images)
                                    : PickIconNearest(*images, width, height);
  return LoadIconImage(instance, *group, image);
}

}  // namespace
}  // namespace platform::resource

HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) {
  const platform::resource::ResEntry* entry =
      platform::resource::FindEntry(instance, RT_BITMAP, name, std::nullopt);
  if (entry == nullptr) return nullptr;
  return platform::gdi::CreateBitmapFromPackedDib(entry->data);
}

// An icon from LoadIcon is shared, as on the device: every load of the same icon gives the same
// handle, which nobody needs to destroy, so loading it again and again costs nothing.
HICON LoadIcon(HINSTANCE instance, LPCWSTR name) {
  using Key = std::tuple<HINSTANCE, std::uintptr_t, std::u16string>;
  static std::map<Key, HICON> shared;
  const Key key = IS_INTRESOURCE(name) ? Key{instance, reinterpret_cast<std::uintptr_t>(name), u""}
                                       : Key{instance, 0, name ? std::u16string(name) : u""};
  if (auto it = shared.find(key); it != shared.end() && platform::gdi::IsLiveIcon(it->second)) {
    return it->second;
  }
  HICON icon = platform::resource::LoadGroupIcon(instance, name, 0, 0);
  if (icon != nullptr) shared[key] = icon;
  return icon;
}

namespace platform::resource {

gdi::Surface BitmapResourcePixels(HINSTANCE instance, WORD id) {
  HBITMAP bitmap = ::LoadBitmap(instance, MAKEINTRESOURCE(id));
  gdi::Surface pixels;
  if (const gdi::Surface* decoded = gdi::BitmapPixels(bitmap)) pixels = *decoded;
  ::DeleteObject(bitmap);
  return pixels;
}

}  // namespace platform::resource

HICON LoadIconSized(HINSTANCE instance, LPCWSTR name, int width, int height) {
  return platform::resource::LoadGroupIcon(instance, name, width, height);
}
