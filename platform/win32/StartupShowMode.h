#pragma once

namespace velmor::platform::win32 {

// Whether the process that started this one asked for it to start hidden: the show mode of the
// start-up information is SW_HIDE.
bool StartedHidden();

}  // namespace velmor::platform::win32
