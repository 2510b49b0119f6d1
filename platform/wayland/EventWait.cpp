#include "platform/wayland/EventWait.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "base/SuiteError.h"

namespace velmor::platform::wayland {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void ThrowBroken(wl_display* display) {
  throw SuiteError(ConnectionError(display));
}

void DispatchPending(wl_display* display) {
  if (wl_display_dispatch_pending(display) < 0) ThrowBroken(display);
}

}  // namespace

std::string ConnectionError(wl_display* display) {
  const int error = wl_display_get_error(display);
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    return "The Wayland compositor refused a request of " +
           std::string(interface ? interface->name : "the suite") + " (protocol error " +
           std::to_string(code) + ") and closed the connection";
  }
  return "The connection to the Wayland compositor broke: " +
         std::string(std::strerror(error != 0 ? error : EPIPE));
}

bool DispatchUntil(wl_display* display, const std::function<bool()>& done,
                   std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  DispatchPending(display);
  while (!done()) {
    if (wl_display_prepare_read(display) != 0) {
      DispatchPending(display);
      continue;
    }
    // A full socket buffer sends the rest on the next round.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display);
      ThrowBroken(display);
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      wl_display_cancel_read(display);
      return false;
    }
    pollfd descriptor{wl_display_get_fd(display), POLLIN, 0};
    const int ready = poll(&descriptor, 1, static_cast<int>(left));
    if (ready <= 0) {
      wl_display_cancel_read(display);
      if (ready < 0 && errno != EINTR) ThrowBroken(display);
      continue;
    }
    if (wl_display_read_events(display) < 0) ThrowBroken(display);
    DispatchPending(display);
  }
  return true;
}

void DispatchArrived(wl_display* display) {
  DispatchPending(display);
  if (wl_display_prepare_read(display) != 0) {
    DispatchPending(display);
    return;
  }
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    ThrowBroken(display);
  }
  pollfd descriptor{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&descriptor, 1, 0) <= 0) {
    wl_display_cancel_read(display);
    return;
  }
  if (wl_display_read_events(display) < 0) ThrowBroken(display);
  DispatchPending(display);
}

void Sync(wl_display* display, std::chrono::milliseconds limit) {
  bool answered = false;
  wl_callback* callback = wl_display_sync(display);
  static const wl_callback_listener listener{
      [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(callback, &listener, &answered);
  bool in_time = false;
  try {
    in_time = DispatchUntil(
        display, [&] { return answered; }, limit);
  } catch (...) {
    wl_callback_destroy(callback);
    throw;
  }
  wl_callback_destroy(callback);
  if (!in_time) throw SuiteError("The Wayland compositor does not answer");
}

}  // namespace velmor::platform::wayland
