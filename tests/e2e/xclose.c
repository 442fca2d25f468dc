/* Asks an X11 window to close the way a window manager's close button does: a WM_DELETE_WINDOW
 * message. With --destroy, destroys the window instead, as a careless or hostile client can.
 * Used by the end-to-end test, where Xvfb runs without a window manager. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const int destroy = argc == 3 && strcmp(argv[1], "--destroy") == 0;
  if (argc != 2 && !destroy) {
    fprintf(stderr, "usage: %s [--destroy] <window-id>\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "xclose: cannot open the display\n");
    return 1;
  }
  const Window window = (Window)strtoul(argv[argc - 1], NULL, 0);
  if (destroy) {
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
  }
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}
