// The start-up check for a second start of the same executable. The device does it with a
// mutex named after the executable's full path; here the same name (backslashes turned to
// slashes) is hashed into a lock file and a Unix socket in a folder only this user can reach.
//
//   namespace si = platform::instance;
//   si::Options options;
//   options.activationToken = TokenThisStartWasGiven();
//   si::Outcome outcome = si::CheckSingleInstance(options, [](std::string token) {
//     RaiseWhenTheWindowSystemNextRuns(std::move(token));
//   });
//   if (outcome.decision() == si::Decision::AlreadyRunning) std::exit(si::kAlreadyRunningExitCode);
//   // ... open the window, then outcome.guard->Listen(); run, holding outcome.guard; destroy it
//   // when the main window begins to close, and before the back end goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "instance/InstanceGuard.h"

namespace platform::instance {

// A second start that handed over to the running instance ends with -1 (255 to the shell),
// without showing a window.
inline constexpr int kAlreadyRunningExitCode = -1;

struct Options {
  // The executable whose instances are counted; empty: the running one (RunningExecutableKey).
  std::string exePath;
  // The folder for the lock and the socket, instead of $XDG_RUNTIME_DIR or <tmpRoot>/norvale-<uid>;
  // it must pass the same check (ours, a real directory, no group or other access, writable).
  std::string runtimeDirOverride;
  // Where the private folder is made when $XDG_RUNTIME_DIR is unset or unusable.
  std::string tmpRoot = "/tmp";
  // How the wait between attempts sleeps; empty: really sleeps. Called on a thread of its own at
  // idle priority (see IdleWait.h).
  std::function<void(int ms)> sleep;
  // Attempts to reach the running instance, and the wait after each failed one.
  int attempts = 3;
  int retryDelayMs = 1000;
  // How long each side waits for the other's line.
  int answerTimeoutMs = 500;
  // The desktop's token for bringing a window to the front, as this start was given it (from
  // $XDG_ACTIVATION_TOKEN on Wayland, $DESKTOP_STARTUP_ID on X11): handed to the running
  // instance with the request when this start finds one, so the desktop lets it come up. Sent
  // only when IsActivationToken (RaiseProtocol.h) holds for it; empty: none.
  std::string activationToken;
};

enum class Decision {
  Run,            // start normally
  AlreadyRunning  // another instance was brought to the front: end the process now
};

enum class Status {
  Primary,   // this process holds the lock; `guard` answers later starts once it listens
  Raised,    // another instance holds it and took the request, or has requests waiting that it
             // has not read yet (it is stopped or busy): Decision::AlreadyRunning
  NoAnswer,  // another holds it but could never be reached; start anyway, without a guard
  Unchecked  // no safe runtime folder, no executable identity, or the lock file would not open
};

struct Outcome {
  Status status = Status::Unchecked;
  // Set for Status::Primary: hold it until the process ends.
  std::unique_ptr<InstanceGuard> guard;
  // Why the check was skipped or the holder could not be reached; for Status::Raised, empty when
  // the request was delivered, else why it was not (the holder comes up for those before it).
  std::string detail;

  Decision decision() const {
    return status == Status::Raised ? Decision::AlreadyRunning : Decision::Run;
  }
};

// Makes the check. The first instance gets the guard, whose listener thread, once started with
// Listen(), calls `onRaise` with the later start's activation token (empty when it brought none
// or an invalid one) each time a later start asks for the window (from that thread: set a flag
// and wake the user-interface thread, touch nothing else), until the guard is destroyed; so the
// program destroys the guard before what `onRaise` touches.
// A later start asks the running one up to `attempts` times; an attempt succeeds as soon as the
// running one's socket takes the request, or at once when its queue is full of requests it has
// not read yet (a stopped or busy instance, which comes to the front for those), and fails
// while nobody listens there yet. After each failed attempt it waits `retryDelayMs` at idle
// priority, and takes the lock itself if it has become free meanwhile.
Outcome CheckSingleInstance(const Options& options, RaiseHandler onRaise);

}  // namespace platform::instance
