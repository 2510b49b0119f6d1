#include "platform/wayland/ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/SuiteError.h"

namespace velmor::platform::wayland {

namespace {

[[noreturn]] void ThrowNoMemory(const char* step) {
  throw SuiteError(std::string("Cannot share memory with the Wayland compositor (") + step +
                   "): " + std::strerror(errno));
}

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, const FrameLayout& layout) : layout_(layout) {
  if (layout.width <= 0 || layout.height <= 0 || layout.stride < layout.width * 4)
    throw SuiteError("The Wayland compositor offered a screen copy of no size");
  size_ = static_cast<std::size_t>(layout.stride) * static_cast<std::size_t>(layout.height);
  const int fd = memfd_create("velmor-screen", MFD_CLOEXEC);
  if (fd < 0) ThrowNoMemory("memfd_create");
  if (ftruncate(fd, static_cast<off_t>(size_)) < 0) {
    close(fd);
    ThrowNoMemory("ftruncate");
  }
  data_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data_ == MAP_FAILED) {
    data_ = nullptr;
    close(fd);
    ThrowNoMemory("mmap");
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size_));
  buffer_ =
      wl_shm_pool_create_buffer(pool, 0, layout.width, layout.height, layout.stride, layout.format);
  // The buffer keeps the pool's memory; the pool and the descriptor are not needed any more.
  wl_shm_pool_destroy(pool);
  close(fd);
}

ShmBuffer::~ShmBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (data_ != nullptr) munmap(data_, size_);
}

}  // namespace velmor::platform::wayland
