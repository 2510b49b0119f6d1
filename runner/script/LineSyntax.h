#pragma once

#include <string_view>
#include <vector>

namespace velmor::script {

// What a word of a script line is to the interpreter, for the editor's colours.
enum class WordRole {
  kPlain,     // read as nothing in particular, or not read at all
  kKeyword,   // a statement keyword, or THEN
  kOperator,  // =, + or - at word 2; =, < or > in a condition
  kNumber,    // a number where the interpreter reads one
  kName,      // a variable or output field, plain or "$base,index"
};

struct LineSyntax {
  bool ignored = false;         // a comment, or too short for the step to look at
  std::vector<WordRole> roles;  // one per word of the line cut at spaces, from word 1
};

// Reads a line the way the step and the preparation read it: keywords only at the word
// position where they count, numbers only where a value or a range bound stands.
LineSyntax ClassifyLine(std::string_view line);

}  // namespace velmor::script
