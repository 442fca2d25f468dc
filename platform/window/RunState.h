// State that lives for one run of the window system. The rooms above the window manager
// (controls, dialog, shell) keep their run-time state here instead of in statics of their own,
// so one owner ends all of it the same way: Stop destroys it once every window is gone, newest
// first, and the next run starts from nothing, whatever the last one left behind.
#pragma once

#include <cstddef>
#include <memory>

namespace platform::window {

namespace detail {

struct RunSlot {
  virtual ~RunSlot() = default;
};

template <typename T>
struct RunSlotOf final : RunSlot {
  T value{};
};

// A number per type, the same for the whole process (the slots themselves are per run).
std::size_t NewRunSlotIndex();
RunSlot* FindRunSlot(std::size_t index);
RunSlot& AddRunSlot(std::size_t index, std::unique_ptr<RunSlot> slot);

}  // namespace detail

// The run's one T, made value-initialised on first use in the run. Used outside a run, it
// lives until the next Start or Stop.
template <typename T>
T& RunState() {
  static const std::size_t index = detail::NewRunSlotIndex();
  detail::RunSlot* slot = detail::FindRunSlot(index);
  if (slot == nullptr) slot = &detail::AddRunSlot(index, std::make_unique<detail::RunSlotOf<T>>());
  return static_cast<detail::RunSlotOf<T>*>(slot)->value;
}

// Ends every run state, newest first. Stop calls it after the last window is destroyed.
void EndRunStates();

}  // namespace platform::window
