#include "platform/wayland/CompositorProbe.h"

#include "base/SuiteError.h"
#include "platform/wayland/WaylandGlobals.h"

namespace velmor::platform::wayland {

CompositorFacts ProbeCompositor() {
  CompositorFacts facts;
  try {
    WaylandGlobals globals;
    facts.connects = true;
    facts.missing = globals.Missing();
  } catch (const SuiteError&) {
    facts.connects = false;
  }
  return facts;
}

}  // namespace velmor::platform::wayland
