#pragma once

#include <map>
#include <string>
#include <vector>

#include "shared/SettingsStore.h"
#include "shared/SuiteError.h"

namespace velmor::setup {

// A settings store in memory that counts the write-backs of the setup tool and can refuse
// writes like a store on a full or read-only disk.
class MemoryStore : public SettingsStore {
 public:
  std::string ReadSetting(const std::string& name) override {
    readNames.push_back(name);
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  }
  void WriteSetting(const std::string& name, const std::string& value) override {
    if (refuseWrites) throw SuiteError("Failed to set data for '" + name + "'");
    values[name] = value;
    writtenNames.push_back(name);
    ++writes;
    if (name == "x0") ++passes;  // every pass begins with x0
  }

  std::map<std::string, std::string> values;
  std::vector<std::string> readNames;     // every read, in order
  std::vector<std::string> writtenNames;  // every accepted write, in order
  int writes = 0;
  int passes = 0;
  bool refuseWrites = false;
};

}  // namespace velmor::setup
