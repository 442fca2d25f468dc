// Taking a real back end's input for a while, as the program's loop would between its waits:
// shared by the tests of the windowed back ends, whose displays answer in their own time.
#pragma once

#include <functional>
#include <vector>

#include "backend/Backend.h"

namespace norvale::test {

// Pumps the back end until `done` holds or `ms` have passed, collecting its input in `events`.
void Pump(platform::Backend& backend, std::vector<platform::InputEvent>& events,
          const std::function<bool(const std::vector<platform::InputEvent>&)>& done, int ms = 5000);

}  // namespace norvale::test
