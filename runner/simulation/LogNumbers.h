#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace velmor::runner::simulation {

// The numbers 0 .. 36 that the game log of folder holds for the days from..to, in order.
// Throws SuiteError when there are none.
std::vector<int> NumbersFromGameLog(const QString& folder, QDate from, QDate to);

}  // namespace velmor::runner::simulation
