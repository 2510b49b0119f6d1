#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/StopInbox.h"
#include "platform/posix/SuitePrograms.h"

namespace velmor::platform::posix {

// A stop inbox as a Unix-domain socket "stop-PID" in a folder of this user's own. The
// connection is the call: the inbox answers it with one line and closes it. Only a peer of
// the same user id is answered and counted (checked with SO_PEERCRED), so even a folder that
// others could enter lets no other user stop anything.
class StopSocket final : public StopInbox {
 public:
  // Throws SuiteError when the folder is not this user's alone or the socket cannot be made.
  explicit StopSocket(std::filesystem::path folder);
  ~StopSocket() override;
  StopSocket(const StopSocket&) = delete;
  StopSocket& operator=(const StopSocket&) = delete;

  int TakeCalls(StopAnswer answer) override;
  int EventDescriptor() const override { return fd_; }

  const std::filesystem::path& path() const { return path_; }

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

// $XDG_RUNTIME_DIR/velmor2, else a folder under /tmp named after the user id. A folder whose
// path is too long for a socket's address is reached through its descriptor.
std::filesystem::path DefaultStopFolder();

// Creates folder with mode 0700 when it is missing. Throws SuiteError unless it is a real
// folder (no link) of this user that no one else may enter.
void EnsurePrivateFolder(const std::filesystem::path& folder);

// SendStopCall on the inboxes in folder. A socket left by a program that ended without
// removing it is removed.
StopOutcome SendStopCall(const std::filesystem::path& folder, std::chrono::milliseconds bound);
// The same on every folder; each of running whose inbox none of them holds is named in the
// outcome's unreached.
StopOutcome SendStopCall(const std::vector<std::filesystem::path>& folders,
                         const std::vector<SuiteProcess>& running, std::chrono::milliseconds bound);

// The line each answer travels as.
std::string AnswerLine(StopAnswer answer);

}  // namespace velmor::platform::posix
