#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <utility>

#include "ui/Translation.h"

namespace velmor {

// Shows a failure's text to the user. The windows report every error through one of these so
// that tests can read the texts without a person closing a box.
class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  // Modal: returns when the user has closed the box.
  virtual void ShowError(const QString& text) = 0;
};

// Keeps the texts instead of showing them (tests).
class RecordingReporter : public ErrorReporter {
 public:
  void ShowError(const QString& text) override { texts.append(text); }
  QStringList texts;
};

// Runs one handler; an error ends the handler, its text is shown, and the program goes on.
// No exception ever leaves a handler into the Qt event loop.
template <class Handler>
void Guarded(ErrorReporter& reporter, Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& e) {
    try {
      reporter.ShowError(UserErrorText(e));
    } catch (...) {
    }
  } catch (...) {
    try {
      reporter.ShowError(QStringLiteral("Unknown error"));
    } catch (...) {
    }
  }
}

}  // namespace velmor
