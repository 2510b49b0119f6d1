#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>

#include "runner/simulation/Simulation.h"

namespace velmor::runner::simulation {

// One session's rows on their way to the CSV: a temporary file of its own, removed with it.
class SessionRowFile {
 public:
  // Throws SuiteError when the file cannot be made.
  SessionRowFile(int session, std::filesystem::path path);
  ~SessionRowFile();
  SessionRowFile(const SessionRowFile&) = delete;
  SessionRowFile& operator=(const SessionRowFile&) = delete;

  void Add(const GameRow& row);

 private:
  friend class RowStream;
  int session_;
  std::filesystem::path path_;
  std::fstream file_;
};

// The rows of every game written as CSV while the sessions run: each session writes its rows to
// a file of its own, and a finished session's rows join the output as soon as every session
// before it has joined. The rows stand in session order, and the memory they take does not grow
// with the games.
class RowStream {
 public:
  // Writes the header line.
  explicit RowStream(std::ostream& out);

  std::unique_ptr<SessionRowFile> Open(int session);
  // The session has ended; safe from any thread. Throws SuiteError when the output fails.
  void Finish(std::unique_ptr<SessionRowFile> rows);

 private:
  void Append(SessionRowFile& rows);

  std::ostream& out_;
  std::mutex mutex_;
  int next_ = 0;
  std::map<int, std::unique_ptr<SessionRowFile>> waiting_;
  const std::filesystem::path folder_;
  const std::string stem_;
};

}  // namespace velmor::runner::simulation
