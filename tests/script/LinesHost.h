#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runner/script/ScriptTable.h"
#include "runner/script/ScriptView.h"

namespace velmor::script::testing {

// A view and a table that hold the script lines and a grid row count and ignore everything
// else; tests, the fuzz entry and the benchmark override only what they watch.
class LinesHost : public ScriptView, public ScriptTable {
 public:
  explicit LinesHost(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  int LineCount() override { return static_cast<int>(lines_.size()); }
  std::string LineText(int index) override {
    if (index < 0 || index >= LineCount()) return "";
    return lines_[static_cast<std::size_t>(index)];
  }
  void SetEditorEnabled(bool) override {}
  void SetEditorColour(EditorColour) override {}
  void SetRunEnabled(bool) override {}
  void SetStopEnabled(bool) override {}
  int GridRowCount() override { return rows_; }
  void SetGridRowCount(int rows) override { rows_ = rows; }
  void SetGridCell(int, int, const std::string&) override {}
  void SetLineCaption(const std::string&) override {}
  void ShowError(const std::string&) override {}
  void SetStepTimerEnabled(bool) override {}
  void SetSpinPauseTimerEnabled(bool) override {}
  void PlaceBet(std::uint16_t, std::uint16_t) override {}
  void SpinWheel() override {}
  QueryResult Query() override { return QueryResult::Published(0, ""); }

 private:
  std::vector<std::string> lines_;
  int rows_ = 2;
};

}  // namespace velmor::script::testing
