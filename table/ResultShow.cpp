/*
 * Maps an exact, case-sensitive name to a display mode; the empty optional lets the caller refuse
 * any other text.
 */
#include "table/ResultShow.h"

namespace velmor::table {

std::optional<ResultShow> ResultShowFromName(const QString& name) {
  if (name == QLatin1String("lit")) return ResultShow::kLit;
  if (name == QLatin1String("box")) return ResultShow::kBox;
  if (name == QLatin1String("strip")) return ResultShow::kStrip;
  return std::nullopt;
}

}  // namespace velmor::table
