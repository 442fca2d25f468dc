// The queue itself: FIFO order, filters, dropping messages of dead windows, key state on removal.
#include "window/Queue.h"

#include "window/Window.h"

namespace platform::window {

namespace {

bool PassesWindowFilter(HWND target, HWND filter) {
  if (!filter) return true;
  if (filter == kThreadMessagesOnly) return target == nullptr;
  return target == filter || IsInside(target, filter);
}

// The modifiers come from the snapshot stored with the message. The key's own state is written
// last, so for VK_SHIFT or VK_CONTROL itself q.down wins over the snapshot.
void ApplyKeyState(const QueuedMessage& q) {
  auto& keys = Sys().keyDown;
  keys[VK_SHIFT] = q.shift;
  keys[VK_CONTROL] = q.ctrl;
  if (q.vk < keys.size()) keys[q.vk] = q.down;
}

}  // namespace

void Enqueue(QueuedMessage message) {
  Sys().queue.push_back(std::move(message));
}

void EnqueueFront(QueuedMessage message) {
  Sys().queue.push_front(std::move(message));
}

QueuedMessage MakeQueued(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  QueuedMessage q;
  q.msg = MSG{hwnd, msg, wParam, lParam, GetTickCount(), Sys().cursor};
  return q;
}

// Both ends are inclusive. Only 0-0 means everything; a minimum above the maximum lets nothing
// through.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

bool TakeQueued(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  auto& queue = Sys().queue;
  for (auto it = queue.begin(); it != queue.end();) {
    const MSG& m = it->msg;
    // Dropped even when only peeking, and without applying key state. Thread messages have no
    // window and are kept.
    if (m.hwnd && !Find(m.hwnd)) {
      it = queue.erase(it);
      continue;
    }
    if (!PassesWindowFilter(m.hwnd, filter) || !InRange(m.message, filterMin, filterMax)) {
      ++it;
      continue;
    }
    *out = m;
    if (remove) {
      // Key state changes only on removal, so a peek leaves it alone. It is read from the entry
      // before the erase destroys it.
      if (it->keyEvent) ApplyKeyState(*it);
      queue.erase(it);
    }
    return true;
  }
  return false;
}

}  // namespace platform::window
