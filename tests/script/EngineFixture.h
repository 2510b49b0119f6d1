#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/script/Lexical.h"
#include "runner/script/ScriptEngine.h"
#include "tests/script/FakeHost.h"

namespace velmor::script::testing {

class EngineTest : public ::testing::Test {
 protected:
  // Loads the lines into the editor and presses Run; the log then holds only later calls.
  void Prepare(std::vector<std::string> lines) {
    host.lines = std::move(lines);
    engine.PrepareRun();
    prepare_log = host.log;
    host.log.clear();
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.ScriptStep();
  }

  Value ValueOf(const std::string& key) const {
    const std::uint16_t position = engine.FindVariable(key);
    EXPECT_NE(position, 0) << key;
    return position == 0 ? Value{-12345} : engine.VariableValue(position);
  }

  FakeHost host;
  ScriptEngine engine{host, host};
  std::vector<std::string> prepare_log;
};

}  // namespace velmor::script::testing
