#include "reader/text/BoxReader.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>

#include "base/SuiteError.h"
#include "platform/Environment.h"
#include "reader/text/LanguageData.h"
#include "reader/text/NewestNumber.h"
#include "reader/text/SeenColour.h"
#include "shared/WheelColour.h"

namespace velmor::text {
namespace {

// Below this confidence (0..100) of any word a reading is no reading: a wrong number must
// never be taken.
constexpr float kMinConfidence = 60.0f;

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

}  // namespace

class BoxReader::Engine {
 public:
  Engine() {
    // Debian's library runs OpenMP threads that cost more than they bring for one small line.
    platform::SetEnvironmentDefault("OMP_THREAD_LIMIT", "1");
    const std::filesystem::path folder = FindLanguageData();
    const std::u8string data_path = folder.u8string();
    const std::string path(data_path.begin(), data_path.end());
    // Leptonica complains about a debug font it cannot make while Tesseract starts.
    const l_int32 severity = setMsgSeverity(L_SEVERITY_NONE);
    const int failed = api_.Init(path.c_str(), "eng", tesseract::OEM_LSTM_ONLY);
    setMsgSeverity(severity);
    if (failed) {
      throw SuiteError("The text recognition cannot load its language data eng.traineddata from " +
                       path);
    }
    api_.SetVariable("tessedit_char_whitelist", "0123456789");
  }
  ~Engine() { api_.End(); }

  // The words read in a picture of one number, joined; the lowest word confidence.
  Recognised Recognise(const NumberPicture& picture, tesseract::PageSegMode mode) {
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
                                     BoxReading& reading, NumberPicture& picture) {
  struct Look {
    int digit_pixels;
    tesseract::PageSegMode mode;
  };
  constexpr Look kLooks[] = {{34, tesseract::PSM_SINGLE_LINE},
                             {26, tesseract::PSM_SINGLE_LINE},
                             {44, tesseract::PSM_SINGLE_WORD}};
  std::optional<int> agreed;
  int votes = 0;
  int index = 0;
  for (const Look& look : kLooks) {
    if (index++ == 2 && votes >= 2) break;
    const PreparedBox prepared = PrepareNewestNumber(box, newest, look.digit_pixels);
    if (prepared.content != BoxContent::kNumber) return std::nullopt;
    picture = prepared.number;
    const Recognised recognised = engine_->Recognise(picture, look.mode);
    if (reading.text.empty()) reading.text = recognised.text;
    const std::optional<int> number = WheelNumber(recognised.text);
    if (!number || recognised.confidence < kMinConfidence ||
        static_cast<int>(recognised.text.size()) != picture.shapes) {
      continue;
    }
    if (agreed && *agreed != *number) return std::nullopt;
    agreed = number;
    reading.text = recognised.text;
    ++votes;
  }
  if (votes < 2) return std::nullopt;
  return agreed;
}

BoxReader::BoxReader() : engine_(std::make_unique<Engine>()) {}
BoxReader::~BoxReader() = default;

BoxReading BoxReader::Read(const platform::ScreenImage& box, NewestEnd newest) {
  BoxReading reading;
  NumberPicture picture;
  const std::optional<int> number = Agreed(box, newest, reading, picture);
  if (!number) return reading;
  const std::optional<WheelColour> colour =
      ShownWheelColour(ClassifyColour(picture.digits), ClassifyColour(picture.patch));
  if (colour != WheelColourOf(*number)) {
    reading.reason = NoReading::kColourMismatch;
    return reading;
  }
  reading.number = number;
  reading.reason = NoReading::kNone;
  return reading;
}

}  // namespace velmor::text
