#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmor::platform::posix {

// What a program's environment says about where it runs and where its stop inbox is.
struct ProgramPlace {
  std::string x_display;              // DISPLAY
  std::string wayland_socket;         // WAYLAND_DISPLAY, made absolute with XDG_RUNTIME_DIR
  std::filesystem::path stop_folder;  // where it opens its stop inbox

  // On the same desktop: the same X display or the same Wayland socket. A program without
  // either is on none: it cannot play (it ends at its start), and a command without either
  // (a shell without a desktop) reaches only the folder its own environment names.
  bool SameDesktopAs(const ProgramPlace& other) const;
};

// The place a program with this environment has; get answers a variable's value, or nullptr.
ProgramPlace PlaceFromEnvironment(const std::function<const char*(const char*)>& get);
// This process's own place.
ProgramPlace OwnPlace();

// A running program of the suite that takes stop calls.
struct SuiteProcess {
  int pid = 0;
  std::string name;  // its executable's file name
  ProgramPlace place;
  bool place_known = false;  // false: its environment could not be read
};

// The processes of this user (the effective user id) under proc (laid out as /proc) whose
// executable goes by one of names, other than this process. Those started only to answer a
// command line (--stop, --simulate, --help, --version) open no inbox and are left out.
std::vector<SuiteProcess> RunningSuitePrograms(const std::filesystem::path& proc,
                                               const std::vector<std::string>& names);

}  // namespace velmor::platform::posix
