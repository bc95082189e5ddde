// Scaling as GPU copies and decoded art use it: the same pixels as SDL's own linear stretch,
// whether made in one pass or in bands on several threads, in either byte order.
#include "platform/render/BilinearScale.h"
#include "platform/render/ParallelRows.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Math.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace {

// Fills a tightly packed four-byte-per-pixel image from an xorshift generator. The fixed seed
// gives the same bytes on each run, and it must not be zero, since xorshift would then yield zeros
// for ever.
std::vector<std::uint8_t> noise(int w, int h) {
    std::vector<std::uint8_t> p(std::size_t(w) * h * 4);
    std::uint32_t x = 2463534242u;
    for (auto& b : p) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = std::uint8_t(x);
    }
    return p;
}

// Makes the reference image. Both surfaces only borrow the vectors' memory, so freeing them leaves
// the pixels in place and the result can be returned. SDL takes a non-const pixel pointer, hence
// the non-const source.
std::vector<std::uint8_t> sdlStretch(std::vector<std::uint8_t>& from, Vec2i in, Vec2i out) {
    std::vector<std::uint8_t> to(std::size_t(out.x) * out.y * 4);
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(from.data(), in.x, in.y, 32, in.x * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(to.data(), out.x, out.y, 32, out.x * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(SDL_SoftStretchLinear(a, nullptr, b, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return to;
}

}  // namespace

TEST(BilinearScale, MatchesSdlsStretchInOnePassAndInBandsOnSeveralThreads) {
    // The sizes cover growing, shrinking on one axis while growing on the other, a very small
    // source, and equal sizes, where the image must come through unchanged.
    const struct {
        Vec2i in, out;
    } cases[] = {
        {{580, 580}, {739, 739}},  // a tile seen zoomed in
        {{508, 363}, {2585, 1847}}, {{40, 20}, {60, 30}},
        {{97, 31}, {53, 77}},  // smaller one way, larger the other
        {{2, 2}, {9, 5}},           {{33, 17}, {33, 17}},
    };
    for (const auto& c : cases) {
        auto from = noise(c.in.x, c.in.y);
        const auto want = sdlStretch(from, c.in, c.out);
        std::vector<std::uint8_t> whole(want.size()), banded(want.size());
        const BilinearScale one({from.data(), c.in.x, c.in.y, c.in.x * 4},
                                {whole.data(), c.out.x, c.out.y, c.out.x * 4}, false);
        one.rows(0, c.out.y);
        EXPECT_EQ(whole, want) << c.in.x << "x" << c.in.y << " to " << c.out.x << "x" << c.out.y;
        const BilinearScale shared({from.data(), c.in.x, c.in.y, c.in.x * 4},
                                   {banded.data(), c.out.x, c.out.y, c.out.x * 4}, false);
        // One scaler is shared by all bands, so rows() must be usable from several threads at once
        // and each output row must come out the same whichever band it falls in.
        ParallelRows::run(c.out.y, [&](int begin, int end) { shared.rows(begin, end); });
        EXPECT_EQ(banded, want) << c.in.x << "x" << c.in.y << " in bands";
    }
}

TEST(BilinearScale, SwapsRedAndBlueOnTheWayWhenAsked) {
    auto from = noise(13, 9);
    const auto want = sdlStretch(from, {13, 9}, {20, 14});
    std::vector<std::uint8_t> got(want.size());
    // The reference is made without a swap, so byte 0 of each pixel must equal byte 2 of the
    // reference and the other way round, while green and alpha stay put.
    BilinearScale({from.data(), 13, 9, 13 * 4}, {got.data(), 20, 14, 20 * 4}, true).rows(0, 14);
    for (std::size_t i = 0; i < got.size(); i += 4) {
        ASSERT_EQ(got[i], want[i + 2]) << i;
        ASSERT_EQ(got[i + 1], want[i + 1]) << i;
        ASSERT_EQ(got[i + 2], want[i]) << i;
        ASSERT_EQ(got[i + 3], want[i + 3]) << i;
    }
}

TEST(ParallelRows, RunsEveryRowOnceWhateverTheCount) {
    for (int rows : {0, 1, 16, 17, 1000}) {
        // Each row counts its visits, so a skipped row shows as 0 and an overlap of bands as 2.
        // The counters are atomic because bands may run at the same time. Bands are half-open, and
        // with 0 rows there is nothing to count.
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(rows));
        ParallelRows::run(rows, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) ++seen[std::size_t(y)];
        });
        for (int y = 0; y < rows; ++y) ASSERT_EQ(seen[std::size_t(y)], 1) << rows << " rows, " << y;
    }
}
