// The yardstick of the start-up benchmark: the least an SDL program does to show one frame
// (dummy video driver, a window, a software renderer, one clear and present).
#include <SDL.h>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1280, 720, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 49, 77, 121, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
