/* Times a Wayland program from outside: starts it with libwayland's request log on, reads the
 * log as it comes, and notes the first wl_surface.commit that follows an attach of a buffer (the
 * first frame handed to the compositor); then lets it settle, reads its memory, and ends it.
 * Works alike for every libwayland client, Norvale's back end and weston-simple-shm among them.
 *
 *   norvale_wlfirstframe [--settle-ms N] [--timeout-ms N] -- program [args...]
 *
 * Prints one line of key=value pairs:
 *   first_frame_ms  exec to that first commit (the log's own time stamps, CLOCK_REALTIME)
 *   start_cpu_ms    CPU time of all its threads by the end of the settling
 *   hwm_kb          peak resident memory (VmHWM) just before it is ended
 *   shmem_kb        of which shared memory (RssShmem: the wl_shm buffers)
 *   maxrss_kb       peak resident memory (wait4), over the whole run
 *   threads         its threads then
 *   libs            the shared libraries it had mapped, comma-separated
 * The log costs both programs of a comparison alike. Exits non-zero when the program ends or
 * commits nothing in time. */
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

static int64_t RealUs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

/* "key:   value kB" of /proc/<pid>/status. */
static long Status(pid_t pid, const char* key) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  long value = -1;
  const size_t n = strlen(key);
  while (fgets(line, sizeof line, f))
    if (strncmp(line, key, n) == 0 && line[n] == ':') {
      value = strtol(line + n + 1, NULL, 10);
      break;
    }
  fclose(f);
  return value;
}

static double CpuMs(pid_t pid) {
  char path[64], buf[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  size_t got = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[got] = '\0';
  const char* p = strrchr(buf, ')');
  if (!p) return -1;
  unsigned long utime = 0, stime = 0;
  /* After the name: state, then fields 4..13, utime is 14 and stime 15. */
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
    return -1;
  return (double)(utime + stime) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
}

/* The file names of the shared objects in /proc/<pid>/maps, once each. */
static void Libs(pid_t pid, char* out, size_t size) {
  char path[64], line[512];
  snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
  out[0] = '\0';
  FILE* f = fopen(path, "r");
  if (!f) return;
  while (fgets(line, sizeof line, f)) {
    char* name = strrchr(line, '/');
    if (!name || !strstr(name, ".so")) continue;
    name++;
    name[strcspn(name, "\n")] = '\0';
    char needle[256];
    snprintf(needle, sizeof needle, ",%s,", name);
    char have[8192];
    snprintf(have, sizeof have, ",%s,", out);
    if (strstr(have, needle)) continue;
    if (strlen(out) + strlen(name) + 2 >= size) break;
    if (out[0]) strcat(out, ",");
    strcat(out, name);
  }
  fclose(f);
}

int main(int argc, char** argv) {
  int settle_ms = 500, timeout_ms = 10000, i = 1;
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strcmp(argv[i], "--settle-ms") == 0 && i + 1 < argc)
      settle_ms = atoi(argv[++i]);
    else if (strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc)
      timeout_ms = atoi(argv[++i]);
  }
  if (i + 1 >= argc) {
    fprintf(stderr, "usage: norvale_wlfirstframe [--settle-ms N] [--timeout-ms N] -- program...\n");
    return 2;
  }
  char** command = argv + i + 1;
  int fds[2];
  if (pipe(fds) != 0) return 1;
  const int64_t start_us = RealUs();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    setenv("WAYLAND_DEBUG", "client", 1);
    execvp(command[0], command);
    _exit(127);
  }
  close(fds[1]);
  /* The log's stamps are CLOCK_REALTIME in microseconds cut to 32 bits, printed as
   * "[milliseconds.microseconds]": compared with the start cut the same way. */
  const uint32_t start_stamp = (uint32_t)start_us;
  char line[4096];
  size_t have = 0;
  double first_ms = -1;
  char surface_attached[64] = "";
  const int64_t deadline = RealUs() + (int64_t)timeout_ms * 1000;
  while (first_ms < 0 && RealUs() < deadline) {
    struct pollfd p = {fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(fds[0], line + have, sizeof line - 1 - have);
    if (n <= 0) break;
    have += (size_t)n;
    line[have] = '\0';
    char* end;
    while ((end = strchr(line, '\n')) != NULL) {
      *end = '\0';
      unsigned sec = 0, msec = 0; /* milliseconds and microseconds */
      char object[64];
      /* "[1234567.890]  -> wl_surface@3.attach(wl_buffer@7, 0, 0)" */
      if (sscanf(line, "[%u.%u]  -> %63[^.(].", &sec, &msec, object) == 3) {
        const char* request = strchr(line, '.');
        request = request ? strchr(request + 1, '.') : NULL;
        if (strncmp(object, "wl_surface@", 11) == 0 && request) {
          if (strncmp(request, ".attach(wl_buffer@", 18) == 0)
            snprintf(surface_attached, sizeof surface_attached, "%s", object);
          else if (strncmp(request, ".commit(", 8) == 0 && strcmp(object, surface_attached) == 0 &&
                   first_ms < 0) {
            const uint32_t stamp = (uint32_t)sec * 1000u + (uint32_t)msec;
            first_ms = (double)(uint32_t)(stamp - start_stamp) / 1000.0;
          }
        }
      }
      const size_t used = (size_t)(end + 1 - line);
      memmove(line, end + 1, have - used);
      have -= used;
      line[have] = '\0';
    }
    if (have == sizeof line - 1) have = 0;
  }
  /* Keep draining the log while the program settles, so it never blocks on a full pipe. */
  const int64_t settle_end = RealUs() + (int64_t)settle_ms * 1000;
  while (RealUs() < settle_end) {
    struct pollfd p = {fds[0], POLLIN, 0};
    if (poll(&p, 1, 20) > 0 && read(fds[0], line, sizeof line) <= 0) break;
  }
  const long hwm = Status(pid, "VmHWM"), shmem = Status(pid, "RssShmem");
  const long threads = Status(pid, "Threads");
  const double cpu = CpuMs(pid);
  static char libs[8192];
  Libs(pid, libs, sizeof libs);
  kill(pid, SIGTERM);
  int status = 0;
  struct rusage usage;
  /* Drain until it is gone. */
  for (;;) {
    struct pollfd p = {fds[0], POLLIN, 0};
    if (poll(&p, 1, 50) > 0 && read(fds[0], line, sizeof line) > 0) continue;
    if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
  }
  if (first_ms < 0) {
    fprintf(stderr, "wlfirstframe: %s committed no buffer in time\n", command[0]);
    return 1;
  }
  printf(
      "first_frame_ms=%.1f start_cpu_ms=%.0f hwm_kb=%ld shmem_kb=%ld maxrss_kb=%ld threads=%ld "
      "libs=%s\n",
      first_ms, cpu, hwm, shmem, usage.ru_maxrss, threads, libs);
  return 0;
}
