// Writes one value into a settings store folder: STORE_WRITER FOLDER NAME VALUE. The store
// tests run it where the test process itself cannot be (a PID namespace of its own).
#include <cstdio>
#include <exception>

#include "platform/posix/FolderSettingsStore.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER NAME VALUE\n", argv[0]);
    return 2;
  }
  try {
    velmor::FolderSettingsStore store(argv[1]);
    store.WriteSetting(argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
