#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runner/play/PlayDisplay.h"
#include "runner/script/ScriptView.h"

namespace velmor::runner::simulation {

// A window that is none: as the interpreter's view or as a play session's display it holds the
// script's lines and the output grid, and keeps the first error instead of showing a box. The
// lines never change during a run. The timers need nothing here: a simulated spin is over at
// once. (Each method below serves both interfaces.)
class HeadlessView : public script::ScriptView, public play::PlayDisplay {
 public:
  explicit HeadlessView(const std::vector<std::string>& lines) : lines_(lines) {}

  int LineCount() override { return static_cast<int>(lines_.size()); }
  std::string LineText(int index) override;
  void SetEditorEnabled(bool) override {}
  void SetEditorColour(script::EditorColour) override {}
  void SetRunEnabled(bool) override {}
  void SetStopEnabled(bool) override {}
  int GridRowCount() override { return grid_rows_; }
  void SetGridRowCount(int rows) override { grid_rows_ = rows; }
  void SetGridCell(int column, int row, const std::string& text) override;
  void SetLineCaption(const std::string&) override {}
  void ShowStepCounter(std::int32_t) override {}
  void ShowError(const std::string& text) override { ShowLineError(text, script::kNoLine); }
  void ShowLineError(const std::string& text, int line) override;
  void SetStepTimerEnabled(bool) override {}
  void SetSpinPauseTimerEnabled(bool) override {}
  void ShowNextLine(int) override {}
  std::uint64_t LinesRevision() override { return 0; }

  // The error as the runner's box shows it, and the line it names (from 0, or kNoLine).
  const std::optional<std::pair<std::string, int>>& error() const { return error_; }
  // The output fields as the grid shows them: label and value text, by row from 1.
  std::vector<std::pair<std::string, std::string>> OutputRows() const;

 private:
  const std::vector<std::string>& lines_;
  int grid_rows_ = 2;
  std::map<int, std::pair<std::string, std::string>> cells_;  // row -> label, value
  std::optional<std::pair<std::string, int>> error_;
};

}  // namespace velmor::runner::simulation
