/*
 * Exercises Save() of the screenshot archive on real files in a private folder, with a fake 160 x
 * 120 desktop as the screen. Each Save() test first puts the folder in a certain state, mostly by
 * writing log.txt, then saves and inspects what is on disk. The tests pin one sequence: the
 * counter is read, the screen is captured, the JPEG named after the counter is written, and the
 * counter is advanced last. A failure at one step must therefore leave the later ones undone,
 * which the tests check through the error text, the folder listing and the desktop's recorded
 * captures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/SuiteError.h"
#include "platform/fake/FakeDesktop.h"
#include "reader/ScreenshotArchive.h"
#include "tests/reader/JpegInspection.h"

namespace velmor::reader {
namespace {

namespace fs = std::filesystem;
using platform::FakeDesktop;
using testing::DecodedJpeg;
using testing::DecodeJpegFile;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // caller goes on to Save().
  std::ofstream(file, std::ios::binary) << text;
}

// Directory iteration has no defined order; sorting lets the tests compare whole listings. Digits
// and the minus sign sort before "log.txt", so pictures come first.
std::vector<std::string> FolderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int CaptureCount(const FakeDesktop& desktop) {
  return static_cast<int>(std::count_if(
      desktop.events().begin(), desktop.events().end(),
      [](const FakeDesktop::Event& e) { return e.kind == FakeDesktop::Event::kCapture; }));
}

class ScreenshotArchiveTest : public ::testing::Test {
 protected:
  // The process id keeps simultaneous runs apart and the test name keeps tests apart. It needs a
  // running test, which holds while a fixture is being built. A parameterised test's name contains
  // a slash, as in ".../0", so the path can be nested and has to be made with create_directories.
  static fs::path FreshFolder() {
    const char* base = std::getenv("VELMOR_TEST_TMP");
    return fs::path(base ? base : ::testing::TempDir()) /
           ("screenshot-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  ScreenshotArchiveTest() {
    fs::remove_all(work);
    fs::create_directories(work / "screenshot");
    // Colours carry red in the lowest byte: 0x0000FF is read back from the JPEG as 255, 0, 0.
    desktop.FillRect(0, 0, 80, 60, 0x0000FF);    // red block top left
    desktop.FillRect(80, 60, 80, 60, 0xFFFFFF);  // white block bottom right
  }
  ~ScreenshotArchiveTest() override { fs::remove_all(work); }

  fs::path folder() const { return work / "screenshot"; }

  // Members are initialised in this order, and archive takes the two above it, so it must stay
  // last. It is built before the constructor body creates the folder.
  FakeDesktop desktop{160, 120};
  fs::path work = FreshFolder();
  ScreenshotArchive archive{desktop, work};
};

TEST(PictureNameTest, PadsShortTextsToFourCharacters) {
  EXPECT_EQ(PictureName(0), "0000");
  EXPECT_EQ(PictureName(7), "0007");
  EXPECT_EQ(PictureName(42), "0042");
  EXPECT_EQ(PictureName(999), "0999");
  EXPECT_EQ(PictureName(1000), "1000");
  EXPECT_EQ(PictureName(12345), "12345");
  // The minus sign is one of the four characters.
  EXPECT_EQ(PictureName(-5), "00-5");
  EXPECT_EQ(PictureName(-42), "0-42");
  EXPECT_EQ(PictureName(-123), "-123");
}

// One row: the text of log.txt before the save, the picture name expected from it, and the text of
// log.txt afterwards.
struct CounterCase {
  std::string counter;
  std::string picture;
  std::string next;
};

class CounterTest : public ScreenshotArchiveTest,
                    public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, NamesThePictureAndAdvancesTheCounter) {
  const CounterCase& c = GetParam();
  WriteFile(folder() / "log.txt", c.counter);
  archive.Save();
  // Nothing else in the folder: no temporary file is left behind.
  EXPECT_EQ(FolderListing(folder()), (std::vector<std::string>{c.picture, "log.txt"}));
  EXPECT_EQ(ReadFile(folder() / "log.txt"), c.next);
  EXPECT_EQ(DecodeJpegFile(folder() / c.picture).width, 160);
}

// Only the first line counts, and the rest is dropped on rewriting: "9999", "17", "notes" becomes
// just "10000". Empty or non-numeric text counts as 0. The counter is written back without
// padding, so "0007" gives "8", and the largest 32-bit value wraps to the smallest.
INSTANTIATE_TEST_SUITE_P(
    Cases, CounterTest,
    ::testing::Values(CounterCase{"7", "0007.jpg", "8"}, CounterCase{"0007", "0007.jpg", "8"},
                      CounterCase{"12345", "12345.jpg", "12346"}, CounterCase{"", "0000.jpg", "1"},
                      CounterCase{"abc", "0000.jpg", "1"},
                      CounterCase{"9999\r\n17\r\nnotes\r\n", "9999.jpg", "10000"},
                      CounterCase{"41\n", "0041.jpg", "42"}, CounterCase{"-5", "00-5.jpg", "-4"},
                      CounterCase{"2147483647", "2147483647.jpg", "-2147483648"}));

// From 3, the first save writes 0003.jpg and sets the counter to 4; the second replaces the text
// in 0004.jpg and sets it to 5. Decoding 0004.jpg proves the old content is gone.
TEST_F(ScreenshotArchiveTest, SecondPictureTakesTheNextNumberAndAnOldOneIsReplaced) {
  WriteFile(folder() / "log.txt", "3");
  WriteFile(folder() / "0004.jpg", "not a picture");
  archive.Save();
  archive.Save();
  EXPECT_EQ(FolderListing(folder()), (std::vector<std::string>{"0003.jpg", "0004.jpg", "log.txt"}));
  EXPECT_EQ(DecodeJpegFile(folder() / "0004.jpg").height, 120);
  EXPECT_EQ(ReadFile(folder() / "log.txt"), "5");
}

TEST_F(ScreenshotArchiveTest, CounterFailuresCaptureNothingAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> arrange;
    std::string text;
  };
  const Case cases[] = {
      {"no folder", [](const fs::path& f) { fs::remove_all(f); }, "Invalid filename"},
      {"folder is a file",
       [](const fs::path& f) {
         fs::remove_all(f);
         WriteFile(f, "x");
       },
       "Invalid filename"},
      {"no counter file", [](const fs::path&) {}, "File not found"},
      {"counter is a folder", [](const fs::path& f) { fs::create_directory(f / "log.txt"); },
       "I/O error 21"},
  };
  for (const Case& c : cases) {
    // The previous case may have removed the folder or put a file in its place, so each case
    // starts from a new, empty one.
    fs::remove_all(folder());
    fs::create_directories(folder());
    c.arrange(folder());
    // The first two cases leave no directory to list, so the comparison before and after applies
    // only to the others.
    const bool was_folder = fs::is_directory(folder());
    const std::vector<std::string> before =
        was_folder ? FolderListing(folder()) : std::vector<std::string>{};
    try {
      archive.Save();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const SuiteError& e) {
      EXPECT_EQ(std::string(e.what()), c.text) << c.name;
    }
    // The desktop is shared by all cases and its events add up, so zero here also covers the cases
    // before.
    EXPECT_EQ(CaptureCount(desktop), 0) << c.name;
    if (was_folder) {
      EXPECT_EQ(FolderListing(folder()), before) << c.name;
    }
  }
}

TEST_F(ScreenshotArchiveTest, PictureThatCannotBeCreatedLeavesTheCounter) {
  WriteFile(folder() / "log.txt", "7");
  // The entry inside keeps the directory from being replaced by a file or removed as an empty one,
  // so the picture's name stays blocked.
  fs::create_directories(folder() / "0007.jpg" / "inside");
  try {
    archive.Save();
    ADD_FAILURE() << "no error";
  } catch (const SuiteError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file screenshot/0007.jpg");
  }
  EXPECT_EQ(ReadFile(folder() / "log.txt"), "7");
  EXPECT_EQ(FolderListing(folder()), (std::vector<std::string>{"0007.jpg", "log.txt"}));
}

TEST_F(ScreenshotArchiveTest, UnreadableCounterIsAccessDenied) {
  // Permission bits do not stop root from reading, so the error could not occur there.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WriteFile(folder() / "log.txt", "7");
  fs::permissions(folder() / "log.txt", fs::perms::none);
  try {
    archive.Save();
    ADD_FAILURE() << "no error";
  } catch (const SuiteError& e) {
    EXPECT_EQ(std::string(e.what()), "File access denied");
  }
  EXPECT_EQ(CaptureCount(desktop), 0);
}

// A counter the user made read-only is not advanced around its own permission, root's run
// included: the picture is out, the counter stays and the error says why.
TEST_F(ScreenshotArchiveTest, ReadOnlyCounterIsAccessDeniedAndStays) {
  WriteFile(folder() / "log.txt", "7");
  fs::permissions(folder() / "log.txt", fs::perms::owner_read | fs::perms::group_read);
  try {
    archive.Save();
    ADD_FAILURE() << "no error";
  } catch (const SuiteError& e) {
    EXPECT_EQ(std::string(e.what()), "File access denied");
  }
  EXPECT_EQ(ReadFile(folder() / "log.txt"), "7");
  EXPECT_EQ(FolderListing(folder()), (std::vector<std::string>{"0007.jpg", "log.txt"}));
}

TEST_F(ScreenshotArchiveTest, PictureIsABaselineColourJpegOfQuality90WithTheScreen) {
  WriteFile(folder() / "log.txt", "1");
  archive.Save();
  const DecodedJpeg jpeg = DecodeJpegFile(folder() / "0001.jpg");
  EXPECT_EQ(jpeg.width, 160);
  EXPECT_EQ(jpeg.height, 120);
  EXPECT_EQ(jpeg.components, 3);
  EXPECT_FALSE(jpeg.progressive);
  EXPECT_TRUE(jpeg.baseline_marker);
  // The quantisation tables reveal the quality a JPEG was encoded with, so they are compared with
  // the standard ones scaled for 90.
  EXPECT_EQ(jpeg.luma_table, testing::ScaledLumaTable(90));
  EXPECT_EQ(jpeg.chroma_table, testing::ScaledChromaTable(90));

  struct Probe {
    int x, y;
    std::array<int, 3> rgb;
  };
  // The points lie well inside the red block, the white block and the unpainted black area, away
  // from the edges at x 80 and y 60 where compression blends colours. The tolerance of 8 per
  // channel allows for lossy coding.
  for (const Probe& p :
       {Probe{20, 20, {255, 0, 0}}, Probe{120, 90, {255, 255, 255}}, Probe{120, 20, {0, 0, 0}}}) {
    const std::array<int, 3> got = jpeg.Pixel(p.x, p.y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], p.rgb[c], 8) << p.x << "," << p.y << " channel " << c;
  }
}

TEST_F(ScreenshotArchiveTest, CounterFileKeepsItsPermissions) {
  WriteFile(folder() / "log.txt", "1");
  // Owner-only access differs from what a newly created file usually gets, so a save that swapped
  // in a new counter file without carrying the mode over would show here.
  fs::permissions(folder() / "log.txt", fs::perms::owner_read | fs::perms::owner_write);
  archive.Save();
  EXPECT_EQ(fs::status(folder() / "log.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace velmor::reader
