/*
 * Runs a pick from the keyboard by filtering the events of the whole application. Between Begin
 * and End the filter swallows key events, turns the ones it knows into moves, a click or a cancel,
 * and queues these until the caller collects them with TakeInput. The position is counted in x_
 * and y_ and read from the desktop only in Begin, so each step builds on the count and not on
 * where the pointer really is.
 */
#include "setup/KeyboardPick.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace velmor::setup {
namespace {

constexpr int kShiftStep = 10;

}  // namespace

KeyboardPick::KeyboardPick(platform::Desktop& desktop) : desktop_(desktop) {}

KeyboardPick::~KeyboardPick() {
  End();
}

bool KeyboardPick::Begin() {
  if (active_) return true;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // If the desktop can't tell the position, the count goes on from its last values, which are 0, 0
  // in a new object.
  if (desktop_.GetCursorPos(x, y)) {
    x_ = x;
    y_ = y;
  }
  pending_.clear();
  active_ = true;
  QCoreApplication::instance()->installEventFilter(this);
  return true;
}

void KeyboardPick::End() {
  if (!active_) return;
  active_ = false;
  pending_.clear();
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

std::vector<platform::PickInput> KeyboardPick::TakeInput() {
  return std::exchange(pending_, {});
}

void KeyboardPick::MoveTo(int x, int y) {
  x_ = std::clamp(x, 0, 65535);
  y_ = std::clamp(y, 0, 65535);
  try {
    desktop_.SetCursorPos(x_, y_);
  } catch (const SuiteError&) {
    // The pointer stays; the spot taken is still the one counted here.
  }
  pending_.push_back({platform::PickInput::kMove, x_, y_});
}

void KeyboardPick::Step(int dx, int dy) {
  MoveTo(x_ + dx, y_ + dy);
}

bool KeyboardPick::eventFilter(QObject* watched, QEvent* event) {
  if (!active_) return QObject::eventFilter(watched, event);
  // Accepting the override makes Qt deliver the key as a plain press instead of firing a shortcut;
  // that press then arrives here as an event of its own.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease) {
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int step = key->modifiers() & Qt::ShiftModifier ? kShiftStep : 1;
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_W:
      Step(0, -step);
      break;
    case Qt::Key_Down:
    case Qt::Key_Y:
      Step(0, step);
      break;
    case Qt::Key_Left:
    case Qt::Key_A:
      Step(-step, 0);
      break;
    case Qt::Key_Right:
    case Qt::Key_S:
      Step(step, 0);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      pending_.push_back({platform::PickInput::kClick, x_, y_});
      break;
    case Qt::Key_Escape:
      pending_.push_back({platform::PickInput::kCancel, 0, 0});
      break;
    default:
      break;
  }
  return true;  // every key belongs to the pick while it runs
}

}  // namespace velmor::setup
