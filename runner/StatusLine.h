#pragma once

#include <QString>

class QLabel;
class QMainWindow;
class QStatusBar;

namespace velmor::runner {

// The status line under the runner's window: a message on the left (the stop key's fallback,
// a game log that cannot be written) and the stop key in force on the right.
class StatusLine {
 public:
  // Adds the line to the window; the window keeps its fixed client area above it.
  explicit StatusLine(QMainWindow& window);

  void ShowMessage(const QString& text);
  // Clears the message when it is still this one.
  void ClearMessage(const QString& text);
  QString Message() const;
  void SetKeyText(const QString& text);
  QString KeyText() const;

 private:
  QStatusBar* bar_;
  QLabel* key_;
};

}  // namespace velmor::runner
