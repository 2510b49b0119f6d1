#pragma once

namespace velmor {

// The one table of payouts, for the practice table, the game log's hits and the simulation.
// What a bet on `field` (0 .. 42: the numbers, the columns R1 .. R3 and the dozens D1 .. D3, as
// in the field map) returns per unit of stake when `winning` comes up, the stake included: 36 for
// a straight hit, 3 for a column or dozen, 0 otherwise (zero loses the outside bets).
int ReturnFactor(int field, int winning);

}  // namespace velmor
