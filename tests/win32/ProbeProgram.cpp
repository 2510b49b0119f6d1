// A stand-in program for the process tests, without a window:
//   exit N          ends with exit code N
//   sleep           waits until it is ended
//   showmode        ends with 100 + the show mode it was started with (99: none given)
//   terminate NAME  ends every process named NAME, itself included when it goes by NAME;
//                   ends with 3 when it survives
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/Processes.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "sleep") {
    ::Sleep(INFINITE);
    return 0;
  }
  if (mode == "showmode") {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    ::GetStartupInfoW(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) ? 100 + info.wShowWindow : 99;
  }
  if (mode == "terminate" && argc > 2) {
    return velmor::platform::OpenSystemProcesses()->TerminateByName(argv[2]) ? 0 : 3;
  }
  return 2;
}
