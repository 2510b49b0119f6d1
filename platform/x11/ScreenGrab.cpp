#include "platform/x11/ScreenGrab.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>
#include <memory>

#include "platform/x11/XErrorTrap.h"

namespace velmor::platform::x11 {

namespace {

struct ImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

// A shared memory segment attached here and, once Attach succeeded, at the server. Undone in
// reverse order; the segment is marked for removal as soon as both sides hold it, so it goes
// away with the process whatever happens.
class SharedSegment {
 public:
  SharedSegment(Display* display, std::size_t bytes) : display_(display) {
    info_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (info_.shmid < 0) return;
    void* address = shmat(info_.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
      shmctl(info_.shmid, IPC_RMID, nullptr);
      info_.shmid = -1;
      return;
    }
    info_.shmaddr = static_cast<char*>(address);
    info_.readOnly = False;
  }
  ~SharedSegment() {
    if (server_attached_) {
      XErrorTrap trap(display_);
      XShmDetach(display_, &info_);
      trap.Failed();
    }
    if (info_.shmaddr != nullptr) shmdt(info_.shmaddr);
    if (info_.shmid >= 0 && !removal_marked_) shmctl(info_.shmid, IPC_RMID, nullptr);
  }
  SharedSegment(const SharedSegment&) = delete;
  SharedSegment& operator=(const SharedSegment&) = delete;

  bool AttachToServer() {
    if (info_.shmaddr == nullptr) return false;
    XErrorTrap trap(display_);
    XShmAttach(display_, &info_);
    server_attached_ = !trap.Failed();
    shmctl(info_.shmid, IPC_RMID, nullptr);
    removal_marked_ = true;
    return server_attached_;
  }
  XShmSegmentInfo* info() { return &info_; }

 private:
  Display* display_;
  XShmSegmentInfo info_{0, -1, nullptr, False};
  bool server_attached_ = false;
  bool removal_marked_ = false;
};

}  // namespace

std::optional<ScreenImage> GrabThroughSharedMemory(const ScreenSource& source) {
  XShmSegmentInfo layout{};
  ImagePtr image(XShmCreateImage(source.display, source.visual, source.depth, ZPixmap, nullptr,
                                 &layout, source.width, source.height));
  if (!image) return std::nullopt;
  SharedSegment segment(source.display,
                        static_cast<std::size_t>(image->bytes_per_line) * image->height);
  if (!segment.AttachToServer()) return std::nullopt;
  image->data = segment.info()->shmaddr;
  image->obdata = reinterpret_cast<char*>(segment.info());

  XErrorTrap trap(source.display);
  const bool copied = XShmGetImage(source.display, source.root, image.get(), 0, 0, AllPlanes);
  std::optional<ScreenImage> result;
  if (copied && !trap.Caught()) result = ToScreenImage(*image, source.format);
  image->data = nullptr;  // the segment is not the image's to free
  return result;
}

std::optional<ScreenImage> GrabThroughRequest(const ScreenSource& source) {
  XErrorTrap trap(source.display);
  ImagePtr image(XGetImage(source.display, source.root, 0, 0, source.width, source.height,
                           AllPlanes, ZPixmap));
  if (!image || trap.Caught()) return std::nullopt;
  return ToScreenImage(*image, source.format);
}

ScreenImage ToScreenImage(XImage& image, const PixelFormat& format) {
  ScreenImage result;
  result.width = image.width;
  result.height = image.height;
  result.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  std::uint8_t* out = result.rgb.data();
  const int host_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  const std::optional<PixelFormat::ByteShifts> shifts = format.byte_shifts();
  if (image.bits_per_pixel == 32 && image.byte_order == host_order && shifts) {
    for (int y = 0; y < image.height; ++y) {
      const char* row = image.data + static_cast<std::size_t>(y) * image.bytes_per_line;
      for (int x = 0; x < image.width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
        *out++ = static_cast<std::uint8_t>(pixel >> shifts->red);
        *out++ = static_cast<std::uint8_t>(pixel >> shifts->green);
        *out++ = static_cast<std::uint8_t>(pixel >> shifts->blue);
      }
    }
    return result;
  }
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned long pixel = XGetPixel(&image, x, y);
      *out++ = static_cast<std::uint8_t>(format.Red(pixel));
      *out++ = static_cast<std::uint8_t>(format.Green(pixel));
      *out++ = static_cast<std::uint8_t>(format.Blue(pixel));
    }
  }
  return result;
}

}  // namespace velmor::platform::x11
