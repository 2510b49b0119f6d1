#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Text.h"
#include "runner/script/ScriptView.h"
#include "runner/script/Tables.h"

namespace velmor::script {

// What Run declares before the first step: the variables, the output fields (with their grid
// rows) and the line the run starts from.
struct Declarations {
  VariableTable variables;
  OutputFieldTable output_fields;
  std::int32_t start_line = 0;  // the last BEGIN's index, or 0
};

// A declaration that failed, or an IF without its END: the box's text and the line it names
// (from 0, or kNoLine).
struct DeclarationFault {
  std::string text;
  int line = kNoLine;
};

// Reads the view's lines as Run does: empties the tables, declares VAR and INIT lines in order
// (writing each output field's label into the grid), finds BEGIN and checks the IF/END balance.
// On a fault the declarations before it stay, and the start line is the one found so far; its
// text is in the language of texts.
std::optional<DeclarationFault> DeclareScript(ScriptView& view, Declarations& declarations,
                                              const Texts& texts = SourceTexts());

}  // namespace velmor::script
