// Pumping a back end's input for a while.
#include "BackendPump.h"

#include <chrono>
#include <thread>

namespace norvale::test {

void Pump(platform::Backend& backend, std::vector<platform::InputEvent>& events,
          const std::function<bool(const std::vector<platform::InputEvent>&)>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    while (auto event = backend.PollInput()) events.push_back(std::move(*event));
    // Asked only once the queue is drained, so `events` may run on past the input that satisfied
    // `done`. With an empty `done` the loop lasts the full `ms`.
    if (done && done(events)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace norvale::test
