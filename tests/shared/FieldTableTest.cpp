#include <gtest/gtest.h>

#include "platform/posix/FolderSettingsStore.h"
#include "shared/FieldTable.h"
#include "tests/shared/TempFolder.h"

namespace velmor {
namespace {

class FieldTableTest : public ::testing::Test {
 protected:
  testing::TempFolder temp_;
  FolderSettingsStore store_{temp_.path() / "velmor2"};
};

TEST_F(FieldTableTest, StoredTableLoadsBackIntoAnotherProgram) {
  FieldTable written{};
  for (int n = 0; n < kFieldCount; ++n)
    written[n] = {static_cast<std::uint16_t>(n * 1000 + 7), static_cast<std::uint16_t>(65535 - n)};
  StoreFieldTable(store_, written);

  FolderSettingsStore other_program(store_.folder());
  EXPECT_EQ(LoadFieldTable(other_program), written);
  EXPECT_EQ(store_.ReadSetting("x47"), "47007");
  EXPECT_EQ(store_.ReadSetting("y0"), "65535");
}

TEST_F(FieldTableTest, NeverWrittenFieldsAreTheOrigin) {
  store_.WriteSetting("x5", "100");
  FieldTable table = LoadFieldTable(store_);
  EXPECT_EQ(table[5], (FieldPoint{100, 0}));
  for (int n = 0; n < kFieldCount; ++n)
    if (n != 5) {
      EXPECT_EQ(table[n], FieldPoint{}) << "field " << n;
    }
}

// The whole table (runner, setup tool) and one point (reader) read a text the same way, signed:
// a monitor left of or above the primary one has negative coordinates.
TEST_F(FieldTableTest, StoredTextsReadTheSameSignedWayInEveryProgram) {
  struct Case {
    const char* text;
    std::int32_t coordinate;
  };
  const Case cases[] = {
      {"-1", -1},
      {"-1920", -1920},
      {"70000", 70000},
      {"65536", 65536},
      {"  12abc", 12},
      {"$10", 16},
      {"q5", 0},
      {"300\n", 300},  // set with echo
      {"-2147483648", INT32_MIN},
  };
  for (const Case& c : cases) {
    store_.WriteSetting("x9", c.text);
    store_.WriteSetting("y9", c.text);
    EXPECT_EQ(LoadFieldTable(store_)[9], (FieldPoint{c.coordinate, c.coordinate})) << c.text;
    EXPECT_EQ(LoadFieldPoint(store_, 9), (FieldPoint{c.coordinate, c.coordinate})) << c.text;
  }
}

TEST_F(FieldTableTest, NegativePointsAreStoredAsSignedDecimals) {
  FieldTable table{};
  table[0] = {-1, -1};
  table[46] = {-1920, 300};
  table[47] = {INT32_MIN, INT32_MAX};
  StoreFieldTable(store_, table);
  EXPECT_EQ(store_.ReadSetting("x0"), "-1");
  EXPECT_EQ(store_.ReadSetting("x46"), "-1920");
  EXPECT_EQ(store_.ReadSetting("y46"), "300");
  EXPECT_EQ(store_.ReadSetting("x47"), "-2147483648");
  EXPECT_EQ(LoadFieldTable(store_), table);
}

TEST(RoundedCoordinateTest, RoundsAndHoldsTheRange) {
  struct Case {
    double value;
    std::int32_t coordinate;
  };
  const Case cases[] = {
      {0.4, 0},       {0.5, 1},          {-0.5, -1},         {-1919.6, -1920},
      {70000, 70000}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundedCoordinate(c.value), c.coordinate) << c.value;
}

}  // namespace
}  // namespace velmor
