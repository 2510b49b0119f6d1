#include "platform/posix/StopSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "base/SuiteError.h"
#include "platform/ProgramFiles.h"
#include "platform/posix/FileDescriptor.h"
#include "platform/posix/SuitePrograms.h"
#include "shared/ReaderContract.h"

namespace velmor::platform {

namespace posix {

namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "stop-";

std::string ErrnoText(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// Only the names of live or ended inboxes: "stop-" and a process id.
bool IsInboxName(const std::string& name) {
  const std::string prefix = kPrefix;
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

bool FillAddress(const std::string& text, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

// Socket addresses of names in one folder. A socket's path must fit in about 100 bytes, and a
// runtime folder can be longer: such a name is reached through the folder's descriptor
// (/proc/self/fd/N/name), which is as short for any folder.
class FolderAddresses {
 public:
  explicit FolderAddresses(fs::path folder) : folder_(std::move(folder)) {}

  // False when the name cannot be addressed (errno tells why).
  bool Fill(const std::string& name, sockaddr_un& address) {
    if (FillAddress((folder_ / name).string(), address)) return true;
    if (descriptor_.get() < 0)
      descriptor_.Reset(::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (descriptor_.get() < 0) return false;
    const std::string via = "/proc/self/fd/" + std::to_string(descriptor_.get()) + "/" + name;
    if (FillAddress(via, address)) return true;
    errno = ENAMETOOLONG;
    return false;
  }

 private:
  fs::path folder_;
  FileDescriptor descriptor_{-1};
};

std::optional<StopAnswer> ParseAnswer(const std::string& line) {
  for (StopAnswer answer : {StopAnswer::kNothing, StopAnswer::kScript, StopAnswer::kScan})
    if (line == AnswerLine(answer)) return answer;
  return std::nullopt;
}

}  // namespace

std::string AnswerLine(StopAnswer answer) {
  switch (answer) {
    case StopAnswer::kScript:
      return "script\n";
    case StopAnswer::kScan:
      return "scan\n";
    case StopAnswer::kNothing:
      break;
  }
  return "nothing\n";
}

fs::path DefaultStopFolder() {
  return OwnPlace().stop_folder;
}

void EnsurePrivateFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw SuiteError(ErrnoText("Cannot create " + folder.string(), errno));
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0)
    throw SuiteError(ErrnoText("Cannot read " + folder.string(), errno));
  // In a shared /tmp anyone could have made the folder first.
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
    throw SuiteError(folder.string() + " is not a folder of this user alone");
}

StopSocket::StopSocket(fs::path folder) {
  EnsurePrivateFolder(folder);
  const std::string pid = std::to_string(::getpid());
  path_ = folder / (kPrefix + pid);
  // Made under a name no sender looks at and shown only once it listens: a sender that met the
  // socket between bind and listen would take it for an ended program's and remove it.
  const std::string making_name = ".making-" + pid;
  const fs::path making = folder / making_name;
  FolderAddresses addresses(folder);
  sockaddr_un address{};
  if (!addresses.Fill(making_name, address))
    throw SuiteError(ErrnoText("Cannot address a socket in " + folder.string(), errno));
  // What is left under our names belongs to an ended program that had our process id.
  ::unlink(making.c_str());
  ::unlink(path_.c_str());
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) throw SuiteError(ErrnoText("Cannot make the stop socket", errno));
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd_, 16) != 0 || ::rename(making.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    ::unlink(making.c_str());
    ::close(fd_);
    throw SuiteError(ErrnoText("Cannot make the stop socket " + path_.string(), error));
  }
}

StopSocket::~StopSocket() {
  ::unlink(path_.c_str());
  ::close(fd_);
}

int StopSocket::TakeCalls(StopAnswer answer) {
  const std::string line = AnswerLine(answer);
  int calls = 0;
  for (;;) {
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return calls;  // EAGAIN: none left
    }
    FileDescriptor closing(connection);
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != ::geteuid())
      continue;  // closed unanswered
    ++calls;
    // A few bytes into an empty socket buffer: never blocks; a sender gone away is no error.
    (void)::send(connection, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
}

namespace {

struct PendingCall {
  int fd;
  std::string answer;
};

// Calls every inbox in one folder; what cannot be called is counted in outcome.
void CallInboxes(const fs::path& folder, std::vector<PendingCall>& pending, std::set<int>& reached,
                 StopOutcome& outcome) {
  const auto fail = [&outcome](const std::string& text) {
    outcome.error += (outcome.error.empty() ? "" : "; ") + text;
  };
  std::error_code error;
  if (!fs::exists(folder, error)) return;  // no program has used it since the login
  try {
    EnsurePrivateFolder(folder);
  } catch (const SuiteError& e) {
    fail(e.what());
    return;
  }
  FolderAddresses addresses(folder);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path path = it->path();
    const std::string name = path.filename().string();
    if (!IsInboxName(name)) continue;
    sockaddr_un address{};
    if (!addresses.Fill(name, address)) {
      fail(ErrnoText("Cannot address " + path.string(), errno));
      continue;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      fail(ErrnoText("Cannot make a socket", errno));
      return;
    }
    const int pid = std::atoi(name.c_str() + std::strlen(kPrefix));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      pending.push_back({fd, {}});
      reached.insert(pid);
      continue;
    }
    const int failure = errno;
    ::close(fd);
    if (failure == ECONNREFUSED) {
      // Nobody listens: its program ended without removing it. Only a socket is such a
      // leftover; a plain file or a link of that name is not ours to remove.
      struct stat entry {};
      if (::lstat(path.c_str(), &entry) == 0 && S_ISSOCK(entry.st_mode)) ::unlink(path.c_str());
    } else if (failure != ENOENT) {
      ++outcome.unanswered;  // EAGAIN: its queue is full, the program takes no calls
      reached.insert(pid);
    }
  }
  if (error) fail("Cannot read " + folder.string() + ": " + error.message());
}

}  // namespace

StopOutcome SendStopCall(const fs::path& folder, std::chrono::milliseconds bound) {
  return SendStopCall(std::vector<fs::path>{folder}, {}, bound);
}

StopOutcome SendStopCall(const std::vector<fs::path>& folders,
                         const std::vector<SuiteProcess>& running,
                         std::chrono::milliseconds bound) {
  StopOutcome outcome;
  std::vector<PendingCall> pending;
  std::set<int> reached;
  std::set<fs::path> called;
  for (const fs::path& folder : folders) {
    std::error_code ignored;
    const fs::path same = fs::weakly_canonical(folder, ignored);  // "a", "a/." and "a/" alike
    if (called.insert(same.empty() ? folder : same).second)
      CallInboxes(folder, pending, reached, outcome);
  }
  for (const SuiteProcess& process : running) {
    if (reached.count(process.pid) == 0)
      outcome.unreached.push_back(process.name + " (PID " + std::to_string(process.pid) + ")");
  }

  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::size_t open = pending.size();
  std::vector<bool> done(pending.size(), false);
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    std::vector<pollfd> polls;
    std::vector<std::size_t> index;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      if (done[i]) continue;
      polls.push_back({pending[i].fd, POLLIN, 0});
      index.push_back(i);
    }
    const int ready = ::poll(polls.data(), polls.size(), static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t k = 0; ready > 0 && k < polls.size(); ++k) {
      if (polls[k].revents == 0) continue;
      PendingCall& call = pending[index[k]];
      char buffer[32];
      const ssize_t n = ::read(call.fd, buffer, sizeof buffer);
      if (n > 0 && call.answer.size() < 64) {
        call.answer.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      done[index[k]] = true;  // the end of the answer, or of a refusal
      --open;
    }
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    ::close(pending[i].fd);
    const std::optional<StopAnswer> answer =
        done[i] ? ParseAnswer(pending[i].answer) : std::nullopt;
    if (!answer) {
      ++outcome.unanswered;
    } else if (*answer == StopAnswer::kScript) {
      ++outcome.scripts;
    } else if (*answer == StopAnswer::kScan) {
      ++outcome.scans;
    } else {
      ++outcome.idle;
    }
  }
  return outcome;
}

}  // namespace posix

StopInboxOpening OpenStopInbox(const Texts& texts) {
  StopInboxOpening opening;
  const std::filesystem::path folder = posix::DefaultStopFolder();
  try {
    opening.inbox = std::make_unique<posix::StopSocket>(folder);
  } catch (const SuiteError& e) {
    // The program still stops by its key and its Stop button.
    opening.failure =
        texts.Say(VELMOR_SOURCE("velmor::platform::StopInbox",
                                "Stopp-Aufrufe (--stop) erreichen dieses Programm nicht: %1"),
                  {ErrorText(e, texts)});
  }
  return opening;
}

// Every folder a program of this user on this desktop may have opened its inbox in: this
// environment's, and the one each running program's own environment names (a key binding of
// the desktop may run without the runtime folder the programs were started with).
StopOutcome SendStopCall(std::chrono::milliseconds bound) {
  const posix::ProgramPlace own = posix::OwnPlace();
  std::vector<posix::SuiteProcess> running = posix::RunningSuitePrograms(
      "/proc", {ExecutableFileName("velmor_prog"), ExecutableFileName(reader_contract::kProgram)});
  // A program whose environment names no desktop (an empty one, or one we cannot read) runs on
  // none, so neither on ours: calling it is no one's business here, and naming it unreached
  // would fail a stop for a program that is ending or was started with nothing.
  std::erase_if(running, [&own](const posix::SuiteProcess& process) {
    return !process.place_known || !process.place.SameDesktopAs(own);
  });
  std::vector<std::filesystem::path> folders{own.stop_folder};
  for (const posix::SuiteProcess& process : running)
    if (process.place_known) folders.push_back(process.place.stop_folder);
  return posix::SendStopCall(folders, running, bound);
}

}  // namespace velmor::platform
