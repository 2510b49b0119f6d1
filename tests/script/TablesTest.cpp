/*
 * Checks the script's name tables and its number formatting. Both tables hand out positions
 * counted from 1 in the order names are added, which leaves 0 free to mean "not found". Formatting
 * is compared as exact text, and several expected strings hold only where Value has the 80-bit
 * extended format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runner/script/Tables.h"

namespace velmor::script {
namespace {

TEST(VariableTable, AddsFindsAndRefusesDuplicates) {
  VariableTable table;
  EXPECT_EQ(table.AddVariable("A"), AddResult::kAdded);
  EXPECT_EQ(table.AddVariable("B"), AddResult::kAdded);
  EXPECT_EQ(table.AddVariable("A"), AddResult::kDuplicate);
  EXPECT_EQ(table.VariableCount(), 2);
  // The refused second "A" neither moved the first entry nor used up a position, so "B" is still
  // at 2.
  EXPECT_EQ(table.FindVariable("A"), 1);
  EXPECT_EQ(table.FindVariable("B"), 2);
  EXPECT_EQ(table.FindVariable("a"), 0);  // callers fold; the table compares bytes
  EXPECT_EQ(table.FindVariable("AB"), 0);
  EXPECT_EQ(table.FindVariable(""), 0);
}

TEST(VariableTable, ClearHidesOldEntriesAndNewOnesStartAtZero) {
  VariableTable table;
  table.AddVariable("A");
  table.ValueAt(1) = 5;
  table.Clear();
  EXPECT_EQ(table.FindVariable("A"), 0);
  EXPECT_EQ(table.AddVariable("B"), AddResult::kAdded);
  // "B" takes over position 1, where "A" had left 5, so a stale value would show here.
  EXPECT_EQ(table.ValueAt(1), 0);
}

TEST(Tables, RefuseTheEntryAfterTheLast) {
  VariableTable variables;
  OutputFieldTable fields;
  for (int i = 1; i <= kTableCapacity; ++i) {
    // ASSERT stops at the first failed add, since the checks below mean nothing unless both tables
    // are exactly full.
    ASSERT_EQ(variables.AddVariable("V" + std::to_string(i)), AddResult::kAdded);
    ASSERT_EQ(fields.AddOutputField("F" + std::to_string(i)), AddResult::kAdded);
  }
  EXPECT_EQ(variables.AddVariable("NEW"), AddResult::kFull);
  EXPECT_EQ(fields.AddOutputField("NEW"), AddResult::kFull);
  // A name that is there is still a duplicate, not a refusal.
  EXPECT_EQ(variables.AddVariable("V1000"), AddResult::kDuplicate);
  EXPECT_EQ(fields.AddOutputField("F7"), AddResult::kDuplicate);
  EXPECT_EQ(variables.VariableCount(), kTableCapacity);
  EXPECT_EQ(fields.FindOutputField("F1000"), 1000);
}

TEST(FormatValue, TwoDecimalsWithExactHalvesAwayFromZero) {
  // Rounding goes by the stored binary value, not the decimal literal: 0.125 is stored exactly, so
  // it is a true half and gives 0.13, while 1.005 is stored slightly low and gives 1.00.
  const std::pair<Value, const char*> cases[] = {
      {0, "0.00"},
      {5, "5.00"},
      {-1.5L, "-1.50"},
      {3, "3.00"},
      {0.125L, "0.13"},
      {0.375L, "0.38"},
      {0.625L, "0.63"},  // to even would give 0.62
      {-0.125L, "-0.13"},
      {9.995L, "9.99"},  // not a half: 9.99499999... in binary
      {1.005L, "1.00"},
      {99.875L, "99.88"},
      {999.995L, "999.99"},  // 999.99499999...
      {0.995L, "1.00"},      // 0.99500000000000000000433...
      {9999999.625L, "9999999.63"},
      {1234567.891L, "1234567.89"},
      {0.004L, "0.00"},
      {-0.004L, "-0.00"},  // a negative value keeps its minus
      {-0.0049L, "-0.00"},
      {-0.005L, "-0.00"},  // -0.00499999... in 80 bits
      {-0.0051L, "-0.01"},
      {-0.0L, "0.00"},   // negative zero is no negative value
      {0.005L, "0.00"},  // 0.00499999999999999999989... in 80 bits
      {2.675L, "2.67"},
      {1e20L, "100000000000000000000.00"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FormatValue(value), text);
  }
}

TEST(FormatValue, NonFiniteValues) {
  EXPECT_EQ(FormatValue(std::numeric_limits<Value>::infinity()), "INF");
  EXPECT_EQ(FormatValue(-std::numeric_limits<Value>::infinity()), "-INF");
  EXPECT_EQ(FormatValue(std::numeric_limits<Value>::quiet_NaN()), "NAN");
  // The largest 80-bit value is about 1.19e4932, which takes 4933 digits before the point; ".00"
  // adds the other 3. No fixed small buffer could hold it.
  EXPECT_EQ(FormatValue(std::numeric_limits<Value>::max()).size(), 4933u + 3u);
}

}  // namespace
}  // namespace velmor::script
