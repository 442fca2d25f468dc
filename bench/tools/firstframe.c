/* Times an X11 program from outside: starts it, waits for its first top-level window to show
 * something other than black (the X server's root is black with -br), and reports that time,
 * the program's CPU time over an optional idle period, and its peak memory when it is ended.
 *
 *   norvale_firstframe [--settle-ms N] [--idle-ms N] [--timeout-ms N] -- program [args...]
 *
 * Prints one line: first_frame_ms=... maxrss_kb=... start_cpu_ms=... (CPU time until the first
 * frame) and, with --idle-ms, idle_cpu_ms=... idle_ticks=... idle_switches=... on success, and exits non-zero when the program exits or times out first. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_WINDOWS 16

static int64_t NowNs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

static void SleepNs(int64_t ns) {
  struct timespec ts = {(time_t)(ns / 1000000000), (long)(ns % 1000000000)};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

/* Windows vanish under us (the program ends, SDL replaces one): such errors only mean "not
 * this one". */
static int IgnoreErrors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

/* True when one of three rows across the window (a quarter, half and three quarters down) has
 * a pixel that is not black. A frame is presented whole, so three rows find it; reading only
 * them keeps the polling light for the X server the program talks to. */
static int ShowsContent(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return 0;
  for (int part = 1; part <= 3; ++part) {
    XImage* row = XGetImage(display, window, 0, attributes.height * part / 4, (unsigned)attributes.width, 1,
                            AllPlanes, ZPixmap);
    if (row == NULL) continue;
    int found = 0;
    for (int x = 0; x < attributes.width && !found; ++x) found = (XGetPixel(row, x, 0) & 0xFFFFFF) != 0;
    XDestroyImage(row);
    if (found) return 1;
  }
  return 0;
}

/* The CPU time the process has had (all its threads), from the scheduler's own nanosecond
 * counts in /proc/<pid>/task/<tid>/schedstat, its context switches, and the clock ticks of
 * /proc/<pid>/stat (utime + stime). */
struct CpuUse {
  int64_t runNs;
  long long switches;
  long long ticks;
};

static int ReadCpu(pid_t pid, struct CpuUse* use) {
  memset(use, 0, sizeof *use);
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  if (tasks == NULL) return 0;
  struct dirent* entry;
  while ((entry = readdir(tasks)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    char file[320];
    snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, entry->d_name);
    FILE* f = fopen(file, "r");
    if (f == NULL) continue;
    long long run = 0, wait = 0, slices = 0;
    if (fscanf(f, "%lld %lld %lld", &run, &wait, &slices) == 3) {
      use->runNs += run;
      use->switches += slices;
    }
    fclose(f);
  }
  closedir(tasks);
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* f = fopen(path, "r");
  if (f == NULL) return 0;
  char buffer[1024];
  const size_t n = fread(buffer, 1, sizeof buffer - 1, f);
  fclose(f);
  buffer[n] = '\0';
  /* The fields after the command name (which may hold spaces) start after its ')'. */
  const char* rest = strrchr(buffer, ')');
  if (rest == NULL) return 0;
  unsigned long long utime = 0, stime = 0;
  /* state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime */
  if (sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return 0;
  use->ticks = (long long)(utime + stime);
  return 1;
}

/* Ends the program as a person's close would not reach it here (no window manager): SIGTERM,
 * which SDL turns into a quit, then SIGKILL if it is still there after two seconds. */
static int EndProgram(pid_t pid, struct rusage* usage) {
  int status = 0;
  kill(pid, SIGTERM);
  const int64_t deadline = NowNs() + 2000000000LL;
  while (NowNs() < deadline) {
    const pid_t done = wait4(pid, &status, WNOHANG, usage);
    if (done == pid) return status;
    SleepNs(5000000);
  }
  kill(pid, SIGKILL);
  wait4(pid, &status, 0, usage);
  return status;
}

static void Usage(const char* self) {
  fprintf(stderr, "usage: %s [--settle-ms N] [--idle-ms N] [--timeout-ms N] -- program [args...]\n", self);
}

int main(int argc, char** argv) {
  long settleMs = 300;
  long idleMs = 0;
  long timeoutMs = 10000;
  int first = 1;
  for (; first < argc; ++first) {
    if (strcmp(argv[first], "--") == 0) {
      ++first;
      break;
    }
    if (first + 1 >= argc) {
      Usage(argv[0]);
      return 2;
    }
    if (strcmp(argv[first], "--settle-ms") == 0) {
      settleMs = atol(argv[++first]);
    } else if (strcmp(argv[first], "--idle-ms") == 0) {
      idleMs = atol(argv[++first]);
    } else if (strcmp(argv[first], "--timeout-ms") == 0) {
      timeoutMs = atol(argv[++first]);
    } else {
      Usage(argv[0]);
      return 2;
    }
  }
  if (first >= argc) {
    Usage(argv[0]);
    return 2;
  }

  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "firstframe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  /* Every window mapped on the root from now on is reported, before the program starts. */
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const int64_t start = NowNs();
  const pid_t pid = fork();
  if (pid < 0) {
    perror("firstframe: fork");
    return 1;
  }
  if (pid == 0) {
    close(ConnectionNumber(display));
    execvp(argv[first], argv + first);
    perror("firstframe: exec");
    _exit(127);
  }

  Window windows[MAX_WINDOWS];
  int windowCount = 0;
  int64_t firstFrame = -1;
  const int64_t deadline = start + (int64_t)timeoutMs * 1000000;
  struct rusage usage;
  int status = 0;
  struct CpuUse atFirstFrame = {0, 0, 0};
  int haveStartCpu = 0;
  while (firstFrame < 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && windowCount < MAX_WINDOWS)
        windows[windowCount++] = event.xmap.window;
    }
    for (int i = 0; i < windowCount && firstFrame < 0; ++i)
      if (ShowsContent(display, windows[i])) firstFrame = NowNs();
    if (firstFrame >= 0) {
      /* What the start-up cost in CPU (all threads), against the time it took. */
      haveStartCpu = ReadCpu(pid, &atFirstFrame);
      break;
    }
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      fprintf(stderr, "firstframe: %s ended (status %d) before showing a window\n", argv[first], status);
      return 1;
    }
    if (NowNs() > deadline) {
      fprintf(stderr, "firstframe: %s showed nothing within %ld ms\n", argv[first], timeoutMs);
      EndProgram(pid, &usage);
      return 1;
    }
    if (windowCount == 0) {
      /* Nothing mapped yet: sleep on the connection, which the map wakes at once. */
      struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, 1);
    } else {
      SleepNs(1000000);
    }
  }

  SleepNs((int64_t)settleMs * 1000000);
  struct CpuUse before = {0, 0, 0};
  struct CpuUse after = {0, 0, 0};
  int haveIdle = 0;
  if (idleMs > 0) {
    haveIdle = ReadCpu(pid, &before);
    SleepNs((int64_t)idleMs * 1000000);
    haveIdle = haveIdle && ReadCpu(pid, &after);
  }
  if (wait4(pid, &status, WNOHANG, &usage) == pid) {
    fprintf(stderr, "firstframe: %s ended (status %d) while it should have stayed\n", argv[first], status);
    return 1;
  }
  EndProgram(pid, &usage);
  XCloseDisplay(display);

  printf("first_frame_ms=%.3f maxrss_kb=%ld", (double)(firstFrame - start) / 1e6, usage.ru_maxrss);
  if (haveStartCpu) printf(" start_cpu_ms=%.3f", (double)atFirstFrame.runNs / 1e6);
  if (haveIdle) {
    printf(" idle_cpu_ms=%.3f idle_ticks=%lld idle_switches=%lld", (double)(after.runNs - before.runNs) / 1e6,
           after.ticks - before.ticks, after.switches - before.switches);
  }
  printf("\n");
  return 0;
}
