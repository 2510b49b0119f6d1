#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "reader/text/BoxReading.h"
#include "shared/ResultBox.h"

namespace velmor::text {

struct NumberPicture;
enum class Background;

// Reads the number a page writes in its result box or strip: prepares the capture (scaled up,
// the digits separated from the background, the frame cut), recognises the digits with
// Tesseract and checks their colour against the wheel's colour of the number.
// One Tesseract instance, initialised once (eng, digits only). Throws SuiteError with the
// folder it looked in when the language data cannot be found or loaded.
class BoxReader {
 public:
  BoxReader();
  ~BoxReader();
  BoxReader(const BoxReader&) = delete;
  BoxReader& operator=(const BoxReader&) = delete;

  // Reads the newest number in one capture of the box (platform::ScreenImage).
  BoxReading Read(const platform::ScreenImage& box, NewestEnd newest);

 private:
  class Engine;
  BoxReading ReadAs(const platform::ScreenImage& box, NewestEnd newest, Background background,
                    std::optional<int>& recognised);
  std::optional<int> Agreed(const platform::ScreenImage& box, NewestEnd newest,
                            Background background, BoxReading& reading, NumberPicture& picture);
  std::unique_ptr<Engine> engine_;
};

// Where the reader looks for the language data, for --help.
std::string LanguageDataLocation();

}  // namespace velmor::text
