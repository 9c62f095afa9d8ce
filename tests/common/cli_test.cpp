// The command line of every program (common/cli.hpp): a lone --help prints the usage and a lone
// --version the name and the suite's version, both on standard output with status 0; any other
// argument (a file name, an option, --help with company) is refused before any input is read,
// with exactly one line on standard error, nothing on standard output and status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness.hpp"

namespace {

const char* const programs[] = {"typed_pick_ranked",   "typed_pick_plain",    "typed_pick_sets",
                                "range_triangle_sort", "range_triangle_tree", "bracket_reorder",
                                "prefix_match_count",  "factorial_mod"};

// Input every program would answer at once, so a program that read it would print something.
const std::string input = "1\n4 2\n1 2\n3 4\n";

TEST(Arguments, HelpPrintsTheUsageAndThePage) {
  for (std::string p : programs) {
    SCOPED_TRACE(p);
    auto r = harness::run(harness::bin(p), input, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Usage: " + p + " < INPUT\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n" + p + " reads "), std::string::npos) << "the page's first sentence";
    EXPECT_NE(r.out.find("See " + p + "(1).\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\\'), std::string::npos) << "roff left in the usage: " << r.out;
    std::size_t from = 0;
    for (std::size_t nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1)
      EXPECT_LE(nl - from, 79u) << "wider than a terminal: " << r.out.substr(from, nl - from);
    EXPECT_EQ(from, r.out.size()) << "the usage ends with a newline";
  }
}

TEST(Arguments, VersionPrintsTheNameAndTheSuiteVersion) {
  for (std::string p : programs) {
    SCOPED_TRACE(p);
    auto r = harness::run(harness::bin(p), input, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, p + " (suite) " SUITE_VERSION "\n");
  }
}

TEST(Arguments, AnyOtherArgumentIsRefusedBeforeReading) {
  const std::vector<std::vector<std::string>> refused = {{"five.txt"},
                                                         {"-x"},
                                                         {"-h"},
                                                         {"-"},
                                                         {"--"},
                                                         {""},
                                                         {"--help", "five.txt"},
                                                         {"--version", "--help"},
                                                         {"--helpx"},
                                                         {"-help"},
                                                         {"--HELP"}};
  for (std::string p : programs)
    for (const auto& args : refused) {
      SCOPED_TRACE(p + " with " + args[0] + (args.size() > 1 ? " " + args[1] : ""));
      auto r = harness::run(harness::bin(p), input, args);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, p + ": takes no arguments; reads standard input (see " + p + "(1))\n");
    }
}

}  // namespace
