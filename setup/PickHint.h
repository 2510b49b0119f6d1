#pragma once

#include <QLabel>

namespace velmor::setup {

// The small note that follows the pointer while a pick waits for its click ("Feld 17
// anklicken, Esc bricht ab"). It takes no input and keeps beside the pointer, never under it.
class PickHint : public QLabel {
 public:
  PickHint();
  // Beside the screen point (physical pixels), turned inwards near the screen's edges.
  void ShowNear(int x, int y);
};

}  // namespace velmor::setup
