#include "reader/Publication.h"

#include <string>

#include "shared/ReaderContract.h"

namespace velmor::reader {

namespace {
constexpr std::uint8_t kNoResult = 255;
}  // namespace

bool AnswerStopRequest(SettingsStore& store, const ScanHooks& hooks) {
  if (!IsFlagSet(store.ReadSetting(reader_contract::kStop))) return false;
  store.WriteSetting(reader_contract::kScreenshot, "0");
  store.WriteSetting(reader_contract::kStop, "0");
  if (hooks.screenshot) hooks.screenshot();
  return true;
}

bool PublishResult(SettingsStore& store, platform::Processes& processes, ScanLog& log,
                   const ScanHooks& hooks, std::uint8_t result) {
  log.AppendResultLine("zahl = " + std::to_string(result));
  store.WriteSetting(reader_contract::kResult, std::to_string(result));
  store.WriteSetting(reader_contract::kFound, result == kNoResult ? "0" : "1");
  if (IsFlagSet(store.ReadSetting(reader_contract::kScreenshot))) {
    store.WriteSetting(reader_contract::kScreenshot, "0");
    if (hooks.screenshot) hooks.screenshot();
  }
  // "kill": every other reader of this user ends now; this one ends the normal way, which
  // takes its stop inbox away with it.
  return IsFlagSet(store.ReadSetting(reader_contract::kEndWhenDone)) &&
         processes.TerminateByName(hooks.reader_executable);
}

}  // namespace velmor::reader
