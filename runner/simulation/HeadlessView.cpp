#include "runner/simulation/HeadlessView.h"

namespace velmor::runner::simulation {

std::string HeadlessView::LineText(int index) {
  if (index < 0 || index >= LineCount()) return {};
  return lines_[static_cast<std::size_t>(index)];
}

void HeadlessView::SetGridCell(int column, int row, const std::string& text) {
  if (row < 1 || column < 0 || column > 1) return;
  auto& cell = cells_[row];
  (column == 0 ? cell.first : cell.second) = text;
  if (column == 1 && static_cast<std::size_t>(row) < printed_.size()) printed_[row].reset();
}

void HeadlessView::ShowPrintedValue(int row, script::Value value) {
  if (row < 1) return;
  if (printed_.size() <= static_cast<std::size_t>(row)) printed_.resize(row + std::size_t{1});
  printed_[static_cast<std::size_t>(row)] = value;
}

void HeadlessView::ShowLineError(const std::string& text, int line) {
  if (!error_) error_ = std::make_pair(text, line);
}

std::vector<std::pair<std::string, std::string>> HeadlessView::OutputRows() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& [row, cell] : cells_) {
    if (row >= grid_rows_) continue;
    rows.push_back(cell);
    const auto at = static_cast<std::size_t>(row);
    if (at < printed_.size() && printed_[at])
      rows.back().second = script::FormatValue(*printed_[at]);
  }
  return rows;
}

}  // namespace velmor::runner::simulation
