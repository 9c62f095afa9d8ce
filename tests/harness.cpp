// Process runner of the test harness: fork, exec, and a poll loop that feeds standard input and
// drains standard output and standard error until the child exits or the time limit passes; and
// the name-to-path table of the built programs that the build generates (paths.inc).
#include "tests/harness.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <map>

namespace harness {

std::string bin(std::string_view p) {
  static const std::map<std::string, std::string, std::less<>> paths{
#include "paths.inc"
  };
  auto it = paths.find(p);
  if (it != paths.end()) return it->second;
  ADD_FAILURE() << "no built program named " << p;
  return std::string(p);
}

result run(const std::string& path, std::string_view input, const std::vector<std::string>& args,
           double seconds) {
  signal(SIGPIPE, SIG_IGN);  // a program may exit before reading all its input
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return {};
  // posix_spawn (a vfork-style clone) does not copy the parent's page tables, which matters
  // for a sanitizer-built parent with its large shadow mappings.
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The child gets the default SIGPIPE, as from a shell, although this process ignores it.
  posix_spawnattr_t at;
  posix_spawnattr_init(&at);
  sigset_t pipe_only;
  sigemptyset(&pipe_only), sigaddset(&pipe_only, SIGPIPE);
  posix_spawnattr_setsigdefault(&at, &pipe_only);
  posix_spawnattr_setflags(&at, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  int bad = posix_spawn(&pid, path.c_str(), &fa, &at, argv.data(), environ);
  posix_spawnattr_destroy(&at);
  posix_spawn_file_actions_destroy(&fa);
  close(in[0]), close(out[1]), close(err[1]);
  if (bad) {
    close(in[1]), close(out[0]), close(err[0]);
    return {"", "cannot start " + path, 127, false};
  }
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  result r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::size_t sent = 0;
  int wfd = in[1];
  if (input.empty()) close(wfd), wfd = -1;
  bool out_open = true, err_open = true;
  char buf[65536];
  while (out_open || err_open) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3] = {{out_open ? out[0] : -1, POLLIN, 0},
                     {err_open ? err[0] : -1, POLLIN, 0},
                     {wfd, POLLOUT, 0}};
    if (poll(fds, 3, int(std::min<long long>(left.count(), 1000))) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0)
        (i ? r.err : r.out).append(buf, std::size_t(got));
      else
        (i ? err_open : out_open) = false;
    }
    if (wfd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = write(wfd, input.data() + sent, input.size() - sent);
      if (put > 0) sent += std::size_t(put);
      if (put < 0 && errno != EAGAIN) sent = input.size();
      if (sent == input.size()) close(wfd), wfd = -1;
    }
  }
  if (wfd >= 0) close(wfd);
  close(out[0]), close(err[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}

void expect_clean(const result& r) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

std::vector<long long> answers(std::string_view program, std::string_view input) {
  result r = run(bin(program), input);
  expect_clean(r);
  std::vector<long long> v;
  std::istringstream ss(r.out);
  for (long long x; ss >> x;) v.push_back(x);
  return v;
}

void expect_table(std::string_view program, const std::vector<row>& rows) {
  const std::string path = bin(program);
  for (const row& c : rows) {
    SCOPED_TRACE(std::string(program) + ": " + c.name);
    result r = run(path, c.in);
    EXPECT_EQ(r.out, c.out);
    expect_clean(r);
  }
}

}  // namespace harness
