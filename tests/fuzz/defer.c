// Link-time shim of the fuzzing build (tests/fuzz/run.sh), which redirects the programs' calls
// with -Wl,--wrap=read,--wrap=__uflow. It starts AFL++'s fork server at the first read of
// standard input instead of before main, so what a program does before it reads (the power
// table of prefix_match_count, static set-up) is done once, not once per input; and it ends
// each run right after main returns, without static destruction: freeing the tables that every
// run inherits costs more than the run itself. The replay under ASan runs the full exit.
// An exit before any read still starts the server, so the handshake never waits in vain.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

ssize_t __real_read(int fd, void* p, size_t n);
int __real___uflow(FILE* f);

static int started;

// Runs first among the exit handlers, since it is registered after every static constructor.
static void leave(int status, void* arg) {
  (void)arg;
  fflush(NULL);
  _exit(status);
}

static void start(void) {
  if (started) return;
  started = 1;
  on_exit(leave, NULL);
  __AFL_INIT();
}

ssize_t __wrap_read(int fd, void* p, size_t n) {
  if (fd == 0) start();
  return __real_read(fd, p, n);
}

int __wrap___uflow(FILE* f) {
  if (f == stdin) start();
  return __real___uflow(f);
}

static void start_at_exit(void) {
  if (started) return;
  started = 1;
  __AFL_INIT();
}

__attribute__((constructor)) static void fallback(void) { atexit(start_at_exit); }
