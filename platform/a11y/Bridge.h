// The bridge's own thread: follows whether accessibility is wanted on the session bus, and
// while it is, is connected to the accessibility bus, embedded under the registry's desktop,
// answering readers from the newest copy of the tree and sending the events that led to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "a11y/Channel.h"
#include "a11y/SdBus.h"
#include "a11y/Tree.h"

namespace platform::a11y {

// Runs until the channel stops, or the session bus cannot be reached or goes away.
void RunBridge(Channel& channel);

// The state of the bridge's thread, shared by its connection (Bridge.cpp) and its answers
// (Answers.cpp).
struct Bridge {
  Bridge(Channel& c, const SdBus& s) : channel(c), sd(s) {}

  Channel& channel;
  const SdBus& sd;
  sd_bus* session = nullptr;
  sd_bus* bus = nullptr;    // the accessibility bus while connected
  std::string unique;       // our name on it
  std::string desktopName;  // the registry's desktop, the application's parent
  std::string desktopPath;
  std::shared_ptr<const Tree> tree;
  int applicationId = 0;

  // Answers a method call to one of our objects; 0 when it is none of ours.
  int Answer(sd_bus_message* call);
  // Sends one event as its signal.
  void Send(const Event& event);
};

}  // namespace platform::a11y
