#include "tests/script/ReferenceEngine.h"

#include "runner/script/Keywords.h"
#include "runner/script/RandomDraw.h"

namespace velmor::script::testing {

using namespace keywords;

ReferenceEngine::ReferenceEngine(ScriptView& view, ScriptTable& table)
    : view_(view), table_(table) {}

void ReferenceEngine::StopScript() {
  script_running_ = 0;
  view_.SetStopEnabled(false);
  view_.SetRunEnabled(true);
  view_.SetEditorEnabled(true);
  view_.SetEditorColour(EditorColour::kWindow);
}

void ReferenceEngine::ScriptStep() {
  if (script_running_ != 1) return;
  ++current_line_;
  // The caption shows the counter before the wrap: the wrapping step shows line count + 1.
  view_.SetLineCaption("(" + std::to_string(current_line_) + ")");
  if (view_.LineCount() < current_line_) current_line_ = start_line_;
  std::string line = view_.LineText(current_line_);
  if (line.size() < kShortestLine) return;
  const WordList words = SplitWords(std::move(line), ' ');
  const std::string_view w1 = words[1];
  const std::string_view w2 = words[2];

  // The tests run one after the other on the same words; only a statement that ends the step
  // keeps a line from the later tests.
  if (w1 == kComment) return;
  if (IsKeyword(w1, kFin)) {
    StopScript();
    return;
  }
  if (IsKeyword(w1, kQuery) && !Query(words)) return;
  if (IsKeyword(w1, kBet) && !Bet(words)) return;
  if (IsKeyword(w1, kSpin)) Spin();
  if (IsKeyword(w1, kRandom) && !Draw(words)) return;
  if ((w2 == kAssign || w2 == kAdd || w2 == kSubtract) && !Update(words)) return;
  if (IsKeyword(w1, kIf) && IsKeyword(words[kThenPosition], kThen) && !Condition(words)) return;
  if (IsKeyword(w1, kInc) && !AddToVariable(words, 1)) return;
  if (IsKeyword(w1, kDec) && !AddToVariable(words, -1)) return;
  if (IsKeyword(w1, kPrint)) Print(words);
}

std::int32_t ReferenceEngine::NextStepLine() const {
  const std::int32_t next = current_line_ + 1;
  return view_.LineCount() < next ? start_line_ : next;
}

// Blocks do not nest: the first END after the IF line closes it. Without one the search stops
// just past the last line, so the next step wraps as after a normal pass.
void ReferenceEngine::SkipToEnd() {
  const int line_count = view_.LineCount();
  for (;;) {
    ++current_line_;
    if (current_line_ >= line_count) return;
    if (IsKeyword(SplitWords(view_.LineText(current_line_), ' ')[1], kEnd)) return;
  }
}

// The word is shown as written; for an indexed operand that is the "$" and the rest.
void ReferenceEngine::ReportMissing(OperandKind kind, std::string_view word) {
  ReportError(messages::NotDeclared(kind, word, LineNumber()));
}

// The script stops before the box opens, so ticks that arrive while it is open do nothing.
void ReferenceEngine::ReportError(const std::string& text) {
  StopScript();
  view_.ShowLineError(text, current_line_);
}

void ReferenceEngine::PrepareRun() {
  // A preparation that fails shows a box; a script left running would step on meanwhile.
  if (script_running_ == 1) StopScript();
  view_.SetGridRowCount(2);
  current_line_ = 0;
  start_line_ = 0;
  view_.SetRunEnabled(false);
  view_.SetStopEnabled(true);
  view_.SetEditorEnabled(false);
  view_.SetEditorColour(EditorColour::kLight3D);
  const std::optional<DeclarationFault> fault = DeclareScript(view_, declarations_);
  start_line_ = current_line_ = declarations_.start_line;
  if (!fault) {
    script_running_ = 1;
    return;
  }
  // The box comes first; the script stops when the user has closed it.
  view_.ShowLineError(fault->text, fault->line);
  StopScript();
}

std::uint32_t ReferenceEngine::NextRandom() {
  return NextRandomDraw(random_state_);
}

}  // namespace velmor::script::testing
