#include <gtest/gtest.h>

#include "shared/TextToNumber.h"

namespace velmor {
namespace {

struct Case {
  const char* text;
  std::int32_t value;  // TextToInt32
  bool strict_ok;      // TextToInt32Strict accepts it
};

const Case kCases[] = {
    {"", 0, false},
    {"0", 0, true},
    {"17", 17, true},
    {"-1", -1, true},
    {"70000", 70000, true},
    {"65536", 65536, true},
    {"+5", 5, true},
    {"   42", 42, true},
    {"$10", 16, true},
    {"x1F", 31, true},
    {"X1f", 31, true},
    {"0x10", 16, true},
    {"0X10", 16, true},
    {"0007", 7, true},
    {"1030 ", 1030, false},
    {"12abc", 12, false},
    {"-12abc", 12, false},  // the sign goes with a broken number
    {"abc", 0, false},
    {"-", 0, false},
    {"+", 0, false},
    {" ", 0, false},
    {"-$10", 0, false},  // after a sign the digits are decimal
    {"$", 0, false},
    {"$1G", 1, false},
    {"1,5", 1, false},
    {"\t5", 0, false},  // only blanks are skipped
    {"255", 255, true},
    {"2147483647", 2147483647, true},
    {"-2147483648", INT32_MIN, true},
    // Beyond 32 bits the lenient forms wrap; the strict one refuses what does not fit.
    {"2147483648", INT32_MIN, false},
    {"-2147483649", 2147483647, false},
    {"4294967313", 17, false},
    {"$FFFFFFFF", -1, true},
    {"$100000011", 17, false},
};

TEST(TextToNumber, FollowsTheSharedRule) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(TextToInt32(c.text), c.value);
    const auto strict = TextToInt32Strict(c.text);
    EXPECT_EQ(strict.has_value(), c.strict_ok);
    if (strict) {
      EXPECT_EQ(*strict, c.value);
    }
  }
}

TEST(TextToNumber, DigitsBeyond32BitsWrap) {
  EXPECT_EQ(TextToInt32("4294967296"), 0);
  EXPECT_EQ(TextToInt32("4294967297"), 1);
}

}  // namespace
}  // namespace velmor
