// A bare SDL page: each animation frame clears the canvas and draws a rectangle, nothing more.
// It shows what the toolchain and SDL alone cost a page at start. What it saw is left on
// `Module` for the browser tests: frames drawn, fingers and clicks, the renderer's name.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

namespace {

struct Page {
    SDL_Renderer* renderer = nullptr;
    int frames = 0;
    int fingerDowns = 0;
    int fingersHeld = 0;
    int mostFingersHeld = 0;
    int clicks = 0;
};

void handle(Page& page, const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
            ++page.fingerDowns;
            page.mostFingersHeld = std::max(page.mostFingersHeld, ++page.fingersHeld);
            break;
        case SDL_FINGERUP:
            page.fingersHeld = std::max(0, page.fingersHeld - 1);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also turns touches into mouse presses; count the mouse's own only.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                ++page.clicks;
            }
            break;
        default:
            break;
    }
}

void frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(page, event);
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(page.renderer, &width, &height);
    SDL_SetRenderDrawColor(page.renderer, 30, 60, 120, 255);
    SDL_RenderClear(page.renderer);
    // Each touch or click turns the rectangle from orange to green and back.
    const bool green = (page.fingerDowns + page.clicks) % 2 == 1;
    SDL_SetRenderDrawColor(page.renderer, green ? 40 : 240, green ? 200 : 140, 40, 255);
    const SDL_Rect rect{width / 4, height / 4, width / 2, height / 2};
    SDL_RenderFillRect(page.renderer, &rect);
    SDL_RenderPresent(page.renderer);
    if (++page.frames == 1) {
        EM_ASM(performance.mark('bc-first-frame'));
    }
    EM_ASM(
        {
            Module.bcFrames = $0;
            Module.bcFingerDowns = $1;
            Module.bcFingersHeld = $2;
            Module.bcMostFingersHeld = $3;
            Module.bcClicks = $4;
        },
        page.frames, page.fingerDowns, page.fingersHeld, page.mostFingersHeld, page.clicks);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    SDL_Window* window =
        SDL_CreateWindow("bare SDL", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         static_cast<int>(cssWidth), static_cast<int>(cssHeight), 0);
    static Page page;
    page.renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!page.renderer) {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(page.renderer, &info);
    EM_ASM({ Module.bcRenderer = UTF8ToString($0); }, info.name);
    emscripten_set_main_loop_arg(frame, &page, 0, 1);
}
