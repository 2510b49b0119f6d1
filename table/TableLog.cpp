/*
 * Copies log lines to standard output even when the named file failed to open; an empty name
 * counts as success.
 */
#include "table/TableLog.h"

#include <iostream>

namespace velmor::table {

TableLog::TableLog(const std::string& file) {
  if (file.empty()) return;
  file_.open(file, std::ios::out | std::ios::trunc);
  ok_ = file_.is_open();
}

void TableLog::Write(const std::string& line) {
  std::cout << line << std::endl;
  if (file_.is_open()) file_ << line << std::endl;
}

}  // namespace velmor::table
