// range_triangle_sort and range_triangle_tree on tables: the answer rule (only the top three
// count, equality passes, duplicates, negative third value), ranges of fewer than three values,
// several blocks (each ranked afresh after a longer one), q = 0, values beyond 32 bits, every
// end-of-input and unreadable-token rule, and input outside the contract (bounds cut to 1..n,
// negative counts, a lying header, a block beyond 100049 values). Shared rows run on both
// programs, the tree with each of its descents; each program has its own value rows.
#include <gtest/gtest.h>

#include "tests/harness.hpp"

namespace {

using harness::row;

// The tree program twice: with the descent this processor takes, and with the portable one.
const char* const all[] = {"range_triangle_sort", "range_triangle_tree",
                            "range_triangle_tree_portable"};
const char* const tree[] = {"range_triangle_tree", "range_triangle_tree_portable"};

TEST(RangeTriangle, AnswerRule) {
  for (const char* p : all)
    harness::expect_table(
        p,
        {
            {"3 4 5 answers 12", "3 1\n3 4 5\n1 3\n", "12\n"},
            {"equality passes", "3 1\n1 2 3\n1 3\n", "6\n"},
            {"a failing triple answers -1", "3 1\n1 1 3\n1 3\n", "-1\n"},
            {"only the top three count", "4 2\n3 4 5 10\n1 4\n1 3\n", "-1\n12\n"},
            {"duplicates count separately", "9 3\n5 5 5 2 2 4 5 9 5\n1 3\n4 6\n7 9\n",
             "15\n8\n19\n"},
            {"zeros answer 0", "3 1\n0 0 0\n1 3\n", "0\n"},
            {"a negative third value answers -1", "9 3\n-1 -1 -1 7 2 -3 -2 -1 0\n1 3\n4 6\n7 9\n",
             "-1\n-1\n-1\n"},
            {"order within the range does not matter", "6 2\n5 3 4 4 5 3\n1 3\n4 6\n", "12\n12\n"},
            {"one or two values answer -1", "3 3\n100 100 100\n1 1\n2 3\n3 3\n", "-1\n-1\n-1\n"},
            {"l = r + 1 and l > r answer -1", "3 2\n3 4 5\n3 2\n3 1\n", "-1\n-1\n"},
            {"an inner range of exactly three", "6 2\n1 100 3 4 5 100\n3 5\n2 6\n", "12\n205\n"},
            {"one repeated value: 3w, or -1 when negative", "5 2\n7 7 7 7 7\n1 5\n2 4\n",
             "21\n21\n"},
            {"one repeated negative value", "4 1\n-4 -4 -4 -4\n1 4\n", "-1\n"},
            {"sums beyond 32 bits are exact", "3 1\n2147483647 2147483647 2147483647\n1 3\n",
             "6442450941\n"},
            {"extreme 32-bit values", "4 2\n-2147483648 2147483647 2147483647 0\n1 4\n2 4\n",
             "4294967294\n4294967294\n"},
        });
}

TEST(RangeTriangle, Blocks) {
  for (const char* p : all)
    harness::expect_table(p, {
                                 {"q = 0 prints nothing and the next block is read",
                                  "3 0\n1 2 3\n3 1\n3 4 5\n1 3\n", "12\n"},
                                 {"a shorter block after a longer one sees only its values",
                                  "6 1\n1 2 3 4 5 6\n1 6\n3 2\n4 4 4\n1 3\n2 3\n", "15\n12\n-1\n"},
                                 {"each block is ranked afresh after a longer one of other "
                                  "values (smaller, then larger, then one value)",
                                  "12 2\n1 2 3 4 5 6 7 8 9 10 11 12\n1 12\n5 7\n"
                                  "5 4\n100 30 90 40 80\n1 5\n1 3\n2 4\n2 5\n"
                                  "5 3\n7 5 6 9 8\n1 3\n1 5\n3 5\n3 1\n50 50 50\n1 3\n",
                                  "33\n18\n270\n220\n-1\n210\n18\n24\n23\n150\n"},
                                 {"an empty block answers its empty queries",
                                  "0 1\n1 0\n3 1\n1 2 2\n1 3\n", "-1\n5\n"},
                                 {"line breaks carry no meaning", "3\n1 3 4\n5 1\n3\n", "12\n"},
                                 {"scanf forms: signs, leading zeros, any white space",
                                  "+3\t+2\v003\f+4\r+0005\n+1 0003\n+1 +3\n", "12\n12\n"},
                             });
}

TEST(RangeTriangle, EndOfInput) {
  for (const char* p : all)
    harness::expect_table(
        p, {
               {"empty input", "", ""},
               {"white space only", " \n\t\n", ""},
               {"end right after the last query", "3 1\n3 4 5\n1 3", "12\n"},
               {"end inside a header", "3 1\n3 4 5\n1 3\n4", "12\n"},
               {"end inside the values answers nothing", "3 1\n3 4", ""},
               {"a cut query is not answered", "3 2\n3 4 5\n1 3\n1", "12\n"},
               {"a header that is not two integers ends the run", "3 1\n3 4 5\n1 3\n3 x\n", "12\n"},
               {"a value that is not an integer ends the run", "3 1\n3 4 x5\n1 3\n", ""},
               {"a bound that is not an integer ends the run", "3 2\n3 4 5\n1 3\n1 -\n", "12\n"},
               {"digits end a token: the letters after them end the run", "3 2\n3 4 5\n1 3x\n1 3\n",
                "12\n"},
               {"a bound out of the 32-bit range ends the run", "3 2\n3 4 5\n1 3\n1 2147483648\n",
                "12\n"},
               {"a count out of the 32-bit range ends the run", "3 4294967299\n3 4 5\n1 3\n", ""},
           });
}

TEST(RangeTriangle, InputOutsideTheContract) {
  std::string big = "150000 3\n";  // 1..150000: the largest three of any long enough range
  for (int i = 1; i <= 150000; ++i) big += std::to_string(i) + (i % 20 ? " " : "\n");
  big += "1 150000\n100049 100051\n149000 200000\n3 1\n1 1 1\n1 3\n";
  for (const char* p : all)
    harness::expect_table(
        p, {
               {"bounds are cut to 1..n", "3 4\n3 4 5\n0 3\n-5 99\n1 2147483647\n-3 2\n",
                "12\n12\n12\n-1\n"},
               {"extreme bounds name no values", "3 2\n3 4 5\n2147483647 -2147483648\n2 2\n",
                "-1\n-1\n"},
               {"values a longer block left above n are not seen",
                "5 1\n100 100 100 100 100\n1 5\n3 1\n3 4 5\n1 5\n", "300\n12\n"},
               {"a negative q runs no query", "3 -2\n3 4 5\n3 1\n5 5 5\n1 3\n", "15\n"},
               {"a negative n reads no values", "-2 1\n1 3\n3 1\n3 4 5\n1 3\n", "-1\n12\n"},
               {"a block beyond 100049 values is answered", big, "449997\n300150\n449997\n3\n"},
           });
}

// A header that promises far more values than follow must cost only what is read: under a
// 512 MiB address-space limit the run ends cleanly at end of input. (AddressSanitizer reserves
// far more address space than that, so there the limit is left off.)
TEST(RangeTriangle, LyingHeaderAllocatesOnlyWhatIsRead) {
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit = "";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  const std::string limit = "";
#else
  const std::string limit = "ulimit -v 524288; ";
#endif
#else
  const std::string limit = "ulimit -v 524288; ";
#endif
  for (const char* p : all) {
    SCOPED_TRACE(p);
    auto r = harness::run("/bin/sh", "2000000000 2000000000\n3 4 5\n",
                          {"-c", limit + "exec " + harness::bin(p)}, 20);
    harness::expect_clean(r);
    EXPECT_EQ(r.out, "");
  }
}

TEST(RangeTriangleSort, SixtyFourBitValues) {
  harness::expect_table(
      "range_triangle_sort",
      {
          {"values beyond 32 bits are read and summed exactly",
           "3 1\n1000000000000 1000000000000 1000000000000\n1 3\n", "3000000000000\n"},
          {"a total beyond the signed range wraps",
           "3 1\n3074457345618258603 3074457345618258603 3074457345618258603\n1 3\n",
           "-9223372036854775807\n"},
          {"y + z beyond the signed range wraps before the test",
           "3 1\n4611686018427387904 4611686018427387904 4611686018427387904\n1 3\n", "-1\n"},
          {"the smallest 64-bit value is read", "3 1\n-9223372036854775808 5 6\n1 3\n", "-1\n"},
          {"a value beyond 64 bits ends the run", "3 1\n1 2 9223372036854775808\n1 3\n", ""},
      });
}

TEST(RangeTriangleTree, ThirtyTwoBitValues) {
  for (const char* p : tree)
    harness::expect_table(
      p,
      {
          {"a value beyond 32 bits ends the run", "3 1\n1 2 4294967296\n1 3\n", ""},
          {"the smallest 32-bit value is read", "3 1\n-2147483648 -2147483648 -2147483648\n1 3\n",
           "-1\n"},
          {"many distinct values after few: ranks start over",
           "2 0\n9 9\n8 3\n80 10 70 20 60 30 50 40\n1 8\n2 4\n5 8\n", "210\n-1\n150\n"},
      });
}

}  // namespace
