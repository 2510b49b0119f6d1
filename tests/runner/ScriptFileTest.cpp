// Script files: line ends, the two encodings, the extension rule and the failures.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "base/SuiteError.h"
#include "runner/Cp1252.h"
#include "runner/ScriptFile.h"

namespace velmor::runner {
namespace {

// EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function that
// has a result. After a failed open the caller gets empty bytes.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// A failed ASSERT leaves only this helper, not the calling test. The file is closed and flushed
// when it goes out of scope, so callers can read it back at once.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Only SuiteError is turned into text; another exception escapes and fails the test. An action
// that does not throw gives "(no error)", which then shows in the failed comparison.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const SuiteError& e) {
    return e.what();
  }
  return "(no error)";
}

// Each test gets a new fixture and so its own empty folder, removed with everything in it
// afterwards.
class ScriptFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

struct DecodeCase {
  const char* name;
  QByteArray bytes;
  QString text;
  ScriptEncoding encoding;
};

// Bytes that are valid UTF-8, plain ASCII and the empty file included, count as UTF-8; anything
// else is read as cp1252, so a lone C3 at the end becomes "Ã". Some literals are split before an
// "e" because a hex escape would swallow it as a further digit.
TEST(DecodeScriptTest, LineEndsAndEncodings) {
  const DecodeCase cases[] = {
      {"CR LF", "VAR a\r\nBEGIN\r\n", "VAR a\nBEGIN\n", ScriptEncoding::kUtf8},
      {"lone LF", "VAR a\nBEGIN", "VAR a\nBEGIN", ScriptEncoding::kUtf8},
      {"lone CR and mixed", "A\rB\r\n\rC", "A\nB\n\nC", ScriptEncoding::kUtf8},
      {"empty", "", "", ScriptEncoding::kUtf8},
      {"UTF-8 umlauts",
       "// Gr\xC3\xBC\xC3\x9F"
       "e",
       QStringLiteral("// Grüße"), ScriptEncoding::kUtf8},
      {"cp1252 umlauts and euro",
       "// Gr\xFC\xDF"
       "e \x80\r\n",
       QStringLiteral("// Grüße €\n"), ScriptEncoding::kCp1252},
      {"cp1252 quotes and the undefined 0x81", "\x84x\x93\x81", QStringLiteral("„x“\u0081"),
       ScriptEncoding::kCp1252},
      {"truncated UTF-8 sequence", "a\xC3", QStringLiteral("aÃ"), ScriptEncoding::kCp1252},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptText decoded = DecodeScript(c.bytes);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.encoding, c.encoding);
  }
}

TEST(Cp1252Test, EveryByteSurvivesDecodeAndEncode) {
  QByteArray all;
  // The counter is an int because a byte would wrap to 0 after 255 and the loop would not end.
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  const std::optional<QByteArray> back = EncodeCp1252(DecodeCp1252(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
  EXPECT_FALSE(EncodeCp1252(QStringLiteral("→")).has_value());
}

TEST_F(ScriptFileTest, SavedFileLoadsAsTheSameText) {
  // These cover a text without a final line end, one with it, blank lines at both ends and no text
  // at all. All go to the same path, so each save also replaces the one before.
  const QString texts[] = {"VAR a\nBEGIN\nINC a", "VAR a\nBEGIN\n", "\n\nx\n\n", ""};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const QString path = Path("round.cr");
    EXPECT_EQ(SaveScriptFile(path, text, ScriptEncoding::kUtf8), ScriptEncoding::kUtf8);
    QByteArray expected = text.toUtf8();
    // The text has bare line feeds in memory and CR LF on disk: "\n\nx\n\n" becomes 9 bytes.
    expected.replace("\n", "\r\n");
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(LoadScriptFile(path).text, text);
  }
}

TEST_F(ScriptFileTest, LoneLineFeedsAreSavedAsCrLf) {
  const QString path = Path("unix.cr");
  WriteAll(path, "VAR a\nBEGIN\nINC a\n");
  const ScriptText loaded = LoadScriptFile(path);
  EXPECT_EQ(loaded.text, "VAR a\nBEGIN\nINC a\n");
  SaveScriptFile(path, loaded.text, loaded.encoding);
  EXPECT_EQ(ReadAll(path), "VAR a\r\nBEGIN\r\nINC a\r\n");
}

TEST_F(ScriptFileTest, Cp1252FileIsSavedBackInCp1252) {
  const QString path = Path("windows.cr");
  QByteArray bytes = "// K\xF6nig \x84Z\xE4hler\x93 \x80\r\nVAR z\xE4hler\r\n";
  // Adds all 128 upper bytes, also those without a character in cp1252, so none may be lost on the
  // way. The run is not valid UTF-8 and holds no line end that saving could change.
  for (int b = 0x80; b < 0x100; ++b) bytes.append(static_cast<char>(b));
  WriteAll(path, bytes);
  const ScriptText loaded = LoadScriptFile(path);
  ASSERT_EQ(loaded.encoding, ScriptEncoding::kCp1252);
  EXPECT_TRUE(loaded.text.startsWith(QStringLiteral("// König „Zähler“ €\nVAR zähler\n")));
  EXPECT_EQ(SaveScriptFile(path, loaded.text, loaded.encoding), ScriptEncoding::kCp1252);
  EXPECT_EQ(ReadAll(path), bytes);
}

TEST_F(ScriptFileTest, TextTheCodePageCannotHoldIsSavedAsUtf8) {
  const QString path = Path("arrow.cr");
  // "ä" and "ö" fit the code page, but the arrow does not, so the whole text changes encoding. The
  // result tells the caller which one was written.
  EXPECT_EQ(SaveScriptFile(path, QStringLiteral("// ä → ö"), ScriptEncoding::kCp1252),
            ScriptEncoding::kUtf8);
  EXPECT_EQ(ReadAll(path), QStringLiteral("// ä → ö").toUtf8());
}

TEST_F(ScriptFileTest, LoadFailures) {
  const QString missing = Path("missing.cr");
  EXPECT_EQ(ErrorOf([&] { LoadScriptFile(missing); }), "Cannot open file " + missing.toStdString());
  EXPECT_EQ(ErrorOf([&] { LoadScriptFile(dir_.path()); }),
            "Cannot open file " + dir_.path().toStdString());

  const QString full = Path("full.cr");
  // The limit is inclusive: exactly kMemoCapacityBytes loads, one byte more is refused.
  WriteAll(full, QByteArray(kMemoCapacityBytes, 'a'));
  EXPECT_EQ(LoadScriptFile(full).text.size(), kMemoCapacityBytes);
  const QString over = Path("over.cr");
  WriteAll(over, QByteArray(kMemoCapacityBytes + 1, 'a'));
  EXPECT_EQ(ErrorOf([&] { LoadScriptFile(over); }), "Text exceeds memo capacity");
}

TEST_F(ScriptFileTest, SaveIntoMissingFolderFails) {
  const QString path = Path("no/such/folder/a.cr");
  EXPECT_EQ(ErrorOf([&] { SaveScriptFile(path, "x", ScriptEncoding::kUtf8); }),
            "Cannot create file " + path.toStdString());
}

// A write that fails part way (here: past the file size limit, as on a full disk) must leave
// the old file as it was, and no temporary file behind.
TEST_F(ScriptFileTest, FailedWriteKeepsTheOldFile) {
  const QString path = Path("keep.cr");
  WriteAll(path, "VAR alt\r\n");
  const QString big(64 * 1024, QLatin1Char('x'));

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that the save can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, to well below the 64 KiB of text. The hard limit stays, so the
  // old value can be set again without privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = ErrorOf([&] { SaveScriptFile(path, big, ScriptEncoding::kUtf8); });
  // The limit holds for every file the process writes, so it is lifted before the checks, which
  // may return early or write output.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(error, "Cannot create file " + path.toStdString());
  EXPECT_EQ(ReadAll(path), "VAR alt\r\n");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"keep.cr"});
}

TEST_F(ScriptFileTest, SaveReplacesAnExistingFile) {
  const QString path = Path("old.cr");
  // The old content is longer than the new, so bytes left over from it would show behind "neu".
  WriteAll(path, "a much longer old text\r\nwith two lines\r\n");
  SaveScriptFile(path, "neu", ScriptEncoding::kUtf8);
  EXPECT_EQ(ReadAll(path), "neu");
}

TEST(ApplyScriptExtensionTest, AddsCrUnlessThePathEndsInIt) {
  // Only the end of the whole path counts, in either case: a folder named "s.cr" does not help,
  // and "cr" lacks the dot. Another extension is kept and added to, as in "spiel.txt.cr".
  const std::pair<QString, QString> cases[] = {
      {"/s/spiel", "/s/spiel.cr"},
      {"/s/spiel.cr", "/s/spiel.cr"},
      {"/s/spiel.CR", "/s/spiel.CR"},
      {"/s/spiel.cR", "/s/spiel.cR"},
      {"/s/spiel.txt", "/s/spiel.txt.cr"},
      {"/s/spiel.c", "/s/spiel.c.cr"},
      {"/s/spielcr", "/s/spielcr.cr"},
      {"/s/spiel.crx", "/s/spiel.crx.cr"},
      {"/s.cr/spiel", "/s.cr/spiel.cr"},
      {"cr", "cr.cr"},
      {".cr", ".cr"},
      {"", ".cr"},
  };
  for (const auto& [chosen, expected] : cases) {
    EXPECT_EQ(ApplyScriptExtension(chosen), expected) << chosen.toStdString();
  }
}

}  // namespace
}  // namespace velmor::runner
