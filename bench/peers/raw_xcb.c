/* The least an X11 program can do to show the 480 x 640 window Norvale shows at scale 2: one
 * XCB connection, one window, one MIT-SHM put of a prepared image (PutImage where the server
 * has no shared memory), then it waits until it is killed or its window is closed. The limit
 * Norvale's start-up and memory are measured against.
 *
 *   raw_xcb            (DISPLAY from the environment) */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

enum { kWidth = 480, kHeight = 640 };

int main(void) {
  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) return 1;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {0x00202020, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kWidth, kHeight, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 7,
                      "raw_xcb");
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, NULL);
  xcb_map_window(c, window);

  /* The frame: a light dialog under a blue bar, like Norvale's first screen. */
  const size_t bytes = (size_t)kWidth * kHeight * 4;
  uint32_t* pixels = NULL;
  xcb_shm_seg_t seg = 0;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shm_id);
  if (ext != NULL && ext->present) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id >= 0) {
      void* at = shmat(id, NULL, 0);
      if (at != (void*)-1) {
        seg = xcb_generate_id(c);
        xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, seg, id, 0));
        shmctl(id, IPC_RMID, NULL);
        if (error == NULL) {
          pixels = at;
        } else {
          free(error);
          shmdt(at);
          seg = 0;
        }
      }
    }
  }
  int shared = pixels != NULL;
  if (!shared) pixels = malloc(bytes);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = y < 52 ? 0x00285AD7 : 0x00F4F4F4;

  /* Drawn when the window is first exposed, and whenever it is again. */
  for (xcb_generic_event_t* event; (event = xcb_wait_for_event(c)) != NULL; free(event)) {
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_DESTROY_NOTIFY) break;
    if (type != XCB_EXPOSE) continue;
    if (shared)
      xcb_shm_put_image(c, window, gc, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, 24,
                        XCB_IMAGE_FORMAT_Z_PIXMAP, 0, seg, 0);
    else
      for (int top = 0; top < kHeight; top += 64)
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, kWidth, 64, 0, (int16_t)top, 0, 24,
                      kWidth * 64 * 4, (const uint8_t*)(pixels + top * kWidth));
    xcb_flush(c);
  }
  xcb_disconnect(c);
  return 0;
}
