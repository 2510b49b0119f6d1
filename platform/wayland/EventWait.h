#pragma once

#include <chrono>
#include <functional>
#include <string>

struct wl_display;

namespace velmor::platform::wayland {

// Dispatches the connection's events until done() holds; false when the time runs out first.
// Throws SuiteError when the connection breaks (the compositor ends it after a protocol error).
bool DispatchUntil(wl_display* display, const std::function<bool()>& done,
                   std::chrono::milliseconds limit);

// Sends what is queued and dispatches the events that have come; never waits. Throws SuiteError
// when the connection breaks.
void DispatchArrived(wl_display* display);

// Sends what is queued and waits until the compositor has handled it. Throws SuiteError when
// the connection breaks or the compositor does not answer within the limit.
void Sync(wl_display* display, std::chrono::milliseconds limit);

// Why the connection failed, for the user: the compositor's protocol error when there is one.
std::string ConnectionError(wl_display* display);

}  // namespace velmor::platform::wayland
