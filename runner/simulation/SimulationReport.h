#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "runner/simulation/Simulation.h"

namespace velmor::runner::simulation {

// The figures over all sessions, one "name: value" line each, stable to parse.
std::string FormatSummary(const SimulationSettings& settings, const SimulationResult& result);

// One CSV line per game: session,game,number,stakes,win,bank (with a header line).
void WriteGameRows(std::ostream& out, const std::vector<GameRow>& rows);
// The header line, and one game's line, of the same CSV.
void WriteGameRowHeader(std::ostream& out);
void WriteGameRow(std::ostream& out, const GameRow& row);

}  // namespace velmor::runner::simulation
