#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>

#include "runner/simulation/Simulation.h"

namespace velmor::runner::simulation {

// One session's rows on their way to the CSV: straight into it when every session before has
// joined it, else into a temporary file of its own, removed with it.
class SessionRowFile {
 public:
  // Rows that go straight into out.
  SessionRowFile(int session, std::ostream& out);
  // Rows kept in a temporary file; throws SuiteError when it cannot be made.
  SessionRowFile(int session, std::filesystem::path path);
  ~SessionRowFile();
  SessionRowFile(const SessionRowFile&) = delete;
  SessionRowFile& operator=(const SessionRowFile&) = delete;

  void Add(const GameRow& row);

 private:
  friend class RowStream;
  int session_;
  std::filesystem::path path_;  // empty when the rows go straight into the CSV
  std::fstream file_;
  std::ostream& sink_;
};

// The rows of every game written as CSV while the sessions run: the session that is next in
// order writes straight into the output, each other one into a file of its own whose rows join
// the output as soon as every session before it has joined. The rows stand in session order, and
// the memory they take does not grow with the games.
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
  int next_ = 0;              // the first session whose rows are not all in the output
  bool direct_open_ = false;  // a session writes straight into the output
  std::map<int, std::unique_ptr<SessionRowFile>> waiting_;
  const std::filesystem::path folder_;
  const std::string stem_;
};

}  // namespace velmor::runner::simulation
