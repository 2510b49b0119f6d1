/*
 * Shows passing messages and a permanent key label in the window's own status bar, which owns the
 * label.
 */
#include "runner/StatusLine.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace velmor::runner {

StatusLine::StatusLine(QMainWindow& window) {
  // Must come before statusBar(), which creates a missing bar.
  const bool had_bar = window.findChild<QStatusBar*>() != nullptr;
  bar_ = window.statusBar();
  bar_->setSizeGripEnabled(false);
  key_ = new QLabel(bar_);
  bar_->addPermanentWidget(key_);
  // Only a fixed-size window grows: height 600 with a hint of 22 becomes 622.
  if (!had_bar && window.minimumSize() == window.maximumSize()) {
    window.setFixedSize(window.width(), window.height() + bar_->sizeHint().height());
  }
}

void StatusLine::ShowMessage(const QString& text) {
  bar_->showMessage(text);
}

void StatusLine::ClearMessage(const QString& text) {
  // A later, different message stays.
  if (bar_->currentMessage() == text) bar_->clearMessage();
}

QString StatusLine::Message() const {
  return bar_->currentMessage();
}

void StatusLine::SetKeyText(const QString& text) {
  key_->setText(text);
}

QString StatusLine::KeyText() const {
  return key_->text();
}

}  // namespace velmor::runner
