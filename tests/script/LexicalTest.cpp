/*
 * Pins the lexical helpers with tables of inputs and expected results: cutting a line into words,
 * folding case, building variable keys and reading numbers. The two number readers differ on
 * purpose in the tables: ParseNumber refuses a word that is not a number as a whole, while
 * ParseWholeNumber takes the leading digits and falls back to 0. The locale test changes
 * process-wide state and puts it back before its checks.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "runner/script/Lexical.h"

namespace velmor::script {
namespace {

// Word positions start at 1, so the loop runs up to and including Count(). The words are copied
// into strings that outlive the local list.
std::vector<std::string> Words(std::string_view text, char separator = ' ') {
  const WordList list = SplitWords(std::string(text), separator);
  std::vector<std::string> words;
  for (std::size_t i = 1; i <= list.Count(); ++i) words.emplace_back(list[i]);
  return words;
}

TEST(SplitWords, CutsAtTheSeparatorOnly) {
  struct Case {
    std::string text;
    char separator;
    std::vector<std::string> words;
  };
  // Runs of separators, also at either end, yield no empty words: ",,a,,b," gives just "a" and
  // "b". A tab is an ordinary character when the separator is a space.
  const Case cases[] = {
      {"", ' ', {}},
      {"    ", ' ', {}},
      {"x", ' ', {"x"}},
      {"  VAR   a  ", ' ', {"VAR", "a"}},
      {"a\tb c", ' ', {"a\tb", "c"}},
      {"a,b c", ' ', {"a,b", "c"}},
      {"//text rest", ' ', {"//text", "rest"}},
      {"zahl,7", ',', {"zahl", "7"}},
      {",,a,,b,", ',', {"a", "b"}},
      {"a b", ',', {"a b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(Words(c.text, c.separator), c.words);
  }
}

TEST(SplitWords, PositionsAfterTheLastWordAreEmpty) {
  const WordList words = SplitWords("a b", ' ');
  EXPECT_EQ(words.Count(), 2u);
  // Position 0 lies before the first word and reads as empty as well, so reading any of these
  // positions needs no prior bounds check.
  EXPECT_EQ(words[0], "");
  EXPECT_EQ(words[3], "");
  EXPECT_EQ(words[1000], "");
}

// Beyond 255 characters and 25 words nothing is cut or dropped.
TEST(SplitWords, KeepsLongLinesAndManyWordsWhole) {
  const std::string long_word(400, 'q');
  std::string line = "x = " + long_word;
  for (int i = 0; i < 40; ++i) line += " w" + std::to_string(i);
  const WordList words = SplitWords(line, ' ');
  // "x", "=" and the long word make 3, and w0 to w39 add 40.
  ASSERT_EQ(words.Count(), 43u);
  EXPECT_EQ(words[3], long_word);
  EXPECT_EQ(words[43], "w39");
}

TEST(UpperAscii, FoldsOnlyAToZ) {
  EXPECT_EQ(UpperAscii("zahl1_Ab"), "ZAHL1_AB");
  // ä stays ä in both the 8-bit code page and UTF-8.
  EXPECT_EQ(UpperAscii("z\xe4hler"), "Z\xe4HLER");
  EXPECT_EQ(UpperAscii("z\xc3\xa4hler"), "Z\xc3\xa4HLER");
  // These characters border the letter ranges in ASCII; a fold that cleared the case bit without a
  // range check would turn "{" into "[".
  EXPECT_EQ(UpperAscii("{}[]@`"), "{}[]@`");
}

TEST(IsKeyword, MatchesTheWholeWordInAnyCase) {
  EXPECT_TRUE(IsKeyword("if", "IF"));
  EXPECT_TRUE(IsKeyword("If", "IF"));
  EXPECT_FALSE(IsKeyword("IFF", "IF"));
  EXPECT_FALSE(IsKeyword("I", "IF"));
  EXPECT_FALSE(IsKeyword("", "IF"));
}

TEST(OperandKey, JoinsTheIndexAsWritten) {
  // Only the name is folded, and the index is joined as text: "$z,07" gives "Z07", not "Z7", and
  // "$z,a" keeps its small "a". Empty parts are skipped and parts after the index ignored, so
  // "$a,,b" gives "Ab" and "$z,1,2" gives "Z1". "zahl7" and "$zahl,7" reach the same key.
  const std::pair<const char*, const char*> cases[] = {
      {"zahl7", "ZAHL7"}, {"$zahl,7", "ZAHL7"},       {"$z,07", "Z07"}, {"$z,a", "Za"},
      {"$z", "Z"},        {"$z,1,2", "Z1"},           {"$,5", "5"},     {"$", ""},
      {"$a,,b", "Ab"},    {"z\xe4hler", "Z\xe4HLER"},
  };
  for (const auto& [word, key] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(OperandKey(word), key);
  }
}

TEST(ParseNumber, AcceptsOnlyTheWholeDecimalForm) {
  // Digits may be absent around the point or before the exponent, which reads as 0: "." and "E5"
  // both pass.
  const std::pair<const char*, Value> numbers[] = {
      {"5", 5},       {"-2.5", -2.5L}, {".5", 0.5L},  {"5.", 5},       {"1e3", 1000},
      {"1E+3", 1000}, {"25e-1", 2.5L}, {"+7", 7},     {".", 0},        {"E5", 0},
      {"-.", 0},      {"007", 7},      {"0.1", 0.1L}, {"1e-2", 0.01L},
  };
  for (const auto& [word, value] : numbers) {
    SCOPED_TRACE(word);
    const std::optional<Value> parsed = ParseNumber(word);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, value);
  }
  // An exponent mark needs digits after it, so "1e" fails. Hexadecimal, "inf", "nan" and a leading
  // blank are refused although strtold would take them.
  for (const char* word : {"", "+", "-", "5x", "1,5", "$a", "1e", "1e+", "e", "1.2.3", "0x10",
                           "inf", "nan", " 5", "5 ", "1e3.5", "--5", "a"}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(ParseNumber(word).has_value());
  }
}

// 0.1 must be the nearest 80-bit value, not a double widened afterwards.
TEST(ParseNumber, ReadsInExtendedPrecision) {
  EXPECT_EQ(*ParseNumber("0.1"), 0.1L);
  EXPECT_NE(*ParseNumber("0.1"), static_cast<Value>(0.1));
  // Overflow gives infinity and underflow gives zero; both still count as parsed numbers.
  EXPECT_TRUE(std::isinf(*ParseNumber("1e99999")));
  EXPECT_EQ(*ParseNumber("1e-99999"), 0);
}

// A window runs under the user's locale: a German one reads "2,5" where scripts write "2.5".
TEST(ParseNumber, ReadsThePointUnderACommaLocale) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/install-deps.sh makes one)";
  }
  const std::optional<Value> half = ParseNumber("2.5");
  const std::optional<Value> tenth = ParseNumber("0.1");
  const std::optional<Value> comma = ParseNumber("2,5");
  const std::optional<Value> tiny = ParseNumber("-.5e-4950");
  // Restored before the first check, since a failing ASSERT leaves the function and later tests
  // would run under the comma locale.
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(half, std::optional<Value>(2.5L));
  EXPECT_EQ(tenth, std::optional<Value>(0.1L));
  EXPECT_FALSE(comma.has_value());
  ASSERT_TRUE(tiny.has_value());
  EXPECT_LT(*tiny, 0);  // a subnormal value, not cut at the point
}

TEST(ParseWholeNumber, FollowsTheSharedRule) {
  // "$" and "x" mark hexadecimal, so "$10" is 16, but not after a sign: "-$1" is 0. Text after the
  // digits ends the number and drops the sign, so "-3" stays -3 while "-12ab" gives 12. "65536"
  // shows that values do not wrap at 16 bits.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"", 0},      {"12", 12},   {"-3", -3},    {"+4", 4},  {"$10", 16}, {"x1f", 31},
      {"0X10", 16}, {"12ab", 12}, {"-12ab", 12}, {"abc", 0}, {"-$1", 0},  {"65536", 65536},
  };
  for (const auto& [word, value] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(ParseWholeNumber(word), value);
  }
}

}  // namespace
}  // namespace velmor::script
