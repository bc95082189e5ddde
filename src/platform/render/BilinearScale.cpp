#include "platform/render/BilinearScale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int kPrecision = 7;
constexpr int kOne = 1 << kPrecision;
}  // namespace

BilinearScale::BilinearScale(const PixelRows& from, const PixelRows& to, bool swapRedBlue)
    : from_(from), to_(to), swap_(swapRedBlue) {
    int start = 0, step = 0;
    steps(from.width, to.width, start, step);
    columns_.resize(std::size_t(to.width));
    for (int x = 0; x < to.width; ++x) columns_[std::size_t(x)] = tap(start, step, x, from.width);
    steps(from.height, to.height, startY_, stepY_);
}

// 16.16 fixed point: the first output pixel's centre in source pixels, and the step per pixel.
void BilinearScale::steps(int source, int shown, int& start, int& step) {
    step = int((std::uint32_t(source) << 16) / std::uint32_t(std::max(shown, 1)));
    start = int((std::int64_t(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
}

// Before the first source centre and past the last pair the edge pixel is held.
BilinearScale::Tap BilinearScale::tap(int start, int step, int i, int source) {
    const int fp = start + i * step;
    if (source < 2 || fp < 0) return {0, std::min(1, source - 1), 0};
    const int index = fp >> 16;
    if (index > source - 2) return {source - 2, source - 1, kOne};
    return {index, index + 1, (fp >> (16 - kPrecision)) & (kOne - 1)};
}

void BilinearScale::rows(int begin, int end) const {
    const int w = from_.width, shown = to_.width;
    // Per row: the two source rows blended (weights kept whole, as SDL's SSE path does), then
    // each output pixel's two neighbours side by side, so the last step runs straight along.
    std::vector<std::uint16_t> blended(std::size_t(w) * 4);
    std::vector<std::uint16_t> left(std::size_t(shown) * 4), right(std::size_t(shown) * 4);
    std::vector<std::uint16_t> weight(std::size_t(shown) * 4);
    for (int x = 0; x < shown; ++x)
        for (int c = 0; c < 4; ++c)
            weight[std::size_t(x) * 4 + c] = std::uint16_t(columns_[x].frac);
    const int r = swap_ ? 2 : 0, b = swap_ ? 0 : 2;
    for (int y = begin; y < end; ++y) {
        const Tap row = tap(startY_, stepY_, y, from_.height);
        const std::uint8_t* s0 = from_.pixels + std::ptrdiff_t(row.index) * from_.pitch;
        const std::uint8_t* s1 = from_.pixels + std::ptrdiff_t(row.next) * from_.pitch;
        const std::uint16_t f0 = std::uint16_t(row.frac), f1 = std::uint16_t(kOne - row.frac);
        for (int i = 0; i < w * 4; ++i)
            blended[std::size_t(i)] = std::uint16_t(f1 * s0[i] + f0 * s1[i]);
        for (int x = 0; x < shown; ++x) {
            std::memcpy(&left[std::size_t(x) * 4], &blended[std::size_t(columns_[x].index) * 4], 8);
            std::memcpy(&right[std::size_t(x) * 4], &blended[std::size_t(columns_[x].next) * 4], 8);
        }
        std::uint8_t* out = to_.pixels + std::ptrdiff_t(y) * to_.pitch;
        for (int i = 0; i < shown * 4; ++i) {
            const std::uint32_t g0 = weight[std::size_t(i)], g1 = kOne - g0;
            out[i] = std::uint8_t((g1 * left[std::size_t(i)] + g0 * right[std::size_t(i)]) >>
                                  (2 * kPrecision));
        }
        if (r != 0)
            for (int x = 0; x < shown; ++x) std::swap(out[x * 4], out[x * 4 + 2]);
        (void)b;
    }
}
