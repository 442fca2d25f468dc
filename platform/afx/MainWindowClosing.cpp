// The handler for the main window's closing, run once.
#include "afx/MainWindowClosing.h"

#include <utility>

namespace platform::afx {
namespace {

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void SetMainWindowClosingHandler(std::function<void()> handler) {
  Handler() = std::move(handler);
}

void MainWindowClosing() {
  // Taken out first, so a handler that ends the dialog again does not run twice.
  std::function<void()> handler = std::exchange(Handler(), nullptr);
  if (handler) handler();
}

}  // namespace platform::afx
