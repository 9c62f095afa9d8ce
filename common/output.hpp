// output: the suite's one writer of standard output, and the one place where a program ends on a
// fault of its environment. Numbers are formatted with std::to_chars into one 64 KiB buffer,
// which goes out with write(2) when it is full, when the input is about to wait for more bytes
// (input.hpp calls flush then, so an answer typed for at a terminal shows at once) and at exit.
// A write is retried on EINTR, continued when short, and waits in poll(2) when a non-blocking
// standard output is full (EAGAIN). Any other failed write ends the program: one line
// "<program>: <what>: <strerror>" on standard error, exit status 1. A failed read and a failed
// request for storage end it the same way, after writing out the answers so far.
// Checked by tests/common (io_test: a terminal, /dev/full, every program; fault_test: the other
// faults).
#pragma once
#include <errno.h>  // program_invocation_short_name
#include <poll.h>
#include <unistd.h>

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

namespace io {

class output {
  static constexpr std::size_t cap = 1 << 16;
  static constexpr std::size_t widest = 20;  // digits and sign of any 64-bit integer
  char buf[cap];
  std::size_t len = 0;

  // Writes "<program>: <what>", then ": <strerror(e)>" when e != 0, as one line on standard
  // error and ends the process with status 1. Allocates nothing, so it serves out of memory too.
  [[noreturn, gnu::cold, gnu::noinline]] static void report(std::string_view what, int e) {
    char msg[256];
    std::size_t n = 0;
    for (std::string_view p :
         {std::string_view(program_invocation_short_name), std::string_view(": "), what,
          std::string_view(e ? ": " : ""), std::string_view(e ? std::strerror(e) : ""),
          std::string_view("\n")}) {
      p = p.substr(0, sizeof msg - n);
      std::memcpy(msg + n, p.data(), p.size()), n += p.size();
    }
    if (::write(2, msg, n) < 0) {}  // nothing more can be done if this fails too
    _exit(1);
  }

 public:
  output() = default;
  output(const output&) = delete;
  ~output() { flush(); }

  // Writes out every buffered byte; returns only when all were written. O(buffered bytes).
  void flush() {
    for (std::size_t done = 0; done < len;) {
      ssize_t put = ::write(1, buf + done, len - done);
      if (put >= 0)
        done += std::size_t(put);
      else if ((errno == EAGAIN || errno == EWOULDBLOCK) ? !ready(1, POLLOUT) : errno != EINTR)
        report("cannot write standard output", errno);
    }
    len = 0;
  }

  // Ends the program on a fault of its environment: writes out the answers so far, then the
  // line "<program>: <what>" (with ": <strerror(e)>" when e != 0); exit status 1.
  [[noreturn, gnu::cold, gnu::noinline]] void fail(std::string_view what, int e = 0) {
    flush();
    report(what, e);
  }

  // Waits until descriptor fd, which is non-blocking, has one of events (or a hang-up or error,
  // which the next read or write then reports). False when poll(2) itself fails, errno set.
  static bool ready(int fd, short events) {
    pollfd p{fd, events, 0};
    int r;
    while ((r = ::poll(&p, 1, -1)) < 0 && errno == EINTR) {}
    return r >= 0;
  }

  void put(char c) {
    if (len == cap) flush();
    buf[len++] = c;
  }
  // Decimal form of v, as "%d", "%lld" or "%llu" print it.
  template <std::integral I>
    requires(!std::same_as<I, char> && !std::same_as<I, bool>)
  void put(I v) {
    if (cap - len < widest) flush();
    len = std::size_t(std::to_chars(buf + len, buf + cap, v).ptr - buf);
  }

  // Room for n more bytes (n <= cap), for a writer that formats many lines itself with one check
  // of the space: writes out the buffered bytes first when fewer than n are free, and returns
  // where the next byte goes. The bytes count once wrote() is called with their end.
  char* room(std::size_t n) {
    if (cap - len < n) flush();
    return buf + len;
  }
  // Takes the bytes from room()'s pointer up to end (at most its n further) into the buffer.
  void wrote(const char* end) { len = std::size_t(end - buf); }

  // One answer line: the values separated by single blanks, then '\n'.
  template <class A, class... R>
  void line(A a, R... r) {
    put(a);
    ((put(' '), put(r)), ...);
    put('\n');
  }
};

inline output out;

// Every failed request for storage through operator new (the growing vectors and strings of the
// programs) ends here, as does a refused block of common/pages.hpp.
[[noreturn, gnu::cold]] inline void out_of_memory() { out.fail("out of memory"); }

// Installed before main by every program, since each includes this header.
inline const bool out_of_memory_installed = (std::set_new_handler(out_of_memory), true);

}  // namespace io
