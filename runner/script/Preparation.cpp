#include "runner/script/Keywords.h"
#include "runner/script/ScriptEngine.h"

namespace velmor::script {
namespace {

// The bounds of a range declaration "$base low high", each cut to 16 bits as the language has
// always held them.
struct Bounds {
  std::uint32_t low;
  std::uint32_t high;
};

Bounds ReadBounds(const WordList& words) {
  const auto bound = [](std::string_view word) {
    return static_cast<std::uint32_t>(ParseWholeNumber(word)) & 0xFFFFu;
  };
  return {bound(words[3]), bound(words[4])};
}

}  // namespace

void ScriptEngine::PrepareRun() {
  // A preparation that fails shows a box; a script left running would step on meanwhile.
  if (script_running_ == 1) StopScript();
  view_.SetGridRowCount(2);
  current_line_ = 0;
  start_line_ = 0;
  variables_.Clear();
  output_fields_.Clear();
  view_.SetRunEnabled(false);
  view_.SetStopEnabled(true);
  view_.SetEditorEnabled(false);
  view_.SetEditorColour(EditorColour::kLight3D);

  // Wide counters: only the balance is checked, and it must not wrap.
  std::int64_t if_count = 0;
  std::int64_t end_count = 0;
  const int line_count = view_.LineCount();
  for (int i = 0; i < line_count; ++i) {
    const WordList words = SplitWords(view_.LineText(i), ' ');
    const std::string_view w1 = words[1];
    if (IsKeyword(w1, keywords::kIf)) {
      ++if_count;
    } else if (IsKeyword(w1, keywords::kEnd)) {
      ++end_count;
    } else if (IsKeyword(w1, keywords::kBegin)) {
      start_line_ = i;
      current_line_ = i;
    } else if (IsKeyword(w1, keywords::kVar)) {
      if (!DeclareVariables(words, i)) return;
    } else if (IsKeyword(w1, keywords::kInit)) {
      if (!DeclareOutputFields(words, i)) return;
    }
  }
  if (if_count == end_count) {
    script_running_ = 1;
    return;
  }
  FailPreparation(if_count > end_count ? messages::MissingEnd() : messages::SurplusEnd());
}

bool ScriptEngine::DeclareVariables(const WordList& words, int line) {
  const std::string_view name = words[2];
  if (name.empty()) {
    FailPreparation(messages::MissingName(words[1], line + 1), line);
    return false;
  }
  if (!IsIndexedOperand(name)) return DeclareVariable(UpperAscii(name), name, name, line);
  const std::string base(name.substr(1));
  const std::string key_base = UpperAscii(base);
  const Bounds bounds = ReadBounds(words);
  // A full table refuses the first name that does not fit, so even a range of 65536 names
  // costs at most 1001 adds.
  for (std::uint32_t n = bounds.low; n <= bounds.high; ++n) {
    const std::string number = std::to_string(n);
    if (!DeclareVariable(key_base + number, base, base + number, line)) return false;
  }
  return true;
}

bool ScriptEngine::DeclareVariable(const std::string& key, std::string_view shown_if_duplicate,
                                   std::string_view shown_if_full, int line) {
  switch (variables_.AddVariable(key)) {
    case AddResult::kAdded:
      return true;
    case AddResult::kDuplicate:
      FailPreparation(messages::DuplicateVariable(shown_if_duplicate), line);
      return false;
    case AddResult::kFull:
      FailPreparation(messages::TableFull(OperandKind::kVariable, shown_if_full, line + 1), line);
      return false;
  }
  return false;
}

bool ScriptEngine::DeclareOutputFields(const WordList& words, int line) {
  const std::string_view name = words[2];
  if (name.empty()) {
    FailPreparation(messages::MissingName(words[1], line + 1), line);
    return false;
  }
  if (!IsIndexedOperand(name)) {
    return DeclareOutputField(UpperAscii(name), " " + std::string(name), name, line);
  }
  const std::string base(name.substr(1));
  const std::string key_base = UpperAscii(base);
  const Bounds bounds = ReadBounds(words);
  for (std::uint32_t n = bounds.low; n <= bounds.high; ++n) {
    const std::string number = std::to_string(n);
    if (!DeclareOutputField(key_base + number, " " + base + "  " + number, base + number, line)) {
      return false;
    }
  }
  return true;
}

// A name that is already an output field keeps its row, which is written again; the grid still
// grows by a row, as it does for every field after the first.
bool ScriptEngine::DeclareOutputField(const std::string& key, const std::string& label,
                                      std::string_view shown_if_full, int line) {
  if (output_fields_.AddOutputField(key) == AddResult::kFull) {
    FailPreparation(messages::TableFull(OperandKind::kOutputField, shown_if_full, line + 1), line);
    return false;
  }
  const std::uint16_t row = output_fields_.FindOutputField(key);
  view_.SetGridCell(0, row, label);
  view_.SetGridCell(1, row, "0.00");
  if (row > 1) view_.SetGridRowCount(view_.GridRowCount() + 1);
  return true;
}

// The box comes first; the script stops when the user has closed it.
void ScriptEngine::FailPreparation(const std::string& text, int line) {
  view_.ShowLineError(text, line);
  StopScript();
}

}  // namespace velmor::script
