// wl_shm buffers in memfd files, one pool each, redrawn from the screen where they are stale.
#include "backend/wayland/ShmBuffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace platform::wayland {

// Owned through the raw pointers in `m_buffers`: Free makes one and only Resize deletes it, so a
// pointer from Free is dead after a Resize that changes anything.
struct ShmBuffers::Buffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  std::size_t bytes = 0;
  // Set by Draw and cleared by Released; Free goes by this flag alone.
  bool held = false;
  // What changed on the screen since this buffer was last drawn; `whole` when it never was.
  std::vector<ScreenRect> stale;
  // While this is set `stale` stays empty, since a full redraw covers whatever it would list.
  bool whole = true;
};

namespace {

// Past this many stale rectangles a buffer is redrawn whole: cheaper than tracking them.
constexpr std::size_t kMostStale = 32;

// A rectangle wholly off the screen comes back with right <= left or bottom <= top, so callers
// test for that before using it.
ScreenRect Clip(const ScreenRect& r) {
  return ScreenRect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, kScreenWidth),
                    std::min(r.bottom, kScreenHeight)};
}

}  // namespace

// Each screen row is widened once, then copied for the other k - 1 rows. With k = 3 and a
// placement at left 5, top 4, the pixel at x = 10, y = 2 fills columns 35 to 37 of rows 10 to 12.
void DrawScaled(std::span<const std::uint32_t> screen, const ScreenRect& rect,
                const ScreenPlacement& placement, std::uint32_t* target, int stride) {
  const ScreenRect r = Clip(rect);
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int k = placement.scale;
  const auto width = static_cast<std::size_t>(r.right - r.left) * static_cast<std::size_t>(k);
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* in = screen.data() + static_cast<std::size_t>(y) * kScreenWidth;
    std::uint32_t* first = target + static_cast<std::size_t>(placement.top + y * k) * stride +
                           placement.left + r.left * k;
    std::uint32_t* out = first;
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t pixel = in[x] & 0x00FFFFFFu;
      for (int i = 0; i < k; ++i) *out++ = pixel;
    }
    // `stride` counts pixels, as the pointer arithmetic does, while memcpy wants bytes.
    for (int i = 1; i < k; ++i)
      std::memcpy(first + static_cast<std::size_t>(i) * stride, first, width * sizeof *first);
  }
}

// Writes only outside the placed screen: full rows above and below it, and strips at the left and
// right of the rows between.
void FillBorder(const ScreenPlacement& p, PixelSize size, std::uint32_t* target) {
  const int right = std::min(p.Right(), size.width);
  const int bottom = std::min(p.Bottom(), size.height);
  for (int y = 0; y < size.height; ++y) {
    std::uint32_t* row = target + static_cast<std::size_t>(y) * size.width;
    if (y < p.top || y >= bottom) {
      std::fill(row, row + size.width, kBorderColour);
      continue;
    }
    std::fill(row, row + std::max(0, p.left), kBorderColour);
    if (right < size.width) std::fill(row + right, row + size.width, kBorderColour);
  }
}

ShmBuffers::ShmBuffers(wl_shm* shm, wl_event_queue* queue) : m_shm(shm), m_queue(queue) {}

// Free makes no buffer at a zero size, so this Resize never takes the early return while buffers
// exist, and it releases them all.
ShmBuffers::~ShmBuffers() {
  Resize(PixelSize{}, ScreenRect{});
}

void ShmBuffers::Resize(PixelSize size, ScreenRect content) {
  if (size.width == m_size.width && size.height == m_size.height &&
      content.left == m_content.left && content.top == m_content.top &&
      content.right == m_content.right && content.bottom == m_content.bottom && !m_buffers.empty())
    return;
  for (Buffer* b : m_buffers) {
    // A buffer the compositor still holds stays valid for it until it is done: destroying our
    // handle and unmapping our view leaves its copy of the pool alone.
    wl_buffer_destroy(b->buffer);
    ::munmap(b->pixels, b->bytes);
    delete b;
  }
  m_buffers.clear();
  m_size = size;
  m_content = content;
  // PlaceScreen sees only the content's size, so its offsets are moved by the content's corner to
  // count from the buffer's.
  m_placement = PlaceScreen(PixelSize{content.right - content.left, content.bottom - content.top});
  m_placement.left += content.left;
  m_placement.top += content.top;
}

// Buffers are made on demand. The one returned is not yet marked held, so a second call before
// Draw returns the same one.
ShmBuffers::Buffer* ShmBuffers::Free() {
  for (Buffer* b : m_buffers)
    if (!b->held) return b;
  if (m_buffers.size() >= kMostBuffers || m_size.width <= 0 || m_size.height <= 0) return nullptr;
  const int stride = m_size.width * 4;
  const std::size_t bytes =
      static_cast<std::size_t>(stride) * static_cast<std::size_t>(m_size.height);
  const int fd = ::memfd_create("norvale-wayland", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  // A new memfd is empty, and touching mapped pages past a file's end raises SIGBUS, so it gets
  // its size first.
  if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    ::close(fd);
    return nullptr;
  }
  void* pixels = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, static_cast<std::int32_t>(bytes));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, m_size.width, m_size.height, stride,
                                                WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive and the mapping outlives its descriptor, so neither
  // handle is needed any longer.
  wl_shm_pool_destroy(pool);
  ::close(fd);
  auto* b = new Buffer;
  b->buffer = buffer;
  b->pixels = static_cast<std::uint32_t*>(pixels);
  b->bytes = bytes;
  // Without this the release would arrive on the default queue, and Released would change `held`
  // on the reader thread. No release can come before the buffer is attached and committed, so none
  // is missed here.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(buffer), m_queue);
  static const wl_buffer_listener kListener = {&ShmBuffers::Released};
  wl_buffer_add_listener(buffer, &kListener, this);
  m_buffers.push_back(b);
  return b;
}

void ShmBuffers::Released(void* data, wl_buffer* buffer) {
  auto* self = static_cast<ShmBuffers*>(data);
  for (Buffer* b : self->m_buffers)
    if (b->buffer == buffer) b->held = false;
}

// The change is noted in every buffer first, this one included, then this one is redrawn from its
// own list. If A took frame 1 with change r1, B still lists r1, so drawing frame 2 with r2 into B
// redraws both but returns only r2 as damage.
std::vector<ScreenRect> ShmBuffers::Draw(Buffer& buffer, std::span<const std::uint32_t> screen,
                                         std::span<const ScreenRect> changed, bool whole) {
  for (Buffer* b : m_buffers) {
    if (whole) {
      b->whole = true;
      b->stale.clear();
      continue;
    }
    if (b->whole) continue;
    b->stale.insert(b->stale.end(), changed.begin(), changed.end());
    // 32 rectangles are still tracked; the 33rd drops the list.
    if (b->stale.size() > kMostStale) {
      b->whole = true;
      b->stale.clear();
    }
  }
  // The border depends only on the size and placement, so partial redraws leave it as the last
  // full one drew it.
  if (buffer.whole) {
    FillBorder(m_placement, m_size, buffer.pixels);
    DrawScaled(screen, ScreenRect{0, 0, kScreenWidth, kScreenHeight}, m_placement, buffer.pixels,
               m_size.width);
  } else {
    for (const ScreenRect& r : buffer.stale)
      DrawScaled(screen, r, m_placement, buffer.pixels, m_size.width);
  }
  buffer.whole = false;
  buffer.stale.clear();
  // Only a release event clears this, so the caller must go on to attach and commit the buffer.
  buffer.held = true;

  std::vector<ScreenRect> damage;
  if (whole) {
    damage.push_back(ScreenRect{0, 0, m_size.width, m_size.height});
    return damage;
  }
  // With k = 2 and a placement at left 10, screen columns 5 to 8 become buffer columns 20 to 26,
  // right edge exclusive.
  const int k = m_placement.scale;
  for (const ScreenRect& c : changed) {
    const ScreenRect r = Clip(c);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    damage.push_back(ScreenRect{m_placement.left + r.left * k, m_placement.top + r.top * k,
                                m_placement.left + r.right * k, m_placement.top + r.bottom * k});
  }
  return damage;
}

wl_buffer* ShmBuffers::Handle(const Buffer& buffer) const {
  return buffer.buffer;
}

std::uint32_t* ShmBuffers::Pixels(const Buffer& buffer) const {
  return buffer.pixels;
}

// Counts held and free buffers alike, and is zero until Free makes the first.
std::size_t ShmBuffers::Bytes() const {
  std::size_t total = 0;
  for (const Buffer* b : m_buffers) total += b->bytes;
  return total;
}

}  // namespace platform::wayland
