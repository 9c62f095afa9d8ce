// Link-time shim of the fuzzing build (tests/fuzz/run.sh), which redirects the programs' calls
// with -Wl,--wrap=read,--wrap=__uflow. It starts AFL++'s fork server at the first read of
// standard input instead of before main, so what a program does before it reads (its static
// set-up, the choice of its vector kernels) is done once, not once per input; and it ends each
// run right after main returns, without static destruction: freeing the storage that a run
// built costs more than a small run itself. Before it ends the run it writes out the answers
// still in the suite's output buffer (io::out of common/output.hpp, the one object of that name
// in the program, since it is an inline variable) and the C streams, so the fuzzing build
// prints what the release build prints. The replay under ASan runs the full exit. An exit
// before any read still starts the server, so the handshake never waits in vain.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "common/output.hpp"

extern "C" {
ssize_t __real_read(int fd, void* p, size_t n);
int __real___uflow(FILE* f);
ssize_t __wrap_read(int fd, void* p, size_t n);
int __wrap___uflow(FILE* f);
}

// Named, not anonymous: __AFL_INIT declares a function that must keep external linkage.
namespace fuzz_shim {

static bool started;

// Runs first among the exit handlers, since it is registered after every static constructor.
static void leave(int status, void*) {
  io::out.flush();  // ends the process itself, status 1, when the write fails
  fflush(nullptr);
  _exit(status);
}

void start() {
  if (started) return;
  started = true;
  on_exit(leave, nullptr);
  __AFL_INIT();
}

void start_at_exit() {
  if (started) return;
  started = true;
  __AFL_INIT();
}

// Registered before main: at exit, starts the server when no read has.
[[gnu::constructor]] static void fallback() { atexit(start_at_exit); }

}  // namespace fuzz_shim

ssize_t __wrap_read(int fd, void* p, size_t n) {
  if (fd == 0) fuzz_shim::start();
  return __real_read(fd, p, n);
}

int __wrap___uflow(FILE* f) {
  if (f == stdin) fuzz_shim::start();
  return __real___uflow(f);
}
