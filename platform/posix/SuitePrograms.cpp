/*
 * Finds the running programs of this user that go by given names, and works out from each one's
 * environment which desktop it is on and where its stop folder lies. The same derivation serves
 * our own process and the others; only the lookup passed in differs, getenv here and the entries
 * of /proc/PID/environ there. Both sides must follow one rule, or a sender would look in another
 * folder than the one the inbox was opened in.
 */
#include "platform/posix/SuitePrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/posix/ProcessNames.h"

namespace velmor::platform::posix {

namespace {

namespace fs = std::filesystem;

// The same rule as the inbox itself follows (StopSocket's DefaultStopFolder).
fs::path StopFolderFor(const char* runtime) {
  if (runtime != nullptr && runtime[0] == '/') return fs::path(runtime) / "velmor2";
  return fs::path("/tmp") / ("velmor2-" + std::to_string(::geteuid()));
}

bool AnswersOnlyItsCommandLine(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--stop" || a == "--simulate" || a == "--help" || a == "-h" || a == "--version")
      return true;
  }
  return false;
}

}  // namespace

bool ProgramPlace::SameDesktopAs(const ProgramPlace& other) const {
  // Empty values never match, so two programs without a display do not count as sharing one.
  if (!x_display.empty() && x_display == other.x_display) return true;
  return !wayland_socket.empty() && wayland_socket == other.wayland_socket;
}

ProgramPlace PlaceFromEnvironment(const std::function<const char*(const char*)>& get) {
  ProgramPlace place;
  const char* runtime = get("XDG_RUNTIME_DIR");
  if (const char* display = get("DISPLAY")) place.x_display = display;
  // A relative name is a socket in the runtime folder: "wayland-0" under /run/user/1000 becomes
  // /run/user/1000/wayland-0. Without an absolute runtime folder it stays empty and matches
  // nothing.
  if (const char* wayland = get("WAYLAND_DISPLAY"); wayland != nullptr && wayland[0] != '\0') {
    if (wayland[0] == '/')
      place.wayland_socket = wayland;
    else if (runtime != nullptr && runtime[0] == '/')
      place.wayland_socket = (fs::path(runtime) / wayland).string();
  }
  place.stop_folder = StopFolderFor(runtime);
  return place;
}

ProgramPlace OwnPlace() {
  return PlaceFromEnvironment([](const char* name) { return std::getenv(name); });
}

std::vector<SuiteProcess> RunningSuitePrograms(const fs::path& proc,
                                               const std::vector<std::string>& names) {
  std::vector<SuiteProcess> found;
  const std::string self = std::to_string(::getpid());
  std::error_code error;
  for (fs::directory_iterator it(proc, error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    if (!IsPidText(pid) || pid == self) continue;
    struct stat owner {};
    // A process may end after it was listed; stat then fails and it is skipped.
    if (::stat(it->path().c_str(), &owner) != 0 || owner.st_uid != ::geteuid()) continue;
    const std::string executable = ExecutableTextOf(it->path());
    const auto named = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
      return !executable.empty() && ExecutableMatchesName(executable, name);
    });
    if (named == names.end()) continue;
    if (AnswersOnlyItsCommandLine(ZeroSeparatedEntries(it->path() / "cmdline"))) continue;
    SuiteProcess process;
    process.pid = std::stoi(pid);
    process.name = *named;
    const std::vector<std::string> environment = ZeroSeparatedEntries(it->path() / "environ");
    // An empty list still yields a place, with no desktop and the /tmp folder, so callers must
    // check place_known before relying on it.
    process.place_known = !environment.empty();
    process.place = PlaceFromEnvironment([&environment](const char* name) -> const char* {
      // The "=" belongs to the prefix, so that DISPLAY does not match an entry such as
      // DISPLAY_X=1.
      const std::string prefix = std::string(name) + "=";
      for (const std::string& entry : environment)
        if (entry.compare(0, prefix.size(), prefix) == 0) return entry.c_str() + prefix.size();
      return nullptr;
    });
    found.push_back(std::move(process));
  }
  std::sort(found.begin(), found.end(),
            [](const SuiteProcess& a, const SuiteProcess& b) { return a.pid < b.pid; });
  return found;
}

}  // namespace velmor::platform::posix
