// The hand-off between the program's thread, which copies the tree whenever it settles, and the
// bridge's thread, which answers from the newest copy and sends the events that led to it.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "a11y/Tree.h"
#include "a11y/TreeChanges.h"

namespace platform::a11y {

class Channel {
public:
  Channel() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~Channel() {
    if (m_wake >= 0) ::close(m_wake);
  }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // The descriptor the bridge's thread polls: readable when something was handed over.
  int WakeFd() const { return m_wake; }
  void Wake() {
    const std::uint64_t one = 1;
    if (m_wake >= 0) [[maybe_unused]]
      const auto n = ::write(m_wake, &one, sizeof one);
  }
  void Drain() {
    std::uint64_t count = 0;
    if (m_wake >= 0) [[maybe_unused]]
      const auto n = ::read(m_wake, &count, sizeof count);
  }

  // From the program's thread.
  void Publish(Tree tree, std::vector<Event> events) {
    {
      std::lock_guard lock(m_mutex);
      m_tree = std::make_shared<const Tree>(std::move(tree));
      for (Event& e : events) m_events.push_back(std::move(e));
    }
    Wake();
  }

  // From the bridge's thread: the newest copy (null when none came since the last take) and the
  // events before it.
  std::shared_ptr<const Tree> Take(std::vector<Event>& events) {
    std::lock_guard lock(m_mutex);
    events.swap(m_events);
    m_events.clear();
    return std::move(m_tree);
  }

  void Stop() {
    m_stop.store(true);
    Wake();
  }
  bool Stopping() const { return m_stop.load(); }

  // Set by the bridge's thread while it serves: the program's thread then keeps the copy.
  // `fresh` asks for a copy told without events (the first after connecting).
  std::atomic<bool> wanted{false};
  std::atomic<bool> fresh{false};

private:
  int m_wake;
  std::mutex m_mutex;
  std::shared_ptr<const Tree> m_tree;
  std::vector<Event> m_events;
  std::atomic<bool> m_stop{false};
};

}  // namespace platform::a11y
