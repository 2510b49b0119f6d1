#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Processes.h"
#include "shared/SettingsStore.h"
#include "shared/SuiteError.h"

namespace velmor::reader::testing {

// A settings store in memory that also records every access ("R name", "W name=value") in a
// journal that other fakes may share, so a test can check the order of what happened.
class MemoryStore : public SettingsStore {
 public:
  explicit MemoryStore(std::vector<std::string>* journal = nullptr)
      : journal_(journal ? journal : &own_journal_) {}

  std::string ReadSetting(const std::string& name) override {
    journal_->push_back("R " + name);
    if (failing.count(name)) throw SuiteError("Invalid data type for '" + name + "'");
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
  void WriteSetting(const std::string& name, const std::string& value) override {
    journal_->push_back("W " + name + "=" + value);
    if (failing.count(name)) throw SuiteError("Failed to set data for '" + name + "'");
    values[name] = value;
  }
  std::string Get(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? "<absent>" : it->second;
  }
  const std::vector<std::string>& journal() const { return *journal_; }

  std::map<std::string, std::string> values;
  std::set<std::string> failing;  // names whose every access fails

 private:
  std::vector<std::string> own_journal_;
  std::vector<std::string>* journal_;
};

class FakeProcesses : public platform::Processes {
 public:
  explicit FakeProcesses(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
  std::int32_t StartAndWait(const std::string&, const std::vector<std::string>&,
                            std::chrono::milliseconds, const std::function<void()>&,
                            std::uint16_t) override {
    return -1;
  }
  void TerminateByName(const std::string& name) override {
    terminated.push_back(name);
    if (journal_) journal_->push_back("terminate " + name);
  }
  std::vector<std::string> terminated;

 private:
  std::vector<std::string>* journal_;
};

}  // namespace velmor::reader::testing
