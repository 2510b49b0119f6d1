/*
 * Checks the mouse events that PlaceBet and SpinWheel cause, on a fake desktop that records them.
 * Small helpers build the expected sequences from a table of distinct points. Most checks compare
 * whole event lists, so an extra move, a missing sleep or a changed order fails as well as a wrong
 * point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/FakeDesktop.h"
#include "runner/TableAutomation.h"

namespace velmor::runner {
namespace {

using platform::FakeDesktop;
using Event = FakeDesktop::Event;

// Every field at its own point, so that a move shows which field it went to.
FieldTable DistinctFields() {
  FieldTable fields{};
  // Field 7, for example, lies at x = 10 + 20 * 7 = 150 and y = 507.
  for (int n = 0; n < kFieldCount; ++n)
    fields[n] = {static_cast<std::uint16_t>(10 + 20 * n), static_cast<std::uint16_t>(500 + n)};
  return fields;
}

const FieldTable kFields = DistinctFields();

Event MoveTo(int field) {
  return {Event::kMove, kFields[field].x, kFields[field].y};
}

// A click (down, up) at the field's point, with or without the 1 ms sleep after it.
std::vector<Event> ClickAt(int field, bool sleep = true) {
  std::vector<Event> events{{Event::kDown, kFields[field].x, kFields[field].y},
                            {Event::kUp, kFields[field].x, kFields[field].y}};
  // A sleep event carries its milliseconds in the place of x, with 0 for y.
  if (sleep) events.push_back({Event::kSleep, 1, 0});
  return events;
}

std::vector<Event> Join(std::initializer_list<std::vector<Event>> parts) {
  std::vector<Event> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(PlaceBet, SelectsTheChipThenClicksTheTargetCountTimes) {
  // The chip is selected once per call whatever the count, so count 0 still leaves these events.
  const std::vector<Event> chip = Join({{MoveTo(kChipOneField)}, ClickAt(kChipOneField)});
  struct Case {
    const char* what;
    std::uint16_t count;
    std::uint16_t field;
    std::vector<Event> events;
  };
  // Fields 0 to 42 take a bet. From 43 on the pointer stays where the chip selection left it, so
  // the click lands there. The cast turns 65543 into 65543 - 65536 = 7 before the call.
  const Case cases[] = {
      {"field 7", 1, 7, Join({chip, {MoveTo(7)}, ClickAt(7)})},
      {"first bet target", 1, 0, Join({chip, {MoveTo(0)}, ClickAt(0)})},
      {"last bet target", 1, 42, Join({chip, {MoveTo(42)}, ClickAt(42)})},
      // Outside the bet targets nothing moves: the chip spot is clicked again.
      {"spin field", 1, 43, Join({chip, ClickAt(kChipOneField)})},
      {"field 47", 1, 47, Join({chip, ClickAt(kChipOneField)})},
      {"largest value", 1, 65535, Join({chip, ClickAt(kChipOneField)})},
      {"65543 keeps its low 16 bits", 1, static_cast<std::uint16_t>(65543),
       Join({chip, {MoveTo(7)}, ClickAt(7)})},
      {"count 0", 0, 7, chip},
      {"count 2 moves before each click", 2, 7,
       Join({chip, {MoveTo(7)}, ClickAt(7), {MoveTo(7)}, ClickAt(7)})},
  };
  for (const Case& c : cases) {
    // A new desktop for each case, since events add up over calls.
    FakeDesktop desktop;
    PlaceBet(desktop, kFields, c.count, c.field);
    EXPECT_EQ(desktop.events(), c.events) << c.what;
  }
}

// Two bets on one desktop give four clicks: no call relies on the chip an earlier one selected.
TEST(PlaceBet, EachBetSelectsTheChipAgain) {
  FakeDesktop desktop;
  PlaceBet(desktop, kFields, 1, 7);
  PlaceBet(desktop, kFields, 1, 12);
  using Point = std::pair<std::int32_t, std::int32_t>;
  auto at = [](int field) { return Point{kFields[field].x, kFields[field].y}; };
  EXPECT_EQ(desktop.Clicks(),
            (std::vector<Point>{at(kChipOneField), at(7), at(kChipOneField), at(12)}));
}

// A zeroed table is not refused: the chip click and the bet click both go to (0, 0).
TEST(PlaceBet, UnsetFieldsClickTheScreenCorner) {
  FakeDesktop desktop;
  PlaceBet(desktop, FieldTable{}, 1, 7);
  using Point = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(desktop.Clicks(), (std::vector<Point>{{0, 0}, {0, 0}}));
}

TEST(SpinWheel, ClicksTheSpinFieldOnceWithoutSleepAndStaysThere) {
  FakeDesktop desktop;
  SpinWheel(desktop, kFields);
  EXPECT_EQ(desktop.events(), Join({{MoveTo(kSpinField)}, ClickAt(kSpinField, false)}));
  // Each field's point has x of at least 10 and y of at least 500, so these zeros cannot pass for
  // the spin field.
  std::int32_t x = 0, y = 0;
  ASSERT_TRUE(desktop.GetCursorPos(x, y));
  EXPECT_EQ(x, kFields[kSpinField].x);
  EXPECT_EQ(y, kFields[kSpinField].y);
}

}  // namespace
}  // namespace velmor::runner
