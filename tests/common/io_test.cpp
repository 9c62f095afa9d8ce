// The output side of every program, as a user meets it: typed into a terminal (a pseudo-terminal,
// one line at a time), each answer must be on the screen before the next line is typed; with
// standard output on /dev/full, the program must say so in one line on standard error and exit
// with status 1 instead of losing its answers silently.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness.hpp"

namespace {

constexpr double step_seconds = 20;  // sanitizer builds start slowly

// One typed line and the output that must have appeared once it is typed (the total so far).
using session = std::vector<std::pair<std::string, std::string>>;

struct program_session {
  const char* program;
  session steps;
};

// A line "\x04" is the terminal's end-of-file key at the start of a line.
const program_session sessions[] = {
    {"typed_pick_ranked",
     {{"2\n", ""}, {"1 1\n", ""}, {"1 1 2 3 4\n", "110355024\n"}, {"0 0\n", "110355024\n100000000\n"}}},
    {"typed_pick_plain",
     {{"2\n", ""}, {"1 1\n", ""}, {"1 1 2 3 4\n", "110355024\n"}, {"0 0\n", "110355024\n100000000\n"}}},
    {"typed_pick_sets",
     {{"2\n", ""}, {"1 1\n", ""}, {"1 -200 0 0 0\n", "-100000000\n"},
      {"0 0\n", "-100000000\n100000000\n"}}},
    {"range_triangle_sort",
     {{"3 2\n", ""}, {"3 4 5\n", ""}, {"1 3\n", "12\n"}, {"1 2\n", "12\n-1\n"}, {"\x04", "12\n-1\n"}}},
    {"range_triangle_tree",
     {{"3 2\n", ""}, {"3 4 5\n", ""}, {"1 3\n", "12\n"}, {"1 2\n", "12\n-1\n"}, {"\x04", "12\n-1\n"}}},
    {"bracket_reorder",
     {{"2\n", ""}, {"2 1\n", ""}, {")(\n", "1\n1 2\n"}, {"6 3\n", "1\n1 2\n"},
      {"((()))\n", "1\n1 2\n2\n2 4\n4 5\n"}}},
    {"prefix_match_count", {{"2\n", ""}, {"abacaba\n", "9\n"}, {"aaaaa\n", "9\n10\n"}}},
    {"factorial_mod", {{"10\n", "628791\n"}, {"13\n", "628791\n2119\n"}, {"\x04", "628791\n2119\n"}}},
};

// Runs path with standard input and output on a new pseudo-terminal (no echo, no output
// translation, line editing on as at a shell) and standard error on a pipe; types each step's
// line and waits until the output so far equals the step's text. Returns the stderr text and the
// exit status, after the program ends (it is killed if a step or the end times out).
std::pair<std::string, int> type_session(const std::string& path, const session& steps) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) || unlockpt(master)) return {"no pseudo-terminal", -1};
  std::string slave = ptsname(master);
  int sfd = open(slave.c_str(), O_RDWR | O_NOCTTY);
  termios tio;
  tcgetattr(sfd, &tio);
  tio.c_lflag &= ~tcflag_t(ECHO | ECHONL);
  tio.c_oflag &= ~tcflag_t(OPOST);
  tcsetattr(sfd, TCSANOW, &tio);
  int err[2];
  if (pipe2(err, O_CLOEXEC)) return {"no pipe", -1};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, sfd, 0);
  posix_spawn_file_actions_adddup2(&fa, sfd, 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  posix_spawn_file_actions_addclose(&fa, sfd);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid;
  int bad = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  close(sfd), close(err[1]);
  if (bad) return {"cannot start " + path, -1};

  std::string out, errs;
  char buf[4096];
  // Reads what is available from the terminal and the error pipe until pred() holds or the
  // step's time is up.
  auto wait_for = [&](auto pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(step_seconds);
    while (!pred()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fds[2] = {{master, POLLIN, 0}, {err[0], POLLIN, 0}};
      if (poll(fds, 2, int(left.count())) <= 0) continue;
      for (int i = 0; i < 2; ++i)
        if (fds[i].revents & (POLLIN | POLLHUP))
          if (ssize_t got = read(fds[i].fd, buf, sizeof buf); got > 0)
            (i ? errs : out).append(buf, std::size_t(got));
    }
    return true;
  };
  bool in_time = true;
  for (const auto& step : steps) {
    const std::string &typed = step.first, &shown = step.second;
    SCOPED_TRACE("typed " + ::testing::PrintToString(typed));
    if (write(master, typed.data(), typed.size()) != ssize_t(typed.size())) ADD_FAILURE();
    in_time = wait_for([&] { return out.size() >= shown.size(); });
    EXPECT_EQ(out, shown) << (in_time ? "" : "(timed out waiting)");
    if (!in_time) break;
  }
  int st = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(step_seconds);
  while (waitpid(pid, &st, WNOHANG) == 0) {
    if (!in_time || std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL), waitpid(pid, &st, 0);
      ADD_FAILURE() << "the program did not end";
      break;
    }
    usleep(1000);
  }
  pollfd e{err[0], POLLIN, 0};
  while (poll(&e, 1, 0) > 0)
    if (ssize_t got = read(err[0], buf, sizeof buf); got > 0)
      errs.append(buf, std::size_t(got));
    else
      break;
  close(master), close(err[0]);
  return {errs, WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st)};
}

TEST(Terminal, EachAnswerShowsBeforeTheNextLineIsTyped) {
  for (const auto& [program, steps] : sessions) {
    SCOPED_TRACE(program);
    auto [errs, status] = type_session(harness::bin(program), steps);
    EXPECT_EQ(errs, "");
    EXPECT_EQ(status, 0);
  }
}

// Runs path with the input in a file on standard input, standard output on /dev/full and
// standard error in a file; returns standard error and the exit status.
std::pair<std::string, int> run_on_full(const std::string& path, const std::string& input) {
  char in_name[] = "/tmp/io_test_inXXXXXX", err_name[] = "/tmp/io_test_errXXXXXX";
  int in = mkstemp(in_name), er = mkstemp(err_name);
  if (in < 0 || er < 0) return {"no temporary file", -1};
  if (write(in, input.data(), input.size()) != ssize_t(input.size())) return {"short write", -1};
  lseek(in, 0, SEEK_SET);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/full", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, er, 2);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid;
  int bad = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  int st = 0;
  if (!bad) waitpid(pid, &st, 0);
  std::string errs;
  lseek(er, 0, SEEK_SET);
  char buf[4096];
  for (ssize_t got; (got = read(er, buf, sizeof buf)) > 0;) errs.append(buf, std::size_t(got));
  close(in), close(er), unlink(in_name), unlink(err_name);
  if (bad) return {"cannot start " + path, -1};
  return {errs, WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st)};
}

TEST(FullDisk, AWriteFailureIsReportedAndExitsOne) {
  // Small inputs (written out at exit) and ones that fill the output buffer many times over.
  std::string many_facts, many_queries = "3 30000\n3 4 5\n";
  for (int i = 0; i < 30000; ++i) many_facts += "5\n", many_queries += "1 3\n";
  const std::pair<const char*, std::string> runs[] = {
      {"typed_pick_ranked", "1\n0 0\n"},   {"typed_pick_plain", "1\n0 0\n"},
      {"typed_pick_sets", "1\n0 0\n"},     {"range_triangle_sort", "3 1\n3 4 5\n1 3\n"},
      {"range_triangle_tree", many_queries}, {"bracket_reorder", "1\n2 1\n)(\n"},
      {"prefix_match_count", "1\nabacaba\n"}, {"factorial_mod", many_facts},
  };
  for (const auto& [program, input] : runs) {
    SCOPED_TRACE(program);
    auto [errs, status] = run_on_full(harness::bin(program), input);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::count(errs.begin(), errs.end(), '\n'), 1) << errs;
    EXPECT_TRUE(!errs.empty() && errs.back() == '\n') << errs;
    EXPECT_NE(errs.find(program), std::string::npos) << errs;
    EXPECT_NE(errs.find("No space left on device"), std::string::npos) << errs;
  }
}

}  // namespace
