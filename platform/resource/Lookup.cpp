// Resource look-up: the index search behind FindResource, FindResourceEx and Find, and the
// standard functions that turn a found resource into its bytes.
#include "resource/Lookup.h"

namespace platform::resource {

const ResEntry* FindEntry(const ResourceSet& set, const ResName& type, const ResName& name,
                          std::optional<WORD> language) {
  const ResEntry* any = nullptr;
  const ResEntry* preferred[std::size(kPreferredLanguages)] = {};
  for (const ResEntry& entry : set.entries) {
    if (entry.type != type || entry.name != name) continue;
    if (language) {
      if (entry.language == *language) return &entry;
      continue;
    }
    if (any == nullptr) any = &entry;
    for (std::size_t i = 0; i < std::size(kPreferredLanguages); ++i) {
      if (entry.language == kPreferredLanguages[i]) preferred[i] = &entry;
    }
  }
  for (const ResEntry* entry : preferred) {
    if (entry != nullptr) return entry;
  }
  return any;
}

const ResEntry* FindEntry(HINSTANCE instance, LPCWSTR type, LPCWSTR name,
                          std::optional<WORD> language) {
  const ResourceSet* set = LookUpSet(instance);
  const std::optional<ResName> typeName = ResName::FromApi(type);
  const std::optional<ResName> resName = ResName::FromApi(name);
  if (set == nullptr || !typeName || !resName) return nullptr;
  return FindEntry(*set, *typeName, *resName, language);
}

namespace {

// An HRSRC is the address of an entry of its set's index; it is checked against that index
// before it is used, so a resource handle of another set or a made-up one is refused.
HRSRC ToHrsrc(const ResEntry* entry) {
  return reinterpret_cast<HRSRC>(const_cast<ResEntry*>(entry));
}

const ResEntry* FromHrsrc(HINSTANCE instance, HRSRC resource) {
  const ResourceSet* set = LookUpSet(instance);
  if (set == nullptr || resource == nullptr || set->entries.empty()) return nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(resource);
  const auto first = reinterpret_cast<std::uintptr_t>(set->entries.data());
  const std::uintptr_t span = set->entries.size() * sizeof(ResEntry);
  if (address < first || address - first >= span || (address - first) % sizeof(ResEntry) != 0) {
    return nullptr;
  }
  return &set->entries[(address - first) / sizeof(ResEntry)];
}

}  // namespace

std::optional<std::span<const std::uint8_t>> Find(HINSTANCE instance, WORD type, WORD id,
                                                  std::optional<WORD> language) {
  const ResEntry* entry = FindEntry(instance, MAKEINTRESOURCE(type), MAKEINTRESOURCE(id), language);
  if (entry == nullptr) return std::nullopt;
  return entry->data;
}

}  // namespace platform::resource

using platform::resource::FindEntry;

HRSRC FindResource(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
  return platform::resource::ToHrsrc(FindEntry(instance, type, name, std::nullopt));
}

HRSRC FindResourceEx(HINSTANCE instance, LPCWSTR type, LPCWSTR name, WORD language) {
  return platform::resource::ToHrsrc(FindEntry(instance, type, name, language));
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
  const platform::resource::ResEntry* entry = platform::resource::FromHrsrc(instance, resource);
  return entry ? entry->data.data() : nullptr;
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
  const platform::resource::ResEntry* entry = platform::resource::FromHrsrc(instance, resource);
  return entry ? static_cast<DWORD>(entry->data.size()) : 0;
}

// The data is read-only; the API hands it out through a plain pointer, as the device does.
LPVOID LockResource(HGLOBAL data) {
  return const_cast<void*>(data);
}
