/* Times an X11 program from outside: starts it, waits for its first top-level window to show
 * something other than black (the X server's root is black with -br), watches the window settle,
 * and reports those times, the program's CPU time, and its peak memory when it is ended.
 *
 *   norvale_firstframe [--settle-ms N] [--idle-ms N] [--timeout-ms N] [--snapshot FILE.ppm]
 *                      -- program [args...]
 *
 * Prints one line of key=value pairs:
 *   first_frame_ms   exec to the first non-black content of the window
 *   settled_ms       exec to the last change of the content within --settle-ms after that
 *                    (the first screen complete: a program may show a frame before its content)
 *   start_cpu_ms     CPU time of all its threads until the first frame
 *   maxrss_kb        peak resident memory (wait4), over the whole run
 * and, with --idle-ms, idle_cpu_ms, idle_ticks (/proc/<pid>/stat utime + stime) and
 * idle_switches over that period after settling. Exits non-zero when the program ends or shows
 * nothing in time. --snapshot writes the window as it was at the first frame. */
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
/* Rows read to decide that the window shows something, and to follow its changes: a frame is
 * presented whole, so a few rows find it; reading only them keeps the polling light for the X
 * server that the program talks to. */
#define FIRST_ROWS 3
#define SETTLE_ROWS 9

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

/* Reads `rows` rows spread evenly down the window; returns 0 when it is not viewable. Sets
 * `*lit` when a pixel is not black, and `*hash` to a hash of the pixels read. */
static int ReadRows(Display* display, Window window, int rows, int* lit, uint64_t* hash) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return 0;
  *lit = 0;
  *hash = 1469598103934665603ULL;
  for (int part = 1; part <= rows; ++part) {
    XImage* row = XGetImage(display, window, 0, attributes.height * part / (rows + 1),
                            (unsigned)attributes.width, 1, AllPlanes, ZPixmap);
    if (row == NULL) continue;
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(row, x, 0) & 0xFFFFFF;
      if (pixel != 0) *lit = 1;
      *hash = (*hash ^ pixel) * 1099511628211ULL;
    }
    XDestroyImage(row);
  }
  return 1;
}

/* Writes what the window shows as a binary PPM, to check what was taken for the first frame. */
static void Snapshot(Display* display, Window window, const char* path) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return;
  XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                            (unsigned)attributes.height, AllPlanes, ZPixmap);
  if (image == NULL) return;
  FILE* f = fopen(path, "wb");
  if (f != NULL) {
    fprintf(f, "P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                      (unsigned char)p};
        fwrite(rgb, 1, 3, f);
      }
    }
    fclose(f);
  }
  XDestroyImage(image);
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
  if (sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) !=
      2)
    return 0;
  use->ticks = (long long)(utime + stime);
  return 1;
}

/* Ends the program: SIGTERM (which SDL turns into a quit, as a close would), then SIGKILL if it
 * is still there after two seconds. */
static int EndProgram(pid_t pid, struct rusage* usage) {
  int status = 0;
  kill(pid, SIGTERM);
  const int64_t deadline = NowNs() + 2000000000LL;
  while (NowNs() < deadline) {
    if (wait4(pid, &status, WNOHANG, usage) == pid) return status;
    SleepNs(5000000);
  }
  kill(pid, SIGKILL);
  wait4(pid, &status, 0, usage);
  return status;
}

static void Usage(const char* self) {
  fprintf(stderr,
          "usage: %s [--settle-ms N] [--idle-ms N] [--timeout-ms N] [--snapshot FILE.ppm] -- "
          "program [args...]\n",
          self);
}

int main(int argc, char** argv) {
  long settleMs = 500;
  long idleMs = 0;
  long timeoutMs = 10000;
  const char* snapshot = NULL;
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
    } else if (strcmp(argv[first], "--snapshot") == 0) {
      snapshot = argv[++first];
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

  /* Until the first frame: every window mapped on the root, polled every millisecond. */
  Window windows[MAX_WINDOWS];
  int windowCount = 0;
  Window shown = None;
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
    for (int i = 0; i < windowCount && firstFrame < 0; ++i) {
      int lit = 0;
      uint64_t hash = 0;
      if (ReadRows(display, windows[i], FIRST_ROWS, &lit, &hash) && lit) {
        firstFrame = NowNs();
        shown = windows[i];
      }
    }
    if (firstFrame >= 0) break;
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      fprintf(stderr, "firstframe: %s ended (status %d) before showing a window\n", argv[first],
              status);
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
  /* What the start-up cost in CPU (all threads), against the time it took. */
  haveStartCpu = ReadCpu(pid, &atFirstFrame);
  if (snapshot != NULL) Snapshot(display, shown, snapshot);

  /* Settling: the same window followed for --settle-ms; the last change completes the first
   * screen. */
  int64_t settled = firstFrame;
  uint64_t lastHash = 0;
  int lit = 0;
  ReadRows(display, shown, SETTLE_ROWS, &lit, &lastHash);
  const int64_t settleEnd = firstFrame + (int64_t)settleMs * 1000000;
  while (NowNs() < settleEnd) {
    SleepNs(1000000);
    uint64_t hash = 0;
    if (ReadRows(display, shown, SETTLE_ROWS, &lit, &hash) && hash != lastHash) {
      lastHash = hash;
      settled = NowNs();
    }
  }

  struct CpuUse before = {0, 0, 0};
  struct CpuUse after = {0, 0, 0};
  int haveIdle = 0;
  if (idleMs > 0) {
    haveIdle = ReadCpu(pid, &before);
    SleepNs((int64_t)idleMs * 1000000);
    haveIdle = haveIdle && ReadCpu(pid, &after);
  }
  if (wait4(pid, &status, WNOHANG, &usage) == pid) {
    fprintf(stderr, "firstframe: %s ended (status %d) while it should have stayed\n", argv[first],
            status);
    return 1;
  }
  EndProgram(pid, &usage);
  XCloseDisplay(display);

  printf("first_frame_ms=%.3f settled_ms=%.3f maxrss_kb=%ld", (double)(firstFrame - start) / 1e6,
         (double)(settled - start) / 1e6, usage.ru_maxrss);
  if (haveStartCpu) printf(" start_cpu_ms=%.3f", (double)atFirstFrame.runNs / 1e6);
  if (haveIdle) {
    printf(" idle_cpu_ms=%.3f idle_ticks=%lld idle_switches=%lld",
           (double)(after.runNs - before.runNs) / 1e6, after.ticks - before.ticks,
           after.switches - before.switches);
  }
  printf("\n");
  return 0;
}
