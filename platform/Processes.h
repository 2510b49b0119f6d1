#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmor::platform {

// Window show modes a program is started with (Windows' SW_HIDE and SW_SHOWNORMAL).
inline constexpr std::uint16_t kShowHidden = 0;
inline constexpr std::uint16_t kShowNormal = 1;

// Starting programs and ending them by name.
class Processes {
 public:
  virtual ~Processes() = default;

  // Starts the program at the given path with the given arguments and waits until it has
  // ended. Returns its exit code, or -1 when it cannot be started. while_waiting, when set, is
  // called every few milliseconds during the wait (so a window can repaint). Past bound the
  // started process (that one only) is ended and -1 is returned. show_mode reaches the program
  // where the platform has a start-up show mode (Windows); X11 has none and ignores it.
  virtual std::int32_t StartAndWait(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    std::chrono::milliseconds bound,
                                    const std::function<void()>& while_waiting,
                                    std::uint16_t show_mode = kShowNormal) = 0;

  // Ends every other running process of this user whose executable's file name (or whole name)
  // equals name, when both are upper-cased in a-z only, and returns whether the caller itself
  // is one of that name: it is left to end the normal way, so that it can clean up (its stop
  // inbox). Failures to end a single process are ignored.
  virtual bool TerminateByName(const std::string& name) = 0;
};

std::unique_ptr<Processes> OpenSystemProcesses();

}  // namespace velmor::platform
