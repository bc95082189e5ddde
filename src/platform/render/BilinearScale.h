#pragma once
// Bilinear scaling of 8-bit, four-channel pixels, the same to the bit as SDL_SoftStretchLinear
// (7-bit weights, rows first, edges held), but by bands of output rows, so several threads can
// share one image, and with the option of swapping the first and third channels on the way
// (RGBA in, BGRA out) for targets that want that order.
#include <cstdint>
#include <vector>

struct PixelRows {
    std::uint8_t* pixels;
    int width, height;
    int pitch;  // bytes from one row to the next
};

class BilinearScale {
public:
    BilinearScale(const PixelRows& from, const PixelRows& to, bool swapRedBlue);
    /// Writes output rows [begin, end); bands may run on different threads at once.
    void rows(int begin, int end) const;

private:
    struct Tap {
        int index, next, frac;  // source pixels and the weight of the next one, in 128ths
    };
    static Tap tap(int start, int step, int i, int source);
    static void steps(int source, int shown, int& start, int& step);

    PixelRows from_, to_;
    bool swap_;
    std::vector<Tap> columns_;
    int startY_ = 0, stepY_ = 0;
};
