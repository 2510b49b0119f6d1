#include "platform/Session.h"

namespace velmor::platform {

// A Windows desktop session always has a screen to read and a pointer to move.
SessionCheck CheckSession() {
  return {};
}

}  // namespace velmor::platform
