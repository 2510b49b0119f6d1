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

TEST_F(FieldTableTest, StoredTextsAreCutToSixteenBitsButReaderSeesThirtyTwo) {
  struct Case {
    const char* text;
    std::uint16_t coordinate;
    std::int32_t wide;
  };
  const Case cases[] = {
      {"-1", 65535, -1}, {"70000", 4464, 70000}, {"65536", 0, 65536}, {"  12abc", 12, 12},
      {"$10", 16, 16},   {"q5", 0, 0},           {"300\n", 300, 300},  // set from a shell with echo
  };
  for (const Case& c : cases) {
    store_.WriteSetting("x9", c.text);
    store_.WriteSetting("y9", c.text);
    FieldTable table = LoadFieldTable(store_);
    EXPECT_EQ(table[9], (FieldPoint{c.coordinate, c.coordinate})) << c.text;
    WidePoint wide = LoadWidePoint(store_, 9);
    EXPECT_EQ(wide.x, c.wide) << c.text;
    EXPECT_EQ(wide.y, c.wide) << c.text;
  }
}

}  // namespace
}  // namespace velmor
