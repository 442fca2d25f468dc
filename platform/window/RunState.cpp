// The slots of the run states: by type index, with the order they were made in.
#include "window/RunState.h"

#include <atomic>
#include <vector>

namespace platform::window {

namespace {

struct Slots {
  std::vector<std::unique_ptr<detail::RunSlot>> byIndex;
  std::vector<std::size_t> madeOrder;
};

Slots& TheSlots() {
  static Slots slots;
  return slots;
}

}  // namespace

namespace detail {

std::size_t NewRunSlotIndex() {
  // Type indices may be handed out from any thread that first names a type; the slots are the
  // program thread's alone.
  static std::atomic<std::size_t> next{0};
  return next++;
}

RunSlot* FindRunSlot(std::size_t index) {
  const Slots& slots = TheSlots();
  return index < slots.byIndex.size() ? slots.byIndex[index].get() : nullptr;
}

RunSlot& AddRunSlot(std::size_t index, std::unique_ptr<RunSlot> slot) {
  Slots& slots = TheSlots();
  if (slots.byIndex.size() <= index) slots.byIndex.resize(index + 1);
  slots.byIndex[index] = std::move(slot);
  slots.madeOrder.push_back(index);
  return *slots.byIndex[index];
}

}  // namespace detail

void EndRunStates() {
  Slots& slots = TheSlots();
  // One at a time, so a state that names another while it ends finds it still there.
  while (!slots.madeOrder.empty()) {
    const std::size_t index = slots.madeOrder.back();
    std::unique_ptr<detail::RunSlot> ending = std::move(slots.byIndex[index]);
    slots.madeOrder.pop_back();
    ending.reset();
  }
}

}  // namespace platform::window
