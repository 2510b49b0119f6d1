// File access as an ordinary user. Root passes every permission check of a folder and of a
// file with any write bit, so a test that must meet a refusal runs that part in a child process
// with the ids of "nobody"; run by an ordinary user the child keeps that user's ids.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace velmor::testing {

inline constexpr uid_t kNobody = 65534;

inline bool RunningAsRoot() {
  return ::geteuid() == 0;
}

// Runs body in a child process as an ordinary user. body returns "" when all went as
// expected, else what went wrong; this returns the same text.
inline std::string RunAsOrdinaryUser(const std::function<std::string()>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string result;
    if (RunningAsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      result = "cannot become nobody";
    } else {
      result = body();
    }
    if (!result.empty() && ::write(pipe_fds[1], result.data(), result.size()) < 0) ::_exit(2);
    ::_exit(result.empty() ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(pipe_fds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "the child failed";
  if (WEXITSTATUS(status) != 0 && text.empty()) return "the child ended with an error";
  return text;
}

// A fresh folder directly under /tmp that every user may enter (the test's own scratch folder
// is private), removed again at the end.
class OpenTempFolder {
 public:
  OpenTempFolder() {
    std::string pattern = "/tmp/velmor-open.XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    ::chmod(path_.c_str(), 0755);
  }
  ~OpenTempFolder() {
    std::error_code ignored;
    // Undo permission changes a test made, so that everything can be removed.
    ::chmod(path_.c_str(), 0755);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
      if (it->is_directory(ignored)) ::chmod(it->path().c_str(), 0755);
    std::filesystem::remove_all(path_, ignored);
  }
  OpenTempFolder(const OpenTempFolder&) = delete;
  OpenTempFolder& operator=(const OpenTempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace velmor::testing
