/*
 * Walks the script once from top to bottom and acts on word 1 of each line. VAR and INIT lines go
 * to a Declarer, which enters names into the two tables and writes output fields into the view's
 * grid; BEGIN moves the start line, and IF and END are only counted. The first failed declaration
 * ends the walk, so the IF/END balance is judged only when every declaration succeeded. Faults
 * carry the line index from 0, while the numbers inside their texts count from 1.
 */
#include "runner/script/Preparation.h"

#include "runner/script/Keywords.h"
#include "runner/script/Lexical.h"
#include "runner/script/Messages.h"

namespace velmor::script {
namespace {

// The bounds of a range declaration "$base low high", each cut to 16 bits as the language has
// always held them.
struct Bounds {
  // Both bounds lie in 0 to 65535 but are held in 32 bits, so a counter running up to a high of
  // 65535 can step past it and end the loop; a 16-bit counter would wrap to 0 and never finish.
  std::uint32_t low;
  std::uint32_t high;
};

Bounds ReadBounds(const WordList& words) {
  const auto bound = [](std::string_view word) {
    // Going through unsigned makes the cut defined for negative results: -1 becomes 65535, and
    // 65537 becomes 1.
    return static_cast<std::uint32_t>(ParseWholeNumber(word)) & 0xFFFFu;
  };
  return {bound(words[3]), bound(words[4])};
}

class Declarer {
 public:
  Declarer(ScriptView& view, Declarations& declarations, const Texts& texts)
      : view_(view),
        variables_(declarations.variables),
        fields_(declarations.output_fields),
        texts_(texts) {}

  std::optional<DeclarationFault> DeclareVariables(const WordList& words, int line) {
    // The name is a view into the word list's text, so the list must outlive its use here.
    const std::string_view name = words[2];
    if (name.empty())
      return DeclarationFault{messages::MissingName(words[1], line + 1, texts_), line};
    if (!IsIndexedOperand(name)) return DeclareVariable(UpperAscii(name), name, name, line);
    const std::string base(name.substr(1));
    const std::string key_base = UpperAscii(base);
    // "VAR $z 3 5" declares the keys Z3, Z4 and Z5. A low bound above the high one declares
    // nothing and is no fault.
    const Bounds bounds = ReadBounds(words);
    // A full table refuses the first name that does not fit, so even a range of 65536 names
    // costs at most 1001 adds.
    for (std::uint32_t n = bounds.low; n <= bounds.high; ++n) {
      const std::string number = std::to_string(n);
      // A duplicate is reported by the base alone ("z"), a full table by the whole name ("z4").
      // Names of the range added before the fault stay declared.
      if (auto fault = DeclareVariable(key_base + number, base, base + number, line)) return fault;
    }
    return std::nullopt;
  }

  std::optional<DeclarationFault> DeclareOutputFields(const WordList& words, int line) {
    const std::string_view name = words[2];
    if (name.empty())
      return DeclarationFault{messages::MissingName(words[1], line + 1, texts_), line};
    if (!IsIndexedOperand(name)) {
      return DeclareOutputField(UpperAscii(name), " " + std::string(name), name, line);
    }
    const std::string base(name.substr(1));
    const std::string key_base = UpperAscii(base);
    const Bounds bounds = ReadBounds(words);
    for (std::uint32_t n = bounds.low; n <= bounds.high; ++n) {
      const std::string number = std::to_string(n);
      // The key is folded but the label keeps the script's spelling: "$z" with number 3 is stored
      // as Z3 and shown as " z  3".
      if (auto fault = DeclareOutputField(key_base + number, " " + base + "  " + number,
                                          base + number, line)) {
        return fault;
      }
    }
    return std::nullopt;
  }

 private:
  std::optional<DeclarationFault> DeclareVariable(const std::string& key,
                                                  std::string_view shown_if_duplicate,
                                                  std::string_view shown_if_full, int line) {
    switch (variables_.AddVariable(key)) {
      case AddResult::kAdded:
        return std::nullopt;
      case AddResult::kDuplicate:
        return DeclarationFault{messages::DuplicateVariable(shown_if_duplicate, texts_), line};
      case AddResult::kFull:
        return DeclarationFault{
            messages::TableFull(OperandKind::kVariable, shown_if_full, line + 1, texts_), line};
    }
    return std::nullopt;
  }

  // A name that is already an output field keeps its row, which is written again; the grid
  // still grows by a row, as it does for every field after the first.
  std::optional<DeclarationFault> DeclareOutputField(const std::string& key,
                                                     const std::string& label,
                                                     std::string_view shown_if_full, int line) {
    // Only a full table is a fault here; unlike for variables, a duplicate goes on to the lookup
    // below.
    if (fields_.AddOutputField(key) == AddResult::kFull) {
      return DeclarationFault{
          messages::TableFull(OperandKind::kOutputField, shown_if_full, line + 1, texts_), line};
    }
    // The key is in the table at this point, either just added or from before, so the lookup finds
    // its row.
    const std::uint16_t row = fields_.FindOutputField(key);
    view_.SetGridCell(0, row, label);
    view_.SetGridCell(1, row, "0.00");
    if (row > 1) view_.SetGridRowCount(view_.GridRowCount() + 1);
    return std::nullopt;
  }

  // References only: the view, the tables and the texts belong to the caller and must outlive the
  // Declarer.
  ScriptView& view_;
  VariableTable& variables_;
  OutputFieldTable& fields_;
  const Texts& texts_;
};

}  // namespace

std::optional<DeclarationFault> DeclareScript(ScriptView& view, Declarations& declarations,
                                              const Texts& texts) {
  // The tables are emptied before the walk, otherwise a second run of the same script would report
  // its own variables as duplicates.
  declarations.variables.Clear();
  declarations.output_fields.Clear();
  declarations.start_line = 0;
  Declarer declarer(view, declarations, texts);
  // Wide counters: only the balance is checked, and it must not wrap.
  std::int64_t if_count = 0;
  std::int64_t end_count = 0;
  const int line_count = view.LineCount();
  for (int i = 0; i < line_count; ++i) {
    const WordList words = SplitWords(view.LineText(i), ' ');
    const std::string_view w1 = words[1];
    std::optional<DeclarationFault> fault;
    if (IsKeyword(w1, keywords::kIf)) {
      // Counted on word 1 alone, so an IF line without THEN still needs an END to balance.
      ++if_count;
    } else if (IsKeyword(w1, keywords::kEnd)) {
      ++end_count;
    } else if (IsKeyword(w1, keywords::kBegin)) {
      declarations.start_line = i;
    } else if (IsKeyword(w1, keywords::kVar)) {
      fault = declarer.DeclareVariables(words, i);
    } else if (IsKeyword(w1, keywords::kInit)) {
      fault = declarer.DeclareOutputFields(words, i);
    }
    if (fault) return fault;
  }
  // Only the totals are compared, not the nesting: two IFs and one END give the missing text, one
  // IF and two ENDs the surplus text. No single line can be named for either, hence kNoLine.
  if (if_count == end_count) return std::nullopt;
  return DeclarationFault{
      if_count > end_count ? messages::MissingEnd(texts) : messages::SurplusEnd(texts), kNoLine};
}

}  // namespace velmor::script
