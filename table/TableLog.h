#pragma once

#include <fstream>
#include <string>

namespace velmor::table {

// Writes each log line to standard output and, when a file was named, to that file (emptied at
// start). Every line is flushed at once, so a watcher sees it as it happens.
class TableLog {
 public:
  // False from ok() when the file cannot be created.
  explicit TableLog(const std::string& file);
  bool ok() const { return ok_; }
  void Write(const std::string& line);

 private:
  std::ofstream file_;
  bool ok_ = true;
};

}  // namespace velmor::table
