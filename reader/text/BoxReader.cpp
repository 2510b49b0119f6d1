#include "reader/text/BoxReader.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/SuiteError.h"
#include "platform/ProgramFiles.h"
#include "reader/text/LanguageData.h"
#include "reader/text/NewestNumber.h"
#include "reader/text/SeenColour.h"
#include "reader/text/SerialRecognition.h"
#include "shared/WheelColour.h"

namespace velmor::text {
namespace {

// Below this confidence (0..100) of any word a reading is no reading: a wrong number must
// never be taken.
constexpr float kMinConfidence = 70.0f;
// A lone 0 is read right, but with little confidence: the recogniser weighs it against the letter
// O, which the digits-only list rules out anyway. The copies and two sizes must still agree, and
// a 0 must be green, the colour of no other number.
constexpr float kMinZeroConfidence = 20.0f;

struct Recognised {
  std::string text;
  float confidence = 0;
};

bool AllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 0..36 written as a wheel number ("7", "17"; no leading zero), else empty.
std::optional<int> WheelNumber(const std::string& text) {
  if (!AllDigits(text) || text.size() > 2 || (text.size() == 2 && text[0] == '0')) {
    return std::nullopt;
  }
  const int value = std::stoi(text);
  if (value > 36) return std::nullopt;
  return value;
}

// The text of one copy of the number when every copy reads alike and has a digit for each of
// its shapes, else nothing.
std::string OneCopy(const std::string& text, const NumberPicture& picture) {
  if (picture.shapes == 0 || text.size() % picture.copies != 0) return {};
  const std::size_t length = text.size() / picture.copies;
  // Two digits may run together into one shape in a small bold font, never the other way round.
  const bool joined = length == 2 && picture.shapes == 1 && picture.may_be_joined_pair;
  if (length != static_cast<std::size_t>(picture.shapes) && !joined) return {};
  const std::string first = text.substr(0, length);
  for (int copy = 1; copy < picture.copies; ++copy) {
    if (text.compare(copy * length, length, first) != 0) return {};
  }
  return first;
}

// The whole file; empty when it cannot be read.
std::vector<char> ReadFile(const std::filesystem::path& path) {
  std::vector<char> data;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::OpenForReading(path), std::fclose);
  if (!file) return data;
  char chunk[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    data.insert(data.end(), chunk, chunk + got);
  }
  if (std::ferror(file.get())) data.clear();
  return data;
}

// What the recogniser read, for messages: one copy when the copies agree.
std::string Shown(const std::string& text, const NumberPicture& picture) {
  if (picture.copies < 1 || text.size() % picture.copies != 0) return text;
  const std::string one = text.substr(0, text.size() / picture.copies);
  std::string copies;
  for (int i = 0; i < picture.copies; ++i) copies += one;
  return copies == text ? one : text;
}

}  // namespace

class BoxReader::Engine {
 public:
  Engine() {
    const std::filesystem::path file = FindLanguageData() / "eng.traineddata";
    // Read here and handed over from memory: Tesseract opens files by 8-bit names, which on
    // Windows cannot hold every folder name (a user's name with an umlaut).
    const std::vector<char> data = ReadFile(file);
    // Leptonica complains about a debug font it cannot make while Tesseract starts.
    const l_int32 severity = setMsgSeverity(L_SEVERITY_NONE);
    const int failed = data.empty() ? -1
                                    : api_.Init(data.data(), static_cast<int>(data.size()), "eng",
                                                tesseract::OEM_LSTM_ONLY, nullptr, 0, nullptr,
                                                nullptr, false, nullptr);
    setMsgSeverity(severity);
    if (failed) {
      const std::u8string name = file.u8string();
      throw SuiteError("The text recognition cannot load its language data " +
                       std::string(name.begin(), name.end()));
    }
    api_.SetVariable("tessedit_char_whitelist", "0123456789");
  }
  ~Engine() { api_.End(); }

  // The words read in a picture of one number, joined; the lowest word confidence.
  Recognised Recognise(const NumberPicture& picture, tesseract::PageSegMode mode) {
    KeepRecognitionOnThisThread();
    api_.SetPageSegMode(mode);
    api_.SetImage(picture.grey.data(), picture.width, picture.height, 1, picture.width);
    api_.SetSourceResolution(300);
    Recognised result;
    if (api_.Recognize(nullptr) != 0) return result;
    std::unique_ptr<tesseract::ResultIterator> words(api_.GetIterator());
    result.confidence = 100;
    bool any = false;
    if (words) {
      do {
        std::unique_ptr<char[]> word(words->GetUTF8Text(tesseract::RIL_WORD));
        if (!word) continue;
        any = true;
        result.text += word.get();
        result.confidence = std::min(result.confidence, words->Confidence(tesseract::RIL_WORD));
      } while (words->Next(tesseract::RIL_WORD));
    }
    if (!any) result.confidence = 0;
    api_.Clear();
    return result;
  }

 private:
  tesseract::TessBaseAPI api_;
};

// The number that the recogniser reads alike in two pictures of the number at different sizes
// (a third when one of them gives nothing), with no picture read as another number. Each digit
// is one shape: a "?" (two), noise or digits run together are no number.
std::optional<int> BoxReader::Agreed(const platform::ScreenImage& box, NewestEnd newest,
                                     Background background, BoxReading& reading,
                                     NumberPicture& picture) {
  // Digits about this high in pixels read best.
  constexpr int kHeights[] = {34, 27, 42, 30};
  std::optional<int> agreed;
  int votes = 0;
  int index = 0;
  for (const int height : kHeights) {
    if (votes >= 2) break;
    // The last ones are asked only while a pair can still come together.
    if (votes + (static_cast<int>(std::size(kHeights)) - index++) < 2) break;
    const PreparedBox prepared = PrepareNewestNumber(box, newest, height, background);
    if (prepared.content != BoxContent::kNumber) return std::nullopt;
    picture = prepared.number;
    const Recognised recognised = engine_->Recognise(picture, tesseract::PSM_SINGLE_LINE);
    if (reading.text.empty()) reading.text = Shown(recognised.text, picture);
    const std::optional<int> number = WheelNumber(OneCopy(recognised.text, picture));
    if (!number || recognised.confidence < (*number == 0 ? kMinZeroConfidence : kMinConfidence))
      continue;
    if (agreed && *agreed != *number) return std::nullopt;
    agreed = number;
    reading.text = std::to_string(*number);
    ++votes;
  }
  if (votes < 2) return std::nullopt;
  return agreed;
}

BoxReader::BoxReader() : engine_(std::make_unique<Engine>()) {}
BoxReader::~BoxReader() = default;

BoxReading BoxReader::ReadAs(const platform::ScreenImage& box, NewestEnd newest,
                             Background background, std::optional<int>& recognised) {
  BoxReading reading;
  NumberPicture picture;
  recognised = Agreed(box, newest, background, reading, picture);
  if (!recognised) return reading;
  const std::optional<WheelColour> colour =
      ShownWheelColour(ClassifyColour(picture.digits), ClassifyColour(picture.patch));
  if (colour != WheelColourOf(*recognised)) {
    reading.reason = NoReading::kColourMismatch;
    return reading;
  }
  reading.number = recognised;
  reading.reason = NoReading::kNone;
  return reading;
}

BoxReading BoxReader::Read(const platform::ScreenImage& box, NewestEnd newest) {
  std::optional<int> recognised;
  const BoxReading first = ReadAs(box, newest, Background::kCommonest, recognised);
  if (!RimShowsAnotherColour(box)) return first;
  // Either colour may be the background (a patch on the page: the rim's; a strip full of
  // patches: the rim's too, though the patches' colour is commoner; a frame: the commonest).
  // Read both ways; two different numbers are no reading.
  std::optional<int> recognised_by_rim;
  const BoxReading second = ReadAs(box, newest, Background::kRim, recognised_by_rim);
  if (recognised && recognised_by_rim && *recognised != *recognised_by_rim) {
    return BoxReading{std::nullopt, NoReading::kNoDigits, first.text};
  }
  if (first.number) return first;
  if (second.number) return second;
  // Neither: the more telling reason of the two (digits whose colour disagrees).
  return second.reason == NoReading::kColourMismatch ? second : first;
}

}  // namespace velmor::text
