#include "runner/simulation/RowStream.h"

#include <random>
#include <system_error>

#include "base/SuiteError.h"
#include "runner/simulation/SimulationReport.h"

namespace velmor::runner::simulation {
namespace {

// Files of runs that happen at the same time must not meet.
std::string RandomStem() {
  std::random_device device;
  const std::uint64_t value = (std::uint64_t{device()} << 32) ^ device();
  return "velmor-rows-" + std::to_string(value) + "-";
}

SuiteError WriteFailed(int session) {
  return SuiteError(VELMOR_SOURCE("velmor::runner::simulation::RowStream",
                                  "Die Zeilen der Sitzung %1 konnten nicht geschrieben werden."),
                    {std::to_string(session + 1)});
}

}  // namespace

SessionRowFile::SessionRowFile(int session, std::ostream& out) : session_(session), sink_(out) {}

SessionRowFile::SessionRowFile(int session, std::filesystem::path path)
    : session_(session), path_(std::move(path)), sink_(file_) {
  file_.open(path_, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file_) {
    throw SuiteError(VELMOR_SOURCE("velmor::runner::simulation::RowStream",
                                   "Die Datei %1 kann nicht geschrieben werden."),
                     {path_.string()});
  }
}

SessionRowFile::~SessionRowFile() {
  if (path_.empty()) return;
  file_.close();
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

void SessionRowFile::Add(const GameRow& row) {
  WriteGameRow(sink_, row);
}

RowStream::RowStream(std::ostream& out)
    : out_(out), folder_(std::filesystem::temp_directory_path()), stem_(RandomStem()) {
  WriteGameRowHeader(out_);
}

// The output is the next session's alone until it finishes: no other session's rows can join
// before its own.
std::unique_ptr<SessionRowFile> RowStream::Open(int session) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (session == next_ && !direct_open_) {
      direct_open_ = true;
      return std::make_unique<SessionRowFile>(session, out_);
    }
  }
  return std::make_unique<SessionRowFile>(session,
                                          folder_ / (stem_ + std::to_string(session) + ".csv"));
}

void RowStream::Finish(std::unique_ptr<SessionRowFile> rows) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (rows->path_.empty()) {
    direct_open_ = false;
    if (!out_) throw WriteFailed(rows->session_);
  }
  waiting_[rows->session_] = std::move(rows);
  for (auto next = waiting_.find(next_); next != waiting_.end(); next = waiting_.find(next_)) {
    Append(*next->second);
    waiting_.erase(next);
    ++next_;
  }
}

void RowStream::Append(SessionRowFile& rows) {
  if (rows.path_.empty()) return;  // its rows are in the output already
  rows.file_.flush();
  rows.file_.seekg(0);
  // A session without a game has no rows; copying nothing would mark the output as failed.
  if (rows.file_.peek() == std::fstream::traits_type::eof()) {
    rows.file_.clear();
    return;
  }
  out_ << rows.file_.rdbuf();
  if (!rows.file_ || !out_) throw WriteFailed(rows.session_);
}

}  // namespace velmor::runner::simulation
