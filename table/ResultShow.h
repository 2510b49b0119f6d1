#pragma once

#include <QString>
#include <optional>

namespace velmor::table {

// How the table shows the result of a spin: it lights the winning field (as the suite's reader
// reads it by default), or it writes the number as many casino pages do, in a result box or in
// a strip of the last numbers, and lights nothing.
enum class ResultShow { kLit, kBox, kStrip };

// "lit", "box", "strip"; anything else is none.
std::optional<ResultShow> ResultShowFromName(const QString& name);

}  // namespace velmor::table
