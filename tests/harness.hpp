// Test harness: runs a built program on a given standard input, with a time limit, and returns
// what it wrote and how it ended; plus the table runner that most program tests are made of.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace harness {

struct result {
  std::string out, err;
  int status = -1;         // exit status, or 128 + signal number when killed by a signal
  bool timed_out = false;  // killed at the time limit
};

// Path of the built program or test driver named p, in the configuration being tested; for any
// other name, a failure of the running test and p itself (which then cannot be started).
std::string bin(std::string_view p);

// Runs the executable at path with arguments args, feeding input on standard input and closing
// it afterwards. Kills the process after seconds. Never throws on the program's behaviour.
result run(const std::string& path, std::string_view input,
           const std::vector<std::string>& args = {}, double seconds = 60);

// One row of a table test: what the behaviour is, the input, and the exact expected output.
struct row {
  std::string name, in, out;
};

// Runs bin(program) on every row and expects exactly row.out, an empty standard error, exit 0.
void expect_table(std::string_view program, const std::vector<row>& rows);

// Expects a clean end: exit status 0, no time-out, nothing on standard error.
void expect_clean(const result& r);

// Runs bin(program) on input, expects a clean end and returns the numbers it printed, in order.
std::vector<long long> answers(std::string_view program, std::string_view input);

}  // namespace harness
