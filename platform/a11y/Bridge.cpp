// The bridge's connection, as toolkits make it: org.a11y.Status on the session bus says whether
// accessibility is wanted (and its changes are followed); while it is, org.a11y.Bus gives the
// accessibility bus's address, where the application's root is embedded under the registry's
// desktop. A bus that cannot be reached or goes away leaves the program as it was.
#include "a11y/Bridge.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <cstring>

#include "a11y/StatusWatch.h"
#include "win/Report.h"
#include "window/Desktop.h"

namespace platform::a11y {
namespace {

constexpr const char* kStatusService = "org.a11y.Bus";
constexpr const char* kStatusPath = "/org/a11y/bus";
constexpr const char* kObjectPrefix = "/org/a11y/atspi/accessible";
constexpr int kSettleMs = 250;
// The longest a call of ours waits for its answer: the program's end waits for this thread, and
// a bus that answers slower than this is treated as one without accessibility.
constexpr std::uint64_t kCallTimeoutUs = 1000000;

struct Connection {
  Bridge bridge;
  bool statusChanged = false;
  bool refusedSaid = false;
};

bool ReadFlag(Bridge& b, const char* name) {
  sd_bus_error error{};
  int value = 0;
  const int r = b.sd.sd_bus_get_property_trivial(b.session, kStatusService, kStatusPath,
                                                 "org.a11y.Status", name, &error, 'b', &value);
  b.sd.sd_bus_error_free(&error);
  return r >= 0 && value != 0;
}

bool Wanted(Bridge& b) {
  return ReadFlag(b, "IsEnabled") || ReadFlag(b, "ScreenReaderEnabled");
}

int OnStatusChanged(sd_bus_message*, void* userdata, sd_bus_error*) {
  static_cast<Connection*>(userdata)->statusChanged = true;
  return 0;
}

// The status service starting or going away (the bus launcher restarts with the session's
// settings) is a change of the status too.
int OnNameOwnerChanged(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto* c = static_cast<Connection*>(userdata);
  const char* name = nullptr;
  if (c->bridge.sd.sd_bus_message_read(m, "s", &name) >= 0 && name != nullptr &&
      std::strcmp(name, kStatusService) == 0)
    c->statusChanged = true;
  return 0;
}

int OnCall(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return static_cast<Bridge*>(userdata)->Answer(m);
}

// Readers may ask for every object at once, to keep copies of their own that events then keep
// current; answered with none, each object is asked for as it is needed, from our own copy.
int OnCacheCall(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto& b = *static_cast<Bridge*>(userdata);
  const char* member = b.sd.sd_bus_message_get_member(m);
  if (member == nullptr || std::strcmp(member, "GetItems") != 0) return 0;
  sd_bus_message* reply = nullptr;
  if (b.sd.sd_bus_message_new_method_return(m, &reply) < 0) return -ENOMEM;
  b.sd.sd_bus_message_open_container(reply, 'a', "((so)(so)(so)iiassusau)");
  b.sd.sd_bus_message_close_container(reply);
  const int r = b.sd.sd_bus_send(nullptr, reply, nullptr);
  b.sd.sd_bus_message_unref(reply);
  return r < 0 ? r : 1;
}

int OnEmbedded(sd_bus_message* reply, void* userdata, sd_bus_error*) {
  auto& b = *static_cast<Bridge*>(userdata);
  if (b.sd.sd_bus_message_is_method_error(reply, nullptr)) return 0;
  const char* name = nullptr;
  const char* path = nullptr;
  if (b.sd.sd_bus_message_read(reply, "(so)", &name, &path) >= 0 && name && path) {
    b.desktopName = name;
    b.desktopPath = path;
  }
  return 0;
}

std::shared_ptr<const Tree> ApplicationOnly() {
  auto tree = std::make_shared<Tree>();
  Node app;
  app.path = kRootPath;
  app.role = Role::Application;
  app.interfaces = kApplication;
  tree->nodes.push_back(app);
  return tree;
}

void Disconnect(Bridge& b) {
  b.channel.wanted.store(false);
  if (b.bus != nullptr) b.sd.sd_bus_flush_close_unref(b.bus);
  b.bus = nullptr;
  b.tree.reset();
}

void Connect(Connection& c) {
  Bridge& b = c.bridge;
  sd_bus_error error{};
  sd_bus_message* reply = nullptr;
  int r = b.sd.sd_bus_call_method(b.session, kStatusService, kStatusPath, "org.a11y.Bus",
                                  "GetAddress", &error, &reply, "");
  b.sd.sd_bus_error_free(&error);
  if (r < 0) return;  // no accessibility bus: nothing to say
  const char* read = nullptr;
  std::string address;
  if (b.sd.sd_bus_message_read(reply, "s", &read) >= 0 && read != nullptr) address = read;
  b.sd.sd_bus_message_unref(reply);
  if (address.empty()) return;

  sd_bus* bus = nullptr;
  r = b.sd.sd_bus_new(&bus);
  if (r >= 0) r = b.sd.sd_bus_set_address(bus, address.c_str());
  if (r >= 0) r = b.sd.sd_bus_set_bus_client(bus, 1);
  if (r >= 0) r = b.sd.sd_bus_set_method_call_timeout(bus, kCallTimeoutUs);
  if (r >= 0) r = b.sd.sd_bus_start(bus);
  const char* unique = nullptr;
  if (r >= 0) r = b.sd.sd_bus_get_unique_name(bus, &unique);
  if (r >= 0) r = b.sd.sd_bus_add_fallback(bus, nullptr, kObjectPrefix, &OnCall, &b);
  if (r >= 0) r = b.sd.sd_bus_add_object(bus, nullptr, "/org/a11y/atspi/cache", &OnCacheCall, &b);
  if (r < 0) {
    if (!c.refusedSaid)
      Say(std::string(
              "screen readers cannot reach the program, the accessibility bus refused it: ") +
          std::strerror(-r));
    c.refusedSaid = true;
    if (bus != nullptr) b.sd.sd_bus_flush_close_unref(bus);
    return;
  }
  b.bus = bus;
  b.unique = unique;
  b.desktopName.clear();
  b.desktopPath.clear();
  b.tree = ApplicationOnly();
  b.sd.sd_bus_call_method_async(bus, nullptr, "org.a11y.atspi.Registry", kRootPath,
                                "org.a11y.atspi.Socket", "Embed", &OnEmbedded, &b, "(so)", unique,
                                kRootPath);
  // The program's thread copies the tree from now on; the first copy is told without events.
  b.channel.fresh.store(true);
  b.channel.wanted.store(true);
  window::RequestInput({});
}

// Milliseconds until a bus's own deadline, for poll (-1: none).
int PollTimeout(const SdBus& sd, sd_bus* bus, int current) {
  std::uint64_t deadline = 0;
  if (bus == nullptr || sd.sd_bus_get_timeout(bus, &deadline) < 0 || deadline == UINT64_MAX)
    return current;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
  const int ms = deadline <= nowUs ? 0 : static_cast<int>((deadline - nowUs + 999) / 1000);
  return current < 0 ? ms : std::min(current, ms);
}

// Handles what a bus has read; false when the bus is gone.
bool Process(const SdBus& sd, sd_bus* bus) {
  int r = 0;
  while ((r = sd.sd_bus_process(bus, nullptr)) > 0) {
  }
  return r >= 0;
}

}  // namespace

void RunBridge(Channel& channel) {
  // The first frame has just gone out; the rest of the first screen, and the display server
  // drawing it, come before loading and connecting, which take a few milliseconds of CPU.
  pollfd settle{channel.WakeFd(), POLLIN, 0};
  ::poll(&settle, 1, kSettleMs);
  if (channel.Stopping()) return;
  {
    // Nothing of libsystemd is loaded until accessibility is wanted.
    StatusWatch watch;
    switch (watch.Open()) {
      case StatusWatch::Opened::NoBus:
        return;
      case StatusWatch::Opened::Watching:
        if (!watch.WaitUntilWanted(channel.WakeFd())) return;  // ending, or the bus went away
        break;
      case StatusWatch::Opened::NotSpoken:
        break;  // sd-bus reads the status itself
    }
  }
  const SdBus* sd = LoadSdBus();
  if (sd == nullptr) return;
  Connection c{Bridge(channel, *sd)};
  Bridge& b = c.bridge;
  if (sd->sd_bus_open_user(&b.session) < 0) return;
  sd->sd_bus_set_method_call_timeout(b.session, kCallTimeoutUs);
  sd->sd_bus_match_signal(b.session, nullptr, kStatusService, kStatusPath,
                          "org.freedesktop.DBus.Properties", "PropertiesChanged", &OnStatusChanged,
                          &c);
  sd->sd_bus_match_signal(b.session, nullptr, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameOwnerChanged", &OnNameOwnerChanged, &c);
  c.statusChanged = true;
  while (!channel.Stopping()) {
    if (!Process(*sd, b.session)) break;  // the session is gone: so is the program's desktop
    if (c.statusChanged) {
      c.statusChanged = false;
      const bool wanted = Wanted(b);
      if (wanted && b.bus == nullptr) Connect(c);
      if (!wanted && b.bus != nullptr) Disconnect(b);
    }
    channel.Drain();
    std::vector<Event> events;
    std::shared_ptr<const Tree> newest = channel.Take(events);
    if (b.bus != nullptr) {
      if (newest) b.tree = std::move(newest);
      for (const Event& e : events) b.Send(e);
      if (!Process(*sd, b.bus)) Disconnect(b);  // the accessibility bus went away
    }
    if (c.statusChanged) continue;

    pollfd fds[3] = {
        {channel.WakeFd(), POLLIN, 0},
        {sd->sd_bus_get_fd(b.session), static_cast<short>(sd->sd_bus_get_events(b.session)), 0},
        {-1, 0, 0}};
    if (b.bus != nullptr)
      fds[2] = {sd->sd_bus_get_fd(b.bus), static_cast<short>(sd->sd_bus_get_events(b.bus)), 0};
    int timeout = PollTimeout(*sd, b.session, -1);
    timeout = PollTimeout(*sd, b.bus, timeout);
    if (::poll(fds, 3, timeout) < 0 && errno != EINTR) break;
  }
  Disconnect(b);
  sd->sd_bus_flush_close_unref(b.session);
}

}  // namespace platform::a11y
