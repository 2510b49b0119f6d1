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
}

void HeadlessView::ShowLineError(const std::string& text, int line) {
  if (!error_) error_ = std::make_pair(text, line);
}

std::vector<std::pair<std::string, std::string>> HeadlessView::OutputRows() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& [row, cell] : cells_) {
    if (row >= grid_rows_) continue;
    rows.push_back(cell);
  }
  return rows;
}

}  // namespace velmor::runner::simulation
