#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/gnome/Frame.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct spa_pod;

namespace velmor::platform::gnome {

// Receives a screen-cast node's frames over PipeWire on a thread of its own and keeps the
// latest one. The compositor sends a frame when the screen changes (and one at the start),
// so the stream stays open and a still screen is the last frame received.
class FrameStream {
 public:
  // Connects to the user's PipeWire and to the node. Throws SuiteError when PipeWire cannot
  // be reached.
  explicit FrameStream(std::uint32_t node);
  ~FrameStream();
  FrameStream(const FrameStream&) = delete;
  FrameStream& operator=(const FrameStream&) = delete;

  // Waits for the first frame. Throws SuiteError when none came within the bound.
  void WaitFirstFrame(std::chrono::milliseconds bound);
  // Calls use with the latest frame, under the lock that the stream's thread takes to replace
  // it: keep use short.
  void WithLatest(const std::function<void(const Frame&)>& use);

 private:
  // The stream's callbacks, on the stream's thread.
  struct Hooks;
  void Failed(const char* error);
  void FormatChanged(const spa_pod* param);
  void Process();
  void Close();

  pw_thread_loop* loop_ = nullptr;
  pw_context* context_ = nullptr;
  pw_core* core_ = nullptr;
  pw_stream* stream_ = nullptr;
  Hooks* hooks_ = nullptr;

  // Only on the stream's thread: the negotiated format, and the frame being filled.
  Frame incoming_;

  std::mutex mutex_;
  std::condition_variable arrived_;
  Frame latest_;
  std::uint64_t frames_ = 0;
  std::string error_;
};

}  // namespace velmor::platform::gnome
