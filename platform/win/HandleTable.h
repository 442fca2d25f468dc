// A table of objects addressed by opaque handles. A handle packs a slot index and the slot's
// generation; freeing a slot bumps its generation, so a stale handle (released, or from a
// slot that has been reused) is refused by Get, never dereferenced.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

template <typename T>
class HandleTable {
public:
  // Stores the object and returns its handle value (never 0).
  std::uintptr_t Add(std::unique_ptr<T> object) {
    std::uint32_t index;
    if (!m_free.empty()) {
      index = m_free.back();
      m_free.pop_back();
    } else {
      index = static_cast<std::uint32_t>(m_slots.size());
      m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.object = std::move(object);
    ++m_live;
    return Pack(index, slot.generation);
  }

  // The object a handle names, or null when the handle is 0, malformed or stale.
  T* Get(std::uintptr_t handle) const {
    const Slot* slot = Find(handle);
    return slot ? slot->object.get() : nullptr;
  }

  // Removes and returns the object; null (and nothing changes) for a stale handle.
  std::unique_ptr<T> Remove(std::uintptr_t handle) {
    Slot* slot = const_cast<Slot*>(Find(handle));
    if (!slot) return nullptr;
    std::unique_ptr<T> object = std::move(slot->object);
    ++slot->generation;
    if (slot->generation == 0) slot->generation = 1;  // 0 never names a live slot
    m_free.push_back(static_cast<std::uint32_t>(slot - m_slots.data()));
    --m_live;
    return object;
  }

  std::size_t Live() const { return m_live; }

  // Calls f(handle, object) for every live object, in slot order.
  template <typename F>
  void ForEach(F&& f) const {
    for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
      if (m_slots[i].object) f(Pack(i, m_slots[i].generation), *m_slots[i].object);
    }
  }

private:
  struct Slot {
    std::unique_ptr<T> object;
    std::uint32_t generation = 1;
  };

  // Index in the low 24 bits (plus one, so no handle is 0), generation above it. Handles stay
  // below 2^56 so they survive a round trip through LPARAM and WPARAM.
  static std::uintptr_t Pack(std::uint32_t index, std::uint32_t generation) {
    return (static_cast<std::uintptr_t>(generation) << 24) | (index + 1u);
  }

  const Slot* Find(std::uintptr_t handle) const {
    if (handle == 0) return nullptr;
    const std::uintptr_t indexPlusOne = handle & 0xFFFFFF;
    if (indexPlusOne == 0 || indexPlusOne > m_slots.size()) return nullptr;
    const Slot& slot = m_slots[indexPlusOne - 1];
    if (!slot.object || (handle >> 24) != slot.generation) return nullptr;
    return &slot;
  }

  std::vector<Slot> m_slots;
  std::vector<std::uint32_t> m_free;
  std::size_t m_live = 0;
};

// Conversions between handle values and the API's typed handles.
template <typename H>
H ToHandle(std::uintptr_t value) {
  return reinterpret_cast<H>(value);
}
template <typename H>
std::uintptr_t FromHandle(H handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace platform
