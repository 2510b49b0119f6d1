#include <omp.h>

#include "reader/text/SerialRecognition.h"

namespace velmor::text {

void KeepRecognitionOnThisThread() {
  // With no active level allowed, every parallel region runs on the thread that meets it.
  omp_set_max_active_levels(0);
}

}  // namespace velmor::text
