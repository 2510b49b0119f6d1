#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shared/SettingsStore.h"

namespace velmor::platform {

// A settings store in memory for tests. It records every read and every accepted write, can
// write each access into a journal that other fakes share (so a test sees the order of what
// happened), and can refuse reads or writes as a store on a broken disk would.
class FakeSettingsStore : public SettingsStore {
 public:
  // journal: where "R name" and "W name=value" go, one line per attempt; a journal of the
  // store's own when null.
  explicit FakeSettingsStore(std::vector<std::string>* journal = nullptr);

  std::string ReadSetting(const std::string& name) override;
  void WriteSetting(const std::string& name, const std::string& value) override;

  // Test side.
  std::map<std::string, std::string> values;
  std::vector<std::string> reads;                           // every read's name, in order
  std::vector<std::pair<std::string, std::string>> writes;  // every accepted write, in order
  std::set<std::string> failing;  // names whose every read and write is refused
  bool fail_reads = false;        // every read is refused
  bool fail_writes = false;       // every write is refused

  // The value's text, or "<absent>" for a value never written.
  std::string Get(const std::string& name) const;
  // The names of the accepted writes, in order; how many there were, of all or of one name.
  std::vector<std::string> WrittenNames() const;
  int WriteCount() const { return static_cast<int>(writes.size()); }
  int WritesOf(const std::string& name) const;
  const std::vector<std::string>& journal() const { return *journal_; }

 private:
  std::vector<std::string> own_journal_;
  std::vector<std::string>* journal_;
};

}  // namespace velmor::platform
