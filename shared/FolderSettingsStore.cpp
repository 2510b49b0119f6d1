// Placeholder until the folder-backed store lands.
#include "shared/SettingsStore.h"
#include "shared/SuiteError.h"

namespace velmor {
std::unique_ptr<SettingsStore> OpenUserSettingsStore() { throw SuiteError("not yet built"); }
}  // namespace velmor
