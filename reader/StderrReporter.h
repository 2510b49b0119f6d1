#pragma once

#include "ui/ErrorReporter.h"

namespace velmor::reader {

// Text of the errors of a reader without a window: nobody could close a box.
class StderrReporter : public ErrorReporter {
 public:
  void ShowError(const QString& text) override;
};

}  // namespace velmor::reader
