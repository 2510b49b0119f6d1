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

}  // namespace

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

SharedMemoryGrabber::SharedMemoryGrabber(Display* display) : display_(display) {}

SharedMemoryGrabber::~SharedMemoryGrabber() {
  Release();
}

void SharedMemoryGrabber::Release() {
  if (image_ != nullptr) {
    image_->data = nullptr;  // the segment is not the image's to free
    XDestroyImage(image_);
    image_ = nullptr;
  }
  segment_.reset();
}

bool SharedMemoryGrabber::Prepare(const ScreenSource& source) {
  if (image_ != nullptr && image_->width == source.width && image_->height == source.height)
    return true;
  Release();
  XShmSegmentInfo layout{};
  ImagePtr image(XShmCreateImage(display_, source.visual, source.depth, ZPixmap, nullptr, &layout,
                                 source.width, source.height));
  if (!image) return false;
  auto segment = std::make_unique<SharedSegment>(
      display_, static_cast<std::size_t>(image->bytes_per_line) * image->height);
  if (!segment->AttachToServer()) {
    refused_ = true;
    return false;
  }
  image->data = segment->info()->shmaddr;
  image->obdata = reinterpret_cast<char*>(segment->info());
  image_ = image.release();
  segment_ = std::move(segment);
  return true;
}

std::optional<ScreenImage> SharedMemoryGrabber::Grab(const ScreenSource& source) {
  if (refused_ || !Prepare(source)) return std::nullopt;
  XErrorTrap trap(display_);
  if (!XShmGetImage(display_, source.root, image_, 0, 0, AllPlanes) || trap.Caught())
    return std::nullopt;
  return ToScreenImage(*image_, source.format);
}

std::optional<ScreenImage> GrabThroughSharedMemory(const ScreenSource& source) {
  return SharedMemoryGrabber(source.display).Grab(source);
}

std::optional<ScreenImage> GrabThroughRequest(const ScreenSource& source) {
  XErrorTrap trap(source.display);
  ImagePtr image(XGetImage(source.display, source.root, 0, 0, source.width, source.height,
                           AllPlanes, ZPixmap));
  if (!image || trap.Caught()) return std::nullopt;
  return ToScreenImage(*image, source.format);
}

namespace {

// One row of 32-bit pixels in the host's byte order into R, G, B bytes. ToRgb gives a pixel's
// red in bits 0-7, green 8-15, blue 16-23.
template <typename ToRgb>
void ConvertRow(const char* in, std::uint8_t* out, int width, ToRgb to_rgb) {
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Four pixels make twelve bytes, stored as two words: a sixth of the stores of byte by
    // byte. (Words built in registers: an array on the stack would stall store forwarding.)
    for (; x + 4 <= width; x += 4, in += 16, out += 12) {
      std::uint32_t pixels[4];
      std::memcpy(pixels, in, sizeof pixels);
      const std::uint64_t c0 = to_rgb(pixels[0]);
      const std::uint64_t c1 = to_rgb(pixels[1]);
      const std::uint64_t c2 = to_rgb(pixels[2]);
      const std::uint32_t c3 = to_rgb(pixels[3]);
      const std::uint64_t low = c0 | (c1 << 24) | (c2 << 48);
      const std::uint32_t high = static_cast<std::uint32_t>(c2 >> 16) | (c3 << 8);
      std::memcpy(out, &low, sizeof low);
      std::memcpy(out + 8, &high, sizeof high);
    }
  }
  for (; x < width; ++x, in += 4, out += 3) {
    std::uint32_t pixel;
    std::memcpy(&pixel, in, sizeof pixel);
    const std::uint32_t colour = to_rgb(pixel);
    out[0] = static_cast<std::uint8_t>(colour);
    out[1] = static_cast<std::uint8_t>(colour >> 8);
    out[2] = static_cast<std::uint8_t>(colour >> 16);
  }
}

template <typename ToRgb>
void ConvertImage(const XImage& image, std::uint8_t* out, ToRgb to_rgb) {
  for (int y = 0; y < image.height; ++y) {
    ConvertRow(image.data + static_cast<std::size_t>(y) * image.bytes_per_line,
               out + static_cast<std::size_t>(y) * image.width * 3, image.width, to_rgb);
  }
}

}  // namespace

ScreenImage ToScreenImage(XImage& image, const PixelFormat& format) {
  ScreenImage result;
  result.width = image.width;
  result.height = image.height;
  result.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  std::uint8_t* out = result.rgb.data();
  const int host_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  const std::optional<PixelFormat::ByteShifts> shifts = format.byte_shifts();
  if (image.bits_per_pixel == 32 && image.byte_order == host_order && shifts) {
    if (shifts->red == 16 && shifts->green == 8 && shifts->blue == 0) {
      // 0x..RRGGBB, the usual layout: reversed, its low three bytes are B, G, R.
      ConvertImage(image, out, [](std::uint32_t pixel) { return __builtin_bswap32(pixel) >> 8; });
    } else {
      const PixelFormat::ByteShifts at = *shifts;
      ConvertImage(image, out, [at](std::uint32_t pixel) {
        return ((pixel >> at.red) & 0xFF) | (((pixel >> at.green) & 0xFF) << 8) |
               (((pixel >> at.blue) & 0xFF) << 16);
      });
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
