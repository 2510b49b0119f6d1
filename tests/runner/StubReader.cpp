// Stands in for the number reader: publishes a fixed result the way the reader does, notes its
// arguments for the test, and ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shared/SettingsStore.h"

int main(int argc, char** argv) {
  const char* erg = std::getenv("VELMOR_STUB_ERG");
  auto store = velmor::OpenUserSettingsStore();
  store->WriteSetting("erg", erg != nullptr ? erg : "17");
  store->WriteSetting("run", "1");
  if (const char* tmp = std::getenv("VELMOR_TEST_TMP")) {
    if (FILE* out = std::fopen((std::string(tmp) + "/reader-args").c_str(), "a")) {
      for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
      std::fclose(out);
    }
  }
  return 0;
}
