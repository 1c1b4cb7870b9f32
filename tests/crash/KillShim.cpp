// Preloaded into the tool by crash_safe.py to kill it at an exact moment of its saving, or to
// make its flush fail:
//   W326_KILL_WRITE=K     the K-th write to a regular file writes half its bytes, then the
//                         process is killed at once (SIGKILL: no handler, no flush, no exit code)
//   W326_KILL_RENAME=K:W  the K-th rename, W "before" or "after" it is done
//   W326_FAIL_FSYNC=K:E   the K-th fsync (every one for K = 0) fails with errno E, as a full
//                         disk or a network file reports its failure at the flush
//   W326_COUNT=FILE       at the end, FILE gets "WRITES RENAMES": how many there were
// Standard output and error are no regular files here, so only the saving counts.
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long writes = 0, renames = 0, fsyncs = 0;

long Number(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::strtol(v, nullptr, 10) : 0;
}

[[noreturn]] void Die() {
  kill(getpid(), SIGKILL);
  for (;;) pause();
}

struct Counter {
  ~Counter() {
    if (const char* file = std::getenv("W326_COUNT")) {
      if (FILE* f = std::fopen(file, "w")) {
        std::fprintf(f, "%ld %ld\n", writes, renames);
        std::fclose(f);
      }
    }
  }
} counter;

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ++writes == Number("W326_KILL_WRITE")) {
    real(fd, buf, n / 2);
    Die();
  }
  return real(fd, buf, n);
}

extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  const char* when = std::getenv("W326_KILL_RENAME");
  const bool here = ++renames == Number("W326_KILL_RENAME");
  const bool after = when && std::strstr(when, ":after");
  if (here && !after) Die();
  const int r = real(from, to);
  if (here) Die();
  return r;
}

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  ++fsyncs;
  if (const char* fail = std::getenv("W326_FAIL_FSYNC")) {
    char* rest = nullptr;
    const long k = std::strtol(fail, &rest, 10);
    if ((k == 0 || k == fsyncs) && *rest == ':') {
      errno = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
      return -1;
    }
  }
  return real(fd);
}
