// The accessibility bridge as the program's start sees it: made once the window system runs, it
// waits for the first frame, then looks on the session bus whether accessibility is wanted, and
// while it is serves screen readers on the accessibility bus from its own thread. Without a
// session bus, or an accessibility bus, nothing else happens and the program runs as before.
#pragma once

#include <memory>
#include <string>

namespace platform::a11y {

class Accessibility {
public:
  // `applicationName` is what readers call the program. Call after window::Start.
  explicit Accessibility(std::string applicationName);
  // Ends the bridge's thread and its connections.
  ~Accessibility();
  Accessibility(const Accessibility&) = delete;
  Accessibility& operator=(const Accessibility&) = delete;

  struct Impl;

private:
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::a11y
