#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runner/script/ScriptTable.h"
#include "runner/script/ScriptView.h"

namespace velmor::script::testing {

// A runner window and a table on paper: holds the script lines and the grid, answers the
// reader's result from a queue, and writes every call that changes something into a log, one
// line per call.
class FakeHost : public ScriptView, public ScriptTable {
 public:
  FakeHost() = default;
  explicit FakeHost(std::vector<std::string> lines) : lines(std::move(lines)) {}

  std::vector<std::string> lines;
  std::deque<std::string> erg_results;     // the texts the next queries read; then ""
  std::optional<QueryResult> next_result;  // when set, the next query's whole result
  std::vector<std::string> log;
  std::map<std::pair<int, int>, std::string> cells;  // (column, row) -> text
  int grid_rows = 2;
  bool record_captions = true;
  std::uint64_t revision = 0;  // raise it with every change of `lines` during a run

  int LineCount() override { return static_cast<int>(lines.size()); }
  std::string LineText(int index) override {
    if (index < 0 || index >= LineCount()) return "";
    return lines[static_cast<std::size_t>(index)];
  }
  std::uint64_t LinesRevision() override { return revision; }
  void SetEditorEnabled(bool enabled) override { Log("Editor ", enabled); }
  void SetEditorColour(EditorColour colour) override {
    log.push_back(colour == EditorColour::kWindow ? "Colour window" : "Colour light3d");
  }
  void SetRunEnabled(bool enabled) override { Log("Run ", enabled); }
  void SetStopEnabled(bool enabled) override { Log("Stop ", enabled); }
  int GridRowCount() override { return grid_rows; }
  void SetGridRowCount(int rows) override {
    grid_rows = rows;
    log.push_back("Rows " + std::to_string(rows));
  }
  void SetGridCell(int column, int row, const std::string& text) override {
    cells[{column, row}] = text;
    log.push_back("Cell " + std::to_string(column) + " " + std::to_string(row) + " [" + text + "]");
  }
  void SetLineCaption(const std::string& caption) override {
    last_caption = caption;
    if (record_captions) log.push_back("Caption " + caption);
  }
  void ShowError(const std::string& text) override {
    errors.push_back(text);
    log.push_back("Error " + text);
  }
  void SetStepTimerEnabled(bool enabled) override { Log("StepTimer ", enabled); }
  void SetSpinPauseTimerEnabled(bool enabled) override { Log("SpinPause ", enabled); }
  void PlaceBet(std::uint16_t count, std::uint16_t field) override {
    bets.push_back(field);
    log.push_back("PlaceBet " + std::to_string(count) + " " + std::to_string(field));
  }
  void SpinWheel() override { log.push_back("SpinWheel"); }
  QueryResult Query() override {
    log.push_back("Query");
    if (next_result) {
      QueryResult result = std::move(*next_result);
      next_result.reset();
      return result;
    }
    std::string text;
    if (!erg_results.empty()) {
      text = erg_results.front();
      erg_results.pop_front();
    }
    return QueryResult::Published(0, std::move(text));
  }

  std::string Cell(int column, int row) const {
    const auto it = cells.find({column, row});
    return it == cells.end() ? "" : it->second;
  }

  std::string last_caption;
  std::vector<std::string> errors;
  std::vector<int> bets;

 private:
  void Log(const char* what, bool enabled) {
    log.push_back(what + std::string(enabled ? "on" : "off"));
  }
};

}  // namespace velmor::script::testing
