/* Times an X11 program from outside by watching its window as a user's eye would: it starts the
 * program, and from the moment its first top-level window maps, grabs the whole window through
 * MIT-SHM after every drawing the server reports (DAMAGE) and at least every millisecond, until
 * the window has not changed for --settle-ms. The last grab is the first screen as it ended up.
 *
 *   norvale_firstframe [--settle-ms N] [--idle-ms N] [--timeout-ms N] [--snapshot FILE.ppm]
 *                      [--frame-log FILE] [--memory-only] [--server-pid PID] -- program [args...]
 *
 * Prints one line of key=value pairs (times from the fork, in ms):
 *   first_visible_ms  the first grab with anything but black (Xvfb's root with -br): for most
 *                     windows the background the X server paints when it maps them
 *   first_frame_ms    the first grab that is not one uniform colour: the first pixels the program
 *                     itself drew
 *   settled_ms        the first grab equal, pixel for pixel over the whole window, to the last
 *                     one: the first screen complete
 *   start_cpu_ms      CPU time of all its threads at the first own pixels
 *   maxrss_kb         peak resident memory (wait4), over the whole run
 *   grabs, changes    grabs taken, and how many of them differed from the one before
 * With --server-pid PID (the X server's): server_rss_growth_kb, how much more the server holds
 * resident while the program shows than before it started (--memory-only runs only).
 * With --frame-log FILE (the program's NORVALE_FRAME_HASH_LOG, one "frame N HASH" line per frame
 * it presented, HASH the 64-bit FNV-1a of its 240 x 320 pixels): every distinct non-uniform grab
 * is reduced to the device screen (the window must then be the screen enlarged by a whole
 * factor, centred, each device pixel a uniform square) and looked up among those hashes:
 *   frames_logged, frames_seen (distinct non-uniform grabs), frames_unknown (seen but never
 *   presented whole by the program: half drawn; 0 is the only good value)
 * With --idle-ms: idle_cpu_ms, idle_ticks (/proc/<pid>/stat utime + stime) and idle_switches
 * over that period after settling. With --memory-only nothing is grabbed: the program runs
 * --settle-ms after its window maps, for its peak memory alone (large windows). Exits non-zero
 * when the program ends or shows nothing in time. --snapshot writes the last grab. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kScreenWidth = 240, kScreenHeight = 320, kMaxSeen = 4096, kMaxLogged = 65536 };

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

static uint64_t Fnv(uint64_t h, uint32_t pixel) {
  return (h ^ (pixel & 0xFFFFFFu)) * 1099511628211ULL;
}
#define FNV_START 14695981039346656037ULL

/* The window's pixels, grabbed whole into shared memory. */
struct Grabber {
  XImage* image;
  XShmSegmentInfo shm;
  int width, height;
};

static int OpenGrabber(Display* display, Window window, struct Grabber* g) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a)) return 0;
  memset(g, 0, sizeof *g);
  g->width = a.width;
  g->height = a.height;
  g->image = XShmCreateImage(display, a.visual, (unsigned)a.depth, ZPixmap, NULL, &g->shm,
                             (unsigned)a.width, (unsigned)a.height);
  if (g->image == NULL) return 0;
  g->shm.shmid = shmget(IPC_PRIVATE, (size_t)g->image->bytes_per_line * (size_t)g->image->height,
                        IPC_CREAT | 0600);
  if (g->shm.shmid < 0) return 0;
  g->shm.shmaddr = g->image->data = shmat(g->shm.shmid, NULL, 0);
  g->shm.readOnly = False;
  if (!XShmAttach(display, &g->shm)) return 0;
  XSync(display, False);
  shmctl(g->shm.shmid, IPC_RMID, NULL);
  return 1;
}

static void CloseGrabber(Display* display, struct Grabber* g) {
  if (g->image == NULL) return;
  XShmDetach(display, &g->shm);
  XDestroyImage(g->image);
  shmdt(g->shm.shmaddr);
  g->image = NULL;
}

static uint32_t Pixel(const struct Grabber* g, int x, int y) {
  return *(const uint32_t*)(g->image->data + (size_t)y * (size_t)g->image->bytes_per_line +
                            (size_t)x * 4) &
         0xFFFFFFu;
}

/* What one grab showed. */
struct Seen {
  uint64_t hash;  /* of the whole window */
  int lit;        /* any pixel not black */
  int uniform;    /* one colour all over */
  uint64_t frame; /* the device screen's hash (as the program logs it), 0 when not a screen */
};

/* The device screen the window shows, if it shows one: the window is the screen enlarged by the
 * largest whole factor that fits, centred, and each device pixel a uniform square. */
static uint64_t ScreenHash(const struct Grabber* g) {
  int k = g->width / kScreenWidth;
  if (g->height / kScreenHeight < k) k = g->height / kScreenHeight;
  if (k < 1) return 0;
  const int left = (g->width - kScreenWidth * k) / 2;
  const int top = (g->height - kScreenHeight * k) / 2;
  uint64_t h = FNV_START;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t p = Pixel(g, left + x * k, top + y * k);
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx)
          if (Pixel(g, left + x * k + dx, top + y * k + dy) != p) return 0;
      h = Fnv(h, p);
    }
  }
  return h == 0 ? 1 : h;
}

static int Grab(Display* display, Window window, struct Grabber* g, struct Seen* seen, int reduce) {
  if (!XShmGetImage(display, window, g->image, 0, 0, AllPlanes)) return 0;
  const uint32_t first = Pixel(g, 0, 0);
  seen->hash = FNV_START;
  seen->lit = 0;
  seen->uniform = 1;
  for (int y = 0; y < g->height; ++y) {
    for (int x = 0; x < g->width; ++x) {
      const uint32_t p = Pixel(g, x, y);
      seen->hash = Fnv(seen->hash, p);
      if (p != 0) seen->lit = 1;
      if (p != first) seen->uniform = 0;
    }
  }
  seen->frame = (reduce && !seen->uniform) ? ScreenHash(g) : 0;
  return 1;
}

/* Writes the last grab as a binary PPM. */
static void Snapshot(const struct Grabber* g, const char* path) {
  FILE* f = fopen(path, "wb");
  if (f == NULL) return;
  fprintf(f, "P6\n%d %d\n255\n", g->width, g->height);
  for (int y = 0; y < g->height; ++y) {
    for (int x = 0; x < g->width; ++x) {
      const uint32_t p = Pixel(g, x, y);
      const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                    (unsigned char)p};
      fwrite(rgb, 1, 3, f);
    }
  }
  fclose(f);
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

/* VmRSS of a process, in KB; -1 when it cannot be read. */
static long ResidentKb(long pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/status", pid);
  FILE* f = fopen(path, "r");
  if (f == NULL) return -1;
  char line[256];
  long kb = -1;
  while (fgets(line, sizeof line, f) != NULL)
    if (sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
  fclose(f);
  return kb;
}

/* The hashes of the frame log, or -1 when it cannot be read. */
static int ReadFrameLog(const char* path, uint64_t* hashes, int max) {
  FILE* f = fopen(path, "r");
  if (f == NULL) return -1;
  int n = 0;
  unsigned long number = 0;
  unsigned long long hash = 0;
  while (n < max && fscanf(f, "frame %lu %llx\n", &number, &hash) == 2)
    hashes[n++] = (uint64_t)hash;
  fclose(f);
  return n;
}

static void Usage(const char* self) {
  fprintf(stderr,
          "usage: %s [--settle-ms N] [--idle-ms N] [--timeout-ms N] [--snapshot FILE.ppm] "
          "[--frame-log FILE] [--memory-only] [--server-pid PID] -- program [args...]\n",
          self);
}

int main(int argc, char** argv) {
  long settleMs = 500;
  long idleMs = 0;
  long timeoutMs = 10000;
  const char* snapshot = NULL;
  const char* frameLog = NULL;
  int memoryOnly = 0;
  long serverPid = 0;
  int first = 1;
  for (; first < argc; ++first) {
    if (strcmp(argv[first], "--") == 0) {
      ++first;
      break;
    }
    if (strcmp(argv[first], "--memory-only") == 0) {
      memoryOnly = 1;
      continue;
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
    } else if (strcmp(argv[first], "--server-pid") == 0) {
      serverPid = atol(argv[++first]);
    } else if (strcmp(argv[first], "--frame-log") == 0) {
      frameLog = argv[++first];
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
  int damageEvent = 0, damageError = 0;
  if (!memoryOnly && (!XShmQueryExtension(display) ||
                      !XDamageQueryExtension(display, &damageEvent, &damageError))) {
    fprintf(stderr, "firstframe: the X server lacks MIT-SHM or DAMAGE\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  /* Every window mapped on the root from now on is reported, before the program starts. */
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const long serverBefore = serverPid > 0 ? ResidentKb(serverPid) : -1;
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

  const int64_t deadline = start + (int64_t)timeoutMs * 1000000;
  struct rusage usage;
  int status = 0;
  Window shown = None;
  /* Until the first top-level window maps. */
  while (shown == None) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && shown == None &&
          !event.xmap.override_redirect)
        shown = event.xmap.window;
    }
    if (shown != None) break;
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      fprintf(stderr, "firstframe: %s ended (status %d) before showing a window\n", argv[first],
              status);
      return 1;
    }
    if (NowNs() > deadline) {
      fprintf(stderr, "firstframe: %s mapped no window within %ld ms\n", argv[first], timeoutMs);
      EndProgram(pid, &usage);
      return 1;
    }
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 1);
  }
  const int64_t mapped = NowNs();

  int64_t firstVisible = -1, firstFrame = -1, settled = -1;
  long grabs = 0, changes = 0;
  struct CpuUse atFirstFrame = {0, 0, 0};
  int haveStartCpu = 0;
  struct Grabber grabber = {0};
  static struct Seen seen[kMaxSeen];
  static int64_t seenAt[kMaxSeen];
  int seenCount = 0;
  if (memoryOnly) {
    SleepNs((int64_t)settleMs * 1000000);
  } else {
    const Damage damage = XDamageCreate(display, shown, XDamageReportRawRectangles);
    if (!OpenGrabber(display, shown, &grabber)) {
      fprintf(stderr, "firstframe: cannot grab the window of %s\n", argv[first]);
      EndProgram(pid, &usage);
      return 1;
    }
    int64_t lastChange = mapped;
    struct Seen last = {0, 0, 0, 0};
    int haveLast = 0;
    for (;;) {
      struct Seen now;
      if (Grab(display, shown, &grabber, &now, frameLog != NULL)) {
        const int64_t t = NowNs();
        ++grabs;
        if (!haveLast || now.hash != last.hash) {
          ++changes;
          lastChange = t;
          last = now;
          haveLast = 1;
          if (seenCount < kMaxSeen) {
            seen[seenCount] = now;
            seenAt[seenCount++] = t;
          }
          if (firstVisible < 0 && now.lit) firstVisible = t;
          if (firstFrame < 0 && !now.uniform) {
            firstFrame = t;
            haveStartCpu = ReadCpu(pid, &atFirstFrame);
          }
        }
      }
      if (firstFrame >= 0 && NowNs() - lastChange > (int64_t)settleMs * 1000000) break;
      if (NowNs() > deadline) break;
      if (wait4(pid, &status, WNOHANG, &usage) == pid) {
        fprintf(stderr, "firstframe: %s ended (status %d) while it should have stayed\n",
                argv[first], status);
        return 1;
      }
      /* The next grab: at the next drawing the server reports, or in a millisecond. */
      int damaged = 0;
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damageEvent + XDamageNotify) damaged = 1;
      }
      if (!damaged) {
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 1);
        while (XPending(display) > 0) {
          XEvent event;
          XNextEvent(display, &event);
        }
      }
    }
    XDamageDestroy(display, damage);
    if (firstFrame < 0) {
      fprintf(stderr, "firstframe: %s drew nothing of its own within %ld ms\n", argv[first],
              timeoutMs);
      EndProgram(pid, &usage);
      return 1;
    }
    /* The first screen complete: the first grab equal to the last. */
    for (int i = 0; i < seenCount; ++i) {
      if (seen[i].hash == last.hash) {
        settled = seenAt[i];
        break;
      }
    }
    if (snapshot != NULL) Snapshot(&grabber, snapshot);
  }

  const long serverShowing = serverPid > 0 ? ResidentKb(serverPid) : -1;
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
  CloseGrabber(display, &grabber);
  XCloseDisplay(display);

  if (memoryOnly) {
    printf("mapped_ms=%.3f maxrss_kb=%ld", (double)(mapped - start) / 1e6, usage.ru_maxrss);
    if (serverBefore >= 0 && serverShowing >= 0)
      printf(" server_rss_growth_kb=%ld", serverShowing - serverBefore);
    printf("\n");
    return 0;
  }
  printf(
      "first_visible_ms=%.3f first_frame_ms=%.3f settled_ms=%.3f maxrss_kb=%ld grabs=%ld "
      "changes=%ld",
      (double)(firstVisible - start) / 1e6, (double)(firstFrame - start) / 1e6,
      (double)(settled - start) / 1e6, usage.ru_maxrss, grabs, changes);
  if (haveStartCpu) printf(" start_cpu_ms=%.3f", (double)atFirstFrame.runNs / 1e6);
  if (frameLog != NULL) {
    static uint64_t logged[kMaxLogged];
    const int n = ReadFrameLog(frameLog, logged, kMaxLogged);
    int distinct = 0, unknown = 0;
    for (int i = 0; i < seenCount; ++i) {
      if (seen[i].uniform) continue;
      int again = 0;
      for (int j = 0; j < i && !again; ++j) again = seen[j].hash == seen[i].hash;
      if (again) continue;
      ++distinct;
      int found = 0;
      for (int j = 0; j < n && !found; ++j)
        found = seen[i].frame != 0 && logged[j] == seen[i].frame;
      if (!found) ++unknown;
    }
    printf(" frames_logged=%d frames_seen=%d frames_unknown=%d", n, distinct, unknown);
  }
  if (haveIdle) {
    printf(" idle_cpu_ms=%.3f idle_ticks=%lld idle_switches=%lld",
           (double)(after.runNs - before.runNs) / 1e6, after.ticks - before.ticks,
           after.switches - before.switches);
  }
  printf("\n");
  return 0;
}
