#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runner/script/Value.h"

namespace velmor::script {

// What an add operation did with a name. A full table refuses a new name so that no declaration
// ever writes past the last entry.
enum class AddResult { kAdded, kDuplicate, kFull };

// The fuzz build shrinks the tables: filling 1000 entries takes half a million name comparisons,
// which under the fuzzer's instrumentation would cost a tenth of a second per input.
#ifndef VELMOR_SCRIPT_TABLE_CAPACITY
#define VELMOR_SCRIPT_TABLE_CAPACITY 1000
#endif
inline constexpr std::uint16_t kTableCapacity = VELMOR_SCRIPT_TABLE_CAPACITY;

struct VariableEntry {
  std::string Name;  // the key, case-folded
  Value value = 0;
};

struct OutputFieldEntry {
  std::string Name;  // the key, case-folded; the position is the grid row
};

// The script's variables, at positions 1 to VariableCount() in declaration order; position 0
// stands for a name that is not there. Names come in case-folded and are compared byte for byte.
class VariableTable {
 public:
  AddResult AddVariable(std::string_view name);
  std::uint16_t FindVariable(std::string_view key) const;
  // Empties the table for a new preparation; old entries are overwritten by later adds.
  void Clear() { count_ = 0; }

  std::uint16_t VariableCount() const { return count_; }
  const std::string& NameAt(std::uint16_t position) const { return entries_[position - 1].Name; }
  Value& ValueAt(std::uint16_t position) { return entries_[position - 1].value; }
  Value ValueAt(std::uint16_t position) const { return entries_[position - 1].value; }

 private:
  std::array<VariableEntry, kTableCapacity> entries_;
  std::uint16_t count_ = 0;
};

// The script's output fields; a field's position is its row in the output grid.
class OutputFieldTable {
 public:
  AddResult AddOutputField(std::string_view name);
  std::uint16_t FindOutputField(std::string_view key) const;
  void Clear() { count_ = 0; }

  std::uint16_t OutputFieldCount() const { return count_; }
  const std::string& NameAt(std::uint16_t position) const { return entries_[position - 1].Name; }

 private:
  std::array<OutputFieldEntry, kTableCapacity> entries_;
  std::uint16_t count_ = 0;
};

// The text PRINT shows: fixed point with two decimals, halves away from zero (see Tables.cpp).
std::string FormatValue(Value value);

}  // namespace velmor::script
