// output: the suite's one writer of standard output. Numbers are formatted with std::to_chars
// into one 64 KiB buffer, which goes out with write(2) when it is full, when the input is about
// to wait for more bytes (input.hpp calls flush then, so an answer typed for at a terminal shows
// at once) and at exit. A write that fails (other than by EINTR, which is retried; a short write
// is continued) ends the program: one line on standard error, exit status 1.
// Checked by tests/common (io_test: a terminal, /dev/full, every program).
#pragma once
#include <errno.h>  // program_invocation_short_name
#include <unistd.h>

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace io {

class output {
  static constexpr std::size_t cap = 1 << 16;
  static constexpr std::size_t widest = 20;  // digits and sign of any 64-bit integer
  char buf[cap];
  std::size_t len = 0;

  // Reports the failed write (errno e) on standard error and ends the process with status 1.
  [[noreturn]] static void fail(int e) {
    char msg[256];
    std::size_t n = 0;
    for (std::string_view p : {std::string_view(program_invocation_short_name),
                               std::string_view(": cannot write standard output: "),
                               std::string_view(std::strerror(e)), std::string_view("\n")}) {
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
      else if (errno != EINTR)
        fail(errno);
    }
    len = 0;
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

  // One answer line: the values separated by single blanks, then '\n'.
  template <class A, class... R>
  void line(A a, R... r) {
    put(a);
    ((put(' '), put(r)), ...);
    put('\n');
  }
};

inline output out;

}  // namespace io
