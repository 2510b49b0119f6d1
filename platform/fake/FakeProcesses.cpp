#include "platform/fake/FakeProcesses.h"

#include "shared/ReaderContract.h"

namespace velmor::platform {

FakeProcesses::FakeProcesses(SettingsStore* store, std::vector<std::string>* journal)
    : store_(store), journal_(journal) {}

std::int32_t FakeProcesses::StartAndWait(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         std::chrono::milliseconds,
                                         const std::function<void()>& while_waiting,
                                         std::uint16_t show_mode) {
  started.emplace_back(program, arguments);
  show_modes.push_back(show_mode);
  if (journal_) journal_->push_back("start " + program);
  if (while_waiting) while_waiting();
  if (during_wait) during_wait();
  if (while_waiting) while_waiting();
  if (store_ && exit_code == 0 && publishes) {
    store_->WriteSetting(reader_contract::kResult, *publishes);
    store_->WriteSetting(reader_contract::kFound, *publishes == "255" ? "0" : "1");
  }
  return exit_code;
}

bool FakeProcesses::TerminateByName(const std::string& name) {
  terminated.push_back(name);
  if (journal_) journal_->push_back("terminate " + name);
  return caller_matches;
}

}  // namespace velmor::platform
