#include "reader/text/SerialRecognition.h"

namespace velmor::text {

// This Tesseract runs without OpenMP: its work stays on the calling thread anyway.
void KeepRecognitionOnThisThread() {}

}  // namespace velmor::text
