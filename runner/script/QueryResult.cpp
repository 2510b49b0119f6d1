#include "runner/script/ScriptTable.h"
#include "shared/TextToNumber.h"

namespace velmor::script {

QueryResult QueryResult::Published(std::int32_t exit_code, std::string text, std::string found) {
  QueryResult result;
  result.exit_code = exit_code;
  result.number = TextToInt32Strict(text);
  result.text = std::move(text);
  result.found = std::move(found);
  return result;
}

}  // namespace velmor::script
