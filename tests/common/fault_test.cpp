// Faults of the environment, for every program: a standard input that cannot be read (a
// directory, a closed descriptor, a terminal whose other side goes away in the middle) must end
// the program with its answers so far, one line on standard error and status 1, never as a quiet
// end of input; non-blocking standard input and output must give the same bytes as blocking
// ones; under an address-space limit a program answers or says it is out of memory, and never
// dies by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/harness.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ASAN 1
#endif

namespace {

using namespace std::chrono_literals;

const char* const programs[] = {"typed_pick_ranked",   "typed_pick_plain",    "typed_pick_sets",
                                "range_triangle_sort", "range_triangle_tree", "bracket_reorder",
                                "prefix_match_count",  "factorial_mod"};

constexpr auto time_limit = 60s;  // sanitizer builds start slowly

// A running program with its standard output and error on pipes that this process reads.
class proc {
 public:
  // Starts bin(program) with standard input a copy of descriptor in (closed when in < 0), and
  // standard output non-blocking on the program's side when asked.
  proc(const std::string& program, int in, bool out_nonblocking = false) {
    signal(SIGPIPE, SIG_IGN);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    if (out_nonblocking) fcntl(out[1], F_SETFL, O_NONBLOCK);  // the program's end only
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (in >= 0)
      posix_spawn_file_actions_adddup2(&fa, in, 0);
    else
      posix_spawn_file_actions_addclose(&fa, 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    const std::string path = harness::bin(program);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    int bad = posix_spawn(&pid_, path.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]), close(err[1]);
    fd_[0] = out[0], fd_[1] = err[0];
    if (bad) ADD_FAILURE() << "cannot start " << path, pid_ = -1;
  }
  proc(const proc&) = delete;
  ~proc() {
    if (pid_ > 0) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
    for (int fd : fd_)
      if (fd >= 0) close(fd);
  }

  // Reads standard output and error until until() holds (checked after every read) or both
  // end; reads at most `piece` bytes of standard output at a time and sleeps `pause` after each
  // (a slow reader). False when the time limit passed first.
  bool collect(const std::function<bool()>& until, std::size_t piece = 1 << 16,
               std::chrono::milliseconds pause = 0ms) {
    char buf[1 << 16];
    while (!until() && (fd_[0] >= 0 || fd_[1] >= 0)) {
      if (std::chrono::steady_clock::now() > deadline_) return false;
      pollfd fds[2] = {{fd_[0], POLLIN, 0}, {fd_[1], POLLIN, 0}};
      if (poll(fds, 2, 100) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t got = read(fd_[i], buf, i ? sizeof buf : std::min(piece, sizeof buf));
        if (got > 0) {
          (i ? r_.err : r_.out).append(buf, std::size_t(got));
          if (!i) std::this_thread::sleep_for(pause);
        } else {
          close(fd_[i]), fd_[i] = -1;
        }
      }
    }
    return until();
  }

  const std::string& out() const { return r_.out; }
  pid_t pid() const { return pid_; }

  // Collects everything (at the given pace) and waits for the end; the program is killed at
  // the time limit.
  harness::result end(std::size_t piece = 1 << 16, std::chrono::milliseconds pause = 0ms) {
    r_.timed_out = !collect([] { return false; }, piece, pause) && (fd_[0] >= 0 || fd_[1] >= 0);
    if (r_.timed_out) kill(pid_, SIGKILL);
    int st = 0;
    waitpid(pid_, &st, 0), pid_ = -1;
    r_.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r_;
  }

 private:
  pid_t pid_ = -1;
  int fd_[2] = {-1, -1};
  harness::result r_;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + time_limit;
};

// Expects the end of a program that stopped on a fault: the answers so far, then exactly the
// line "<program>: <what>" on standard error, status 1.
void expect_fault(const harness::result& r, const std::string& program, const std::string& out,
                  const std::string& what) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, program + ": " + what + "\n");
  EXPECT_EQ(r.status, 1);
}

TEST(ReadFailure, StandardInputADirectoryOrClosed) {
  for (const char* p : programs) {
    SCOPED_TRACE(p);
    {
      int dir = open("/", O_RDONLY | O_CLOEXEC);
      proc c(p, dir);
      close(dir);
      expect_fault(c.end(), p, "", "cannot read standard input: Is a directory");
    }
    {
      proc c(p, -1);
      expect_fault(c.end(), p, "", "cannot read standard input: Bad file descriptor");
    }
  }
}

// Input that gives each program some answers and leaves it waiting for more, and those answers.
const std::pair<std::string, std::string> first_answers[] = {
    {"2\n1 1\n1 1 2 3 4\n", "110355024\n"},
    {"2\n1 1\n1 1 2 3 4\n", "110355024\n"},
    {"2\n1 1\n1 -200 0 0 0\n", "-100000000\n"},
    {"3 2\n3 4 5\n1 3\n", "12\n"},
    {"3 2\n3 4 5\n1 3\n", "12\n"},
    {"2\n2 1\n)(\n", "1\n1 2\n"},
    {"2\nabacaba\n", "9\n"},
    {"10\n13\n", "628791\n2119\n"},
};

// A read that fails after some input: standard input is a pseudo-terminal whose other side is
// closed once the program has answered what was typed, so its next read(2) fails with EIO.
TEST(ReadFailure, AnInputOutputErrorInTheMiddle) {
  for (std::size_t i = 0; i < std::size(programs); ++i) {
    const std::string p = programs[i];
    const std::string &typed = first_answers[i].first, &shown = first_answers[i].second;
    SCOPED_TRACE(p);
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_TRUE(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios tio;
    tcgetattr(slave, &tio);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL);
    tcsetattr(slave, TCSANOW, &tio);
    proc c(p, slave);
    close(slave);
    ASSERT_EQ(write(master, typed.data(), typed.size()), ssize_t(typed.size()));
    EXPECT_TRUE(c.collect([&] { return c.out().size() >= shown.size(); })) << "no answer shown";
    // A read(2) that starts after the close finds the terminal hung up and returns 0; one that
    // is waiting when it closes fails with EIO. So the close waits until the program is in
    // read(0, ...): then /proc shows system call 0 with argument 0.
    const std::string syscall = "/proc/" + std::to_string(c.pid()) + "/syscall";
    auto reading = [&] {
      char buf[64] = {};
      int f = open(syscall.c_str(), O_RDONLY | O_CLOEXEC);
      ssize_t got = f < 0 ? -1 : read(f, buf, sizeof buf - 1);
      if (f >= 0) close(f);
      return got > 0 && std::string_view(buf).starts_with("0 0x0 ");
    };
    for (auto end = std::chrono::steady_clock::now() + time_limit;
         !reading() && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(1ms);
    close(master);
    expect_fault(c.end(), p, shown, "cannot read standard input: Input/output error");
  }
}

// True once process pid waits in poll(2) (or ppoll), as /proc shows its system call, checked
// every millisecond; false when the time limit passes first. A program given a non-blocking
// descriptor gets there only after a read or write found it not ready (EAGAIN), so the tests
// below know that path was taken, without a fixed pause.
bool waits_in_poll(pid_t pid) {
  const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
  auto polling = [&] {
    char buf[64] = {};
    int f = open(syscall.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t got = f < 0 ? -1 : read(f, buf, sizeof buf - 1);
    if (f >= 0) close(f);
    if (got <= 0) return false;
    const long nr = std::strtol(buf, nullptr, 10);
#ifdef SYS_poll
    if (nr == SYS_poll) return true;
#endif
    return nr == SYS_ppoll;
  };
  for (auto end = std::chrono::steady_clock::now() + time_limit;
       std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(1ms))
    if (polling()) return true;
  return false;
}

// Per program, an input of many cases whose answers far exceed a pipe's buffer; the values are
// random but fixed.
std::string many_cases(const std::string& p) {
  std::mt19937 rng(20261220);
  auto num = [&](int lo, int hi) {
    return std::to_string(std::uniform_int_distribution(lo, hi)(rng));
  };
  std::string s;
  if (p.starts_with("typed_pick")) {
    s = "20000\n";
    for (int i = 0; i < 20000; ++i) {
      s += "3 2\n";
      for (int j = 0; j < 3; ++j)
        s += num(1, 2) + ' ' + num(-99, 99) + ' ' + num(-99, 99) + ' ' + num(-99, 99) + ' ' +
             num(-99, 99) + '\n';
    }
  } else if (p.starts_with("range_triangle")) {
    s = "1000 40000\n";
    for (int i = 0; i < 1000; ++i) s += num(1, 1000000) + ' ';
    for (int i = 0; i < 40000; ++i) s += '\n' + num(1, 1000) + ' ' + num(1, 1000);
    s += '\n';
  } else if (p == "bracket_reorder") {
    s = "20000\n";
    for (int i = 0; i < 20000; ++i) {
      std::string b = "((()))";
      std::shuffle(b.begin(), b.end(), rng);
      s += "6 " + num(1, 3) + '\n' + b + '\n';
    }
  } else if (p == "prefix_match_count") {
    s = "50000\n";
    for (int i = 0; i < 50000; ++i) {
      std::string w(std::size_t(std::stoi(num(1, 60))), 'a');
      for (char& ch : w) ch = char('a' + std::stoi(num(0, 1)));
      s += w + '\n';
    }
  } else {
    for (int i = 0; i < 40000; ++i) s += num(0, 3000) + '\n';
  }
  return s;
}

// Standard input a non-blocking pipe that gets the first half of the input (cut inside a
// token), then, once the program has found it empty and waits in poll(2), the rest.
TEST(NonBlocking, InputInTwoPiecesGivesTheWholeOutput) {
  for (const char* p : programs) {
    SCOPED_TRACE(p);
    const std::string in = many_cases(p);
    const harness::result whole = harness::run(harness::bin(p), in);
    harness::expect_clean(whole);
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);  // the program's end only
    proc c(p, fds[0]);
    close(fds[0]);
    std::thread feed([&, w = fds[1]] {
      const std::size_t half = in.size() / 2 + 1;
      auto put = [w](const char* b, std::size_t n) {
        for (ssize_t got; n > 0; b += got, n -= std::size_t(got))
          if ((got = write(w, b, n)) < 0) return;
      };
      put(in.data(), half);
      EXPECT_TRUE(waits_in_poll(c.pid())) << "an empty non-blocking input is not waited on";
      put(in.data() + half, in.size() - half);
      close(w);
    });
    const harness::result r = c.end();
    feed.join();
    EXPECT_TRUE(r.out == whole.out) << "the output differs from the blocking run's";
    harness::expect_clean(r);
  }
}

// Standard output a non-blocking pipe left unread at first, until it is full and the program
// waits in poll(2), and then read 4 KiB at a time with pauses, so that writes find it full
// again and again.
TEST(NonBlocking, OutputReadSlowlyGivesTheWholeOutput) {
  for (const char* p : programs) {
    SCOPED_TRACE(p);
    const std::string in = many_cases(p);
    const harness::result whole = harness::run(harness::bin(p), in);
    harness::expect_clean(whole);
    ASSERT_GT(whole.out.size(), std::size_t(1) << 17);
    char name[] = "/tmp/fault_test_inXXXXXX";
    int f = mkstemp(name);
    ASSERT_GE(f, 0);
    ASSERT_EQ(write(f, in.data(), in.size()), ssize_t(in.size()));
    lseek(f, 0, SEEK_SET);
    unlink(name);
    proc c(p, f, true);
    close(f);
    EXPECT_TRUE(waits_in_poll(c.pid())) << "a full non-blocking output is not waited on";
    const harness::result r = c.end(4096, 1ms);
    EXPECT_TRUE(r.out == whole.out) << "the output differs from the blocking run's";
    harness::expect_clean(r);
  }
}

// Under an address-space limit of 40 MiB: small cases or blocks first, then one whose storage
// cannot fit. The programs whose storage grows with the input write the small answers and then
// report; the others answer everything. AddressSanitizer reserves terabytes of address space for
// its shadow memory and reports a failed allocation itself, so there the test cannot run.
TEST(OutOfMemory, AnswersSoFarThenOneLine) {
#if defined(UNDER_ASAN)
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
  constexpr int big = 6'000'000;  // values, items or characters: 48 MB or more of storage
  std::string items, values(std::size_t(2 * big), ' ');
  for (int i = 0; i < big / 4; ++i) items += "1 0 0 0 0\n";  // 32 bytes or more each
  for (int i = 0; i < big; ++i) values[std::size_t(2 * i)] = '7';
  const std::string typed = "1 1\n1 1 2 3 4\n" + std::to_string(big / 4) + " 1\n" + items;
  const std::string blocks =
      "3 1\n3 4 5\n1 3\n" + std::to_string(big) + " 1\n" + values + "\n1 3\n";
  std::string facts, brackets = "5000\n";
  for (int i = 0; i < 5000; ++i) facts += std::to_string(i) + '\n', brackets += "6 2\n)()(()\n";
  struct limited {
    const char* program;
    std::string in, out;  // out: the answers before the report; "" for a clean run
  };
  const limited runs[] = {
      {"typed_pick_ranked", "2\n" + typed, "110355024\n"},
      {"typed_pick_plain", "2\n" + typed, "110355024\n"},
      {"typed_pick_sets", "2\n1 1\n1 -200 0 0 0\n" + typed.substr(14), "-100000000\n"},
      {"range_triangle_sort", blocks, "12\n"},
      {"range_triangle_tree", blocks, "12\n"},
      {"prefix_match_count", "2\nabacaba\n" + std::string(std::size_t(big), 'a') + '\n', "9\n"},
      {"bracket_reorder", brackets, ""},
      {"factorial_mod", facts, ""},
  };
  for (const auto& [p, in, out] : runs) {
    SCOPED_TRACE(p);
    const harness::result r =
        harness::run(harness::bin("limit_driver"), in, {"40960", harness::bin(p)});
    if (out.empty()) {
      const harness::result free = harness::run(harness::bin(p), in);
      EXPECT_TRUE(r.out == free.out) << "the output differs from the run without a limit";
      harness::expect_clean(r);
    } else {
      expect_fault(r, p, out, "out of memory");
    }
  }
}

}  // namespace
