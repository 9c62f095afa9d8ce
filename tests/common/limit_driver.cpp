// limit_driver KIB PROGRAM: runs PROGRAM (a path, no arguments) with its address space limited
// to KIB KiB (RLIMIT_AS), so that its requests for storage beyond that are refused; standard
// input, output and error are PROGRAM's own. Exit status 2 when the limit cannot be set or the
// program cannot be started.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const rlim_t bytes = rlim_t(std::strtoull(argv[1], nullptr, 10)) * 1024;
  const rlimit lim{bytes, bytes};
  if (setrlimit(RLIMIT_AS, &lim) != 0) return 2;
  char* args[] = {argv[2], nullptr};
  execv(argv[2], args);
  return 2;
}
