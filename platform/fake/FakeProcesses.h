#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Processes.h"
#include "shared/SettingsStore.h"

namespace velmor::platform {

// Starts nothing. A start is recorded, lets the test act while the "program" runs, and, when a
// store is given, publishes a result there the way the reader does; ending by name is recorded.
class FakeProcesses : public Processes {
 public:
  // store: where a started program publishes (see publishes); none when null. journal: where
  // "start PROGRAM" and "terminate NAME" go, shared with other fakes; none when null.
  explicit FakeProcesses(SettingsStore* store = nullptr,
                         std::vector<std::string>* journal = nullptr);

  std::int32_t StartAndWait(const std::string& program, const std::vector<std::string>& arguments,
                            std::chrono::milliseconds bound,
                            const std::function<void()>& while_waiting,
                            std::uint16_t show_mode) override;
  bool TerminateByName(const std::string& name) override;

  // Test side.
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  std::vector<std::uint16_t> show_modes;
  std::vector<std::string> terminated;
  bool caller_matches = false;  // what TerminateByName answers
  // Runs while the started program "runs", between two calls of while_waiting.
  std::function<void()> during_wait;
  // What a started program publishes as the reader's result ("erg", and "run" beside it) when it
  // ends with exit code 0; nullopt: it publishes nothing.
  std::optional<std::string> publishes = "17";
  std::int32_t exit_code = 0;  // what StartAndWait returns

 private:
  SettingsStore* store_;
  std::vector<std::string>* journal_;
};

}  // namespace velmor::platform
