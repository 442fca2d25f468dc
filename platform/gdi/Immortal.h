// Storage for the layer's process-wide tables that is never destroyed, so that objects released
// by other layers' static destructors at exit still find their table.
#pragma once

namespace platform::gdi {

template <typename T>
union Immortal {
  T value;
  Immortal() : value() {}
  ~Immortal() {}  // deliberately leaves `value` alive until the process ends
};

}  // namespace platform::gdi
