#pragma once

#include <QWidget>

#include "ui/ErrorReporter.h"

namespace velmor {

// The modal error box: error icon, caption "Error", one OK button.
class MessageBoxReporter : public ErrorReporter {
 public:
  explicit MessageBoxReporter(QWidget* parent = nullptr) : parent_(parent) {}
  void ShowError(const QString& text) override;

 private:
  QWidget* parent_;
};

}  // namespace velmor
