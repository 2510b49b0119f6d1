// The rule for taking a number, as a table of capture sequences.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "reader/text/ResultWatch.h"

namespace velmor::text {
namespace {

// A box of one flat colour per letter: the page showing one thing or another.
BoxFingerprint Showing(char what) {
  platform::ScreenImage box{40, 20, {}};
  box.rgb.assign(40 * 20 * 3, static_cast<std::uint8_t>((what - 'A') * 60));
  return BoxFingerprint::Of(box);
}

BoxReading Number(int n) {
  return {n, NoReading::kNone, std::to_string(n)};
}
BoxReading Nothing(NoReading why = NoReading::kNoDigits) {
  return {std::nullopt, why, "???"};
}

struct Capture {
  char showing;
  BoxReading reading;
  std::optional<int> taken;
};

struct Case {
  const char* what;
  std::optional<char> at_spin;
  bool changed_since_spin;
  std::vector<Capture> captures;
  NoReading last_reason;
};

TEST(ResultWatchTest, TakesAStableNumberOnlyAfterTheBoxChanged) {
  const Case cases[] = {
      {"no spin known: two equal readings",
       std::nullopt,
       false,
       {{'A', Number(17), {}}, {'A', Number(17), 17}},
       NoReading::kNone},
      {"no spin known: one reading is not enough",
       std::nullopt,
       false,
       {{'A', Number(17), {}}},
       NoReading::kNone},
      {"unstable readings are not taken",
       std::nullopt,
       false,
       {{'A', Number(17), {}}, {'B', Number(11), {}}, {'A', Number(17), {}}, {'B', Number(11), {}}},
       NoReading::kNone},
      {"a gap breaks the pair",
       std::nullopt,
       false,
       {{'A', Number(17), {}}, {'B', Nothing(), {}}, {'A', Number(17), {}}, {'A', Number(17), 17}},
       NoReading::kNone},
      {"the last game's number is not taken while the box is unchanged",
       'A',
       false,
       {{'A', Number(17), {}}, {'A', Number(17), {}}, {'A', Number(17), {}}},
       NoReading::kUnchanged},
      {"a late result: placeholder, then the new number",
       'A',
       false,
       {{'A', Number(17), {}}, {'B', Nothing(), {}}, {'C', Number(4), {}}, {'C', Number(4), 4}},
       NoReading::kNone},
      {"the same number again after a placeholder is read",
       'A',
       false,
       {{'B', Nothing(), {}}, {'A', Number(17), {}}, {'A', Number(17), 17}},
       NoReading::kNone},
      {"the same number again after the runner saw a change",
       'A',
       true,
       {{'A', Number(17), {}}, {'A', Number(17), 17}},
       NoReading::kNone},
      {"a moved strip with the same newest number counts",
       'A',
       false,
       {{'C', Number(17), {}}, {'C', Number(17), 17}},
       NoReading::kNone},
      {"the first changed capture begins the pair, an unchanged one before it does not",
       'A',
       false,
       {{'A', Number(17), {}}, {'C', Number(17), {}}, {'C', Number(17), 17}},
       NoReading::kNone},
      {"a colour that disagrees is the reason given",
       'A',
       false,
       {{'B', Nothing(NoReading::kColourMismatch), {}}},
       NoReading::kColourMismatch},
      {"no digits is the reason given",
       std::nullopt,
       false,
       {{'B', Nothing(), {}}},
       NoReading::kNoDigits},
      {"no capture yet", 'A', false, {}, NoReading::kNoDigits},
  };
  for (const Case& c : cases) {
    std::optional<BoxFingerprint> at_spin;
    if (c.at_spin) at_spin = Showing(*c.at_spin);
    ResultWatch watch(at_spin, c.changed_since_spin);
    int index = 0;
    for (const Capture& capture : c.captures) {
      EXPECT_EQ(watch.Offer(Showing(capture.showing), capture.reading), capture.taken)
          << c.what << ", capture " << index;
      ++index;
    }
    EXPECT_EQ(watch.LastReason(), c.last_reason) << c.what;
  }
}

}  // namespace
}  // namespace velmor::text
