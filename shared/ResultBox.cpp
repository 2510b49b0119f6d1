/*
 * Moves the reading setup between the settings store and plain structs, one named value per call.
 * Numbers go out as decimal text and come back through TextToInt32, so a stored box, negative
 * corners included, reads back unchanged.
 */
#include "shared/ResultBox.h"

#include <string>

#include "shared/ReaderContract.h"
#include "shared/TextToNumber.h"

namespace velmor {

using namespace reader_contract;

ReadingWay LoadReadingWay(SettingsStore& store) {
  ReadingWay way;
  way.text = store.ReadSetting(kReadMode) == kReadModeText;
  // An absent value is the empty text and reads as 0, so a missing width or height gives a box
  // whose empty() is true.
  way.box.left = TextToInt32(store.ReadSetting(kBoxLeft));
  way.box.top = TextToInt32(store.ReadSetting(kBoxTop));
  way.box.width = TextToInt32(store.ReadSetting(kBoxWidth));
  way.box.height = TextToInt32(store.ReadSetting(kBoxHeight));
  // Absent or unknown text falls back to the right end.
  way.newest =
      store.ReadSetting(kNewestEnd) == kNewestEndLeft ? NewestEnd::kLeft : NewestEnd::kRight;
  return way;
}

void StoreReadingMode(SettingsStore& store, bool text) {
  store.WriteSetting(kReadMode, text ? kReadModeText : "lit");
}

void StoreResultBox(SettingsStore& store, const ResultBox& box) {
  store.WriteSetting(kBoxLeft, std::to_string(box.left));
  store.WriteSetting(kBoxTop, std::to_string(box.top));
  store.WriteSetting(kBoxWidth, std::to_string(box.width));
  store.WriteSetting(kBoxHeight, std::to_string(box.height));
}

}  // namespace velmor
