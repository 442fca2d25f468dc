/* The start-up and memory peer of the benchmarks: the least an SDL2 program does to put a
 * 480 x 640 window on the screen through the same lean path as Norvale (window surface, no
 * OpenGL), filled with a picture of two colours. It exits once the frame is sent, or with --wait
 * when the window is closed. */
#include <SDL.h>
#include <string.h>

int main(int argc, char** argv) {
  const int wait = argc > 1 && strcmp(argv[1], "--wait") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  /* Like Norvale, only a real desktop counts: SDL would otherwise fall back to its offscreen
   * driver and "start" with no display at all. */
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("minimal_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 640, 0);
  SDL_Surface* surface = window != NULL ? SDL_GetWindowSurface(window) : NULL;
  if (surface == NULL) {
    SDL_Quit();
    return 1;
  }
  /* Not one colour (a blue bar over a light body, like Norvale's first screen), so a watcher
   * tells these pixels from the background the X server paints when the window maps. */
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 244, 244, 244));
  const SDL_Rect bar = {0, 0, 480, 52};
  SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 40, 90, 215));
  SDL_UpdateWindowSurface(window);
  if (wait) {
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
