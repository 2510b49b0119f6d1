#include "platform/gnome/FrameStream.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <cstring>
#include <memory>

#include "base/SuiteError.h"

namespace velmor::platform::gnome {

struct FrameStream::Hooks {
  static void StateChanged(void* self, pw_stream_state, pw_stream_state state, const char* error) {
    if (state == PW_STREAM_STATE_ERROR) static_cast<FrameStream*>(self)->Failed(error);
  }
  static void ParamChanged(void* self, std::uint32_t id, const spa_pod* param) {
    if (id == SPA_PARAM_Format && param != nullptr)
      static_cast<FrameStream*>(self)->FormatChanged(param);
  }
  static void Process(void* self) { static_cast<FrameStream*>(self)->Process(); }

  pw_stream_events events{};
  spa_hook hook{};
};

namespace {

constexpr int kMaxFramesPerSecond = 30;
constexpr int kBuffers = 8;

// Plain 4-byte pixels only: no conversion needed, and the alpha byte is never shown.
// A frame that comes too soon after the last one waits for a later follow-up; one that finds
// no free buffer is dropped for good, and on a still screen the stream would then show a
// stale picture. A moderate rate and a few spare buffers keep buffers free on a busy machine.
const spa_pod* BuildFormats(spa_pod_builder& builder) {
  spa_rectangle size_default{1920, 1080};
  spa_rectangle size_min{1, 1};
  spa_rectangle size_max{16384, 16384};
  spa_fraction rate_variable{0, 1};
  spa_fraction max_rate_default{kMaxFramesPerSecond, 1};
  spa_fraction max_rate_min{1, 1};
  spa_fraction max_rate_max{kMaxFramesPerSecond, 1};
  return static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
      SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
      SPA_FORMAT_VIDEO_format,
      SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                             SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
      SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size_default, &size_min, &size_max),
      SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate_variable), SPA_FORMAT_VIDEO_maxFramerate,
      SPA_POD_CHOICE_RANGE_Fraction(&max_rate_default, &max_rate_min, &max_rate_max)));
}

// Memory the process can read: no DMA buffers, which would need a GPU to read back.
const spa_pod* BuildBuffers(spa_pod_builder& builder) {
  return static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
      SPA_POD_CHOICE_RANGE_Int(kBuffers, 2, kBuffers), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
      SPA_PARAM_BUFFERS_dataType,
      SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
}

}  // namespace

FrameStream::FrameStream(std::uint32_t node) {
  pw_init(nullptr, nullptr);
  hooks_ = new Hooks;
  hooks_->events.version = PW_VERSION_STREAM_EVENTS;
  hooks_->events.state_changed = &Hooks::StateChanged;
  hooks_->events.param_changed = &Hooks::ParamChanged;
  hooks_->events.process = &Hooks::Process;
  loop_ = pw_thread_loop_new("velmor-frames", nullptr);
  if (loop_ != nullptr) context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
  if (context_ == nullptr || pw_thread_loop_start(loop_) < 0) {
    Close();
    throw SuiteError("Cannot start a PipeWire thread");
  }
  std::string failure;
  pw_thread_loop_lock(loop_);
  core_ = pw_context_connect(context_, nullptr, 0);
  if (core_ == nullptr) {
    failure = std::string("Cannot connect to PipeWire: ") + std::strerror(errno);
  } else {
    stream_ = pw_stream_new(core_, "velmor-screen",
                            pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                              "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (stream_ == nullptr) {
      failure = "Cannot create a PipeWire stream";
    } else {
      pw_stream_add_listener(stream_, &hooks_->hook, &hooks_->events, this);
      std::uint8_t buffer[1024];
      spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
      const spa_pod* params[] = {BuildFormats(builder)};
      const int result = pw_stream_connect(
          stream_, PW_DIRECTION_INPUT, node,
          static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS),
          params, 1);
      if (result < 0)
        failure = std::string("Cannot connect to the screen's PipeWire stream: ") +
                  std::strerror(-result);
    }
  }
  pw_thread_loop_unlock(loop_);
  if (!failure.empty()) {
    Close();
    throw SuiteError(failure);
  }
}

FrameStream::~FrameStream() {
  Close();
}

void FrameStream::Close() {
  if (loop_ != nullptr) pw_thread_loop_stop(loop_);
  if (stream_ != nullptr) pw_stream_destroy(stream_);
  if (core_ != nullptr) pw_core_disconnect(core_);
  if (context_ != nullptr) pw_context_destroy(context_);
  if (loop_ != nullptr) pw_thread_loop_destroy(loop_);
  delete hooks_;
  stream_ = nullptr;
  core_ = nullptr;
  context_ = nullptr;
  loop_ = nullptr;
  hooks_ = nullptr;
}

void FrameStream::Failed(const char* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  error_ = error != nullptr ? error : "unknown error";
  arrived_.notify_all();
}

void FrameStream::FormatChanged(const spa_pod* param) {
  std::uint32_t media_type = 0;
  std::uint32_t media_subtype = 0;
  if (spa_format_parse(param, &media_type, &media_subtype) < 0 ||
      media_type != SPA_MEDIA_TYPE_video || media_subtype != SPA_MEDIA_SUBTYPE_raw)
    return;
  spa_video_info_raw info{};
  if (spa_format_video_raw_parse(param, &info) < 0) return;
  incoming_.width = static_cast<int>(info.size.width);
  incoming_.height = static_cast<int>(info.size.height);
  incoming_.order = info.format == SPA_VIDEO_FORMAT_RGBx || info.format == SPA_VIDEO_FORMAT_RGBA
                        ? PixelOrder::kRgbx
                        : PixelOrder::kBgrx;
  std::uint8_t buffer[1024];
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
  const spa_pod* params[] = {BuildBuffers(builder)};
  pw_stream_update_params(stream_, params, 1);
}

namespace {

// A buffer without a picture: size 0 or marked corrupted.
bool HasPixels(const pw_buffer* buffer) {
  const spa_data& data = buffer->buffer->datas[0];
  return data.data != nullptr && data.chunk != nullptr && data.chunk->size > 0 &&
         (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) == 0;
}

}  // namespace

void FrameStream::Process() {
  // Only the newest picture matters: hand the others straight back. An empty buffer must not
  // hide a picture before it in the same batch: on a still screen no other picture follows.
  pw_buffer* newest = nullptr;
  while (pw_buffer* next = pw_stream_dequeue_buffer(stream_)) {
    if (!HasPixels(next)) {
      pw_stream_queue_buffer(stream_, next);
      continue;
    }
    if (newest != nullptr) pw_stream_queue_buffer(stream_, newest);
    newest = next;
  }
  if (newest == nullptr) return;
  const spa_data& data = newest->buffer->datas[0];
  const std::size_t row = static_cast<std::size_t>(incoming_.width) * 4;
  const std::size_t stride = data.chunk->stride > 0 ? data.chunk->stride : row;
  const std::size_t offset = data.chunk->offset % data.maxsize;
  const std::size_t needed = incoming_.height > 0 ? stride * (incoming_.height - 1) + row : 0;
  if (needed > 0 && stride >= row && offset + needed <= data.maxsize) {
    incoming_.stride = stride;
    const auto* first = static_cast<const std::uint8_t*>(data.data) + offset;
    incoming_.bytes.assign(first, first + needed);
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(latest_, incoming_);
    // incoming_ keeps the negotiated format for the next buffer.
    incoming_.width = latest_.width;
    incoming_.height = latest_.height;
    incoming_.order = latest_.order;
    ++frames_;
    arrived_.notify_all();
  }
  pw_stream_queue_buffer(stream_, newest);
}

void FrameStream::WaitFirstFrame(std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> lock(mutex_);
  arrived_.wait_for(lock, bound, [this] { return frames_ > 0 || !error_.empty(); });
  if (frames_ > 0) return;
  if (!error_.empty()) throw SuiteError("The screen's PipeWire stream failed: " + error_);
  throw SuiteError("The desktop sent no picture of the screen within " +
                   std::to_string(bound.count() / 1000) + " s");
}

void FrameStream::WithLatest(const std::function<void(const Frame&)>& use) {
  std::lock_guard<std::mutex> lock(mutex_);
  use(latest_);
}

}  // namespace velmor::platform::gnome
