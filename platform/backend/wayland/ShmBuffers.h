// The window's pixels in shared memory: a small set of wl_shm buffers (two in the steady state)
// reused frame after frame. Each buffer remembers which parts of the screen changed since it was
// last drawn, so a frame redraws only those and damages only what changed since the frame the
// compositor shows. Used by the program's thread alone; the buffers' release events come on
// that thread's own event queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "backend/Backend.h"
#include "backend/WindowFit.h"

struct wl_buffer;
struct wl_event_queue;
struct wl_shm;

namespace platform::wayland {

class ShmBuffers {
public:
  ShmBuffers(wl_shm* shm, wl_event_queue* queue);
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  // Every buffer is of this size (in buffer pixels) from now on, the screen placed within
  // `content` (the whole buffer, or less where a frame of the window's own surrounds it); a
  // change drops the old buffers.
  void Resize(PixelSize size, ScreenRect content);
  PixelSize Size() const { return m_size; }
  ScreenPlacement Placement() const { return m_placement; }

  // A buffer the compositor does not hold, or null when every one is held and no more may be
  // made (the caller waits for a release and asks again).
  struct Buffer;
  Buffer* Free();
  // The most buffers ever made for one size: two in turn, a third while the compositor holds
  // both a little longer.
  static constexpr std::size_t kMostBuffers = 3;

  // Brings `buffer` up to `screen`, whose `changed` rectangles differ from the last frame, and
  // marks it held. Returns the rectangles to damage, in buffer pixels.
  std::vector<ScreenRect> Draw(Buffer& buffer, std::span<const std::uint32_t> screen,
                               std::span<const ScreenRect> changed, bool whole);
  wl_buffer* Handle(const Buffer& buffer) const;
  std::uint32_t* Pixels(const Buffer& buffer) const;

  // Bytes of shared memory the buffers hold.
  std::size_t Bytes() const;

private:
  static void Released(void* data, wl_buffer* buffer);

  wl_shm* m_shm;
  wl_event_queue* m_queue;
  PixelSize m_size{};
  ScreenRect m_content{};
  ScreenPlacement m_placement{};
  std::vector<Buffer*> m_buffers;
};

// `rect` of the screen, each pixel a k x k block, into a buffer of `stride` pixels a row, at the
// placement's offset. Plain arithmetic, tested without a compositor.
void DrawScaled(std::span<const std::uint32_t> screen, const ScreenRect& rect,
                const ScreenPlacement& placement, std::uint32_t* target, int stride);
// The placement's border (what the screen does not cover) in the border colour.
void FillBorder(const ScreenPlacement& placement, PixelSize size, std::uint32_t* target);

}  // namespace platform::wayland
