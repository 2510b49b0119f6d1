#include "platform/fake/FakeSettingsStore.h"

#include "base/SuiteError.h"

namespace velmor::platform {

FakeSettingsStore::FakeSettingsStore(std::vector<std::string>* journal)
    : journal_(journal ? journal : &own_journal_) {}

std::string FakeSettingsStore::ReadSetting(const std::string& name) {
  journal_->push_back("R " + name);
  reads.push_back(name);
  if (fail_reads || failing.count(name)) throw SuiteError("Invalid data type for '" + name + "'");
  const auto found = values.find(name);
  return found == values.end() ? std::string() : found->second;
}

void FakeSettingsStore::WriteSetting(const std::string& name, const std::string& value) {
  journal_->push_back("W " + name + "=" + value);
  if (fail_writes || failing.count(name)) throw SuiteError("Failed to set data for '" + name + "'");
  values[name] = value;
  writes.emplace_back(name, value);
}

std::string FakeSettingsStore::Get(const std::string& name) const {
  const auto found = values.find(name);
  return found == values.end() ? "<absent>" : found->second;
}

std::vector<std::string> FakeSettingsStore::WrittenNames() const {
  std::vector<std::string> names;
  names.reserve(writes.size());
  for (const auto& write : writes) names.push_back(write.first);
  return names;
}

int FakeSettingsStore::WritesOf(const std::string& name) const {
  int count = 0;
  for (const auto& write : writes) count += write.first == name;
  return count;
}

}  // namespace velmor::platform
