#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "shared/ResultBox.h"

namespace velmor::reader {

// The counter as the picture's name: "7" -> "0007", "12345" stays; the minus sign of a negative
// counter counts as one of the characters ("-5" -> "00-5").
std::string PictureName(std::int32_t counter);

// The screenshot archive in "screenshot" of the working folder: each picture is the whole
// screen with the cursor, saved as NNNN.jpg under the number held in "screenshot/log.txt",
// which then holds the next number.
class ScreenshotArchive {
 public:
  ScreenshotArchive(platform::Desktop& desktop, std::filesystem::path working_folder);

  // Throws SuiteError: "Invalid filename" (no folder), "File not found" (no counter file),
  // another counter file text, or "Cannot create file screenshot/NAME.jpg". The picture and
  // the counter are each replaced whole or not at all.
  void Save();
  // The text way's box, outlined on every picture from now on; nullopt: none.
  void SetOutline(std::optional<ResultBox> box) { outline_ = box; }

 private:
  platform::Desktop& desktop_;
  std::filesystem::path working_folder_;
  std::optional<ResultBox> outline_;
};

}  // namespace velmor::reader
