/*
 * Prints an error as one line in the local 8-bit encoding and flushes it.
 */
#include "reader/StderrReporter.h"

#include <cstdio>

namespace velmor::reader {

void StderrReporter::ShowError(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace velmor::reader
