#pragma once

#include "platform/Desktop.h"
#include "shared/ResultBox.h"

namespace velmor::reader {

// Draws a magenta frame three pixels wide just outside the box into the picture, so that a
// screenshot shows where the reader looked without covering what it read. Parts off the picture are
// left out; an empty box draws nothing.
void OutlineBox(platform::ScreenImage& picture, const ResultBox& box);

}  // namespace velmor::reader
