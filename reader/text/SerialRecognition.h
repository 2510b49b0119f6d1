#pragma once

namespace velmor::text {

// Keeps the recogniser's work on the calling thread. A Tesseract built with OpenMP (Debian's)
// would spread each small picture over every core, which costs more than it brings; the
// environment variable that limits it is read only when the library is loaded.
void KeepRecognitionOnThisThread();

}  // namespace velmor::text
