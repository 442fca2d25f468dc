// LoadBitmap and LoadIcon: a resource's bytes handed to gdi's decoders. Each load makes a new
// object that the caller owns; any missing or malformed piece gives a null handle.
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

HICON LoadIcon(HINSTANCE instance, LPCWSTR name) {
  return platform::resource::LoadGroupIcon(instance, name, 0, 0);
}

HICON LoadIconSized(HINSTANCE instance, LPCWSTR name, int width, int height) {
  return platform::resource::LoadGroupIcon(instance, name, width, height);
}
