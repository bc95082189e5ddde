/*
 * Checks the pixels that DesktopAdSdk's ads leave on a 320x240 screen whose y axis grows upwards.
 * The fixture adds a RenderSystem and an ad SDK without load delay to the engine. Each test
 * creates ads, steps until they are loaded, then calls frame() and samples the captured texture at
 * points worked out from the expected layout.
 */
#include "platform/ads/AdRequest.h"
#include "platform/ads/DesktopAdSdk.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/MediationTestSuite.h"
#include "platform/render/Color32.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "support/EngineTest.h"

namespace {

constexpr Vec2i kScreen{320, 240};
constexpr Color32 kHouse{0x9B, 0x30, 0xFF};
constexpr Color32 kBlack{0, 0, 0};

class DesktopAdDrawingTest : public EngineTest {
protected:
    void onEngineCreated(Engine& e) override {
        e.setScreenSize(kScreen);
        render_ = &e.addSystem(std::make_unique<RenderSystem>());
        // Pixels are read only through requestCapture, so the tests do not depend on ordinary
        // frames being drawn.
        render_->setDrawEveryFrame(false);
        DesktopAdsConfig config;
        config.loadDelay = 0;
        sdk_ = &e.addSystem(std::make_unique<DesktopAdSdk>(config, e.mainThread()));
    }
    // The capture is requested before the step because the frame that runs in between has to fill
    // it. The texture may be null, so callers assert it before reading pixels.
    std::shared_ptr<Texture> frame() {
        auto shot = render_->requestCapture(Rect(0, 0, float(kScreen.x), float(kScreen.y)));
        step();
        return shot->texture;
    }
    // The right and top edges are exclusive. A pixel counts only if all three channels exceed 200,
    // so white text counts while kHouse does not: its red is 155 and its green 48.
    static int brightPixels(const Texture& t, const Rect& r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                if (const Color32 c = t.getPixel(x, y); c.r > 200 && c.g > 200 && c.b > 200) ++n;
        return n;
    }

    RenderSystem* render_ = nullptr;
    DesktopAdSdk* sdk_ = nullptr;
};

TEST_F(DesktopAdDrawingTest, BannerDrawsAtTheTopRightWithItsSize) {
    auto banner = sdk_->createBanner("unit/banner", {100, 25}, BannerView::Position::TopRight);
    banner->loadAd(AdRequest::Builder().build());
    step(2);
    auto shot = frame();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getPixel(221, 216), kHouse);  // bottom-left corner of 220,215 100x25
    EXPECT_EQ(shot->getPixel(319, 239), kHouse);
    // Two pixels left of the banner's left edge at 220; the next check is two below its bottom
    // edge at 215.
    EXPECT_EQ(shot->getPixel(218, 230), kBlack);
    EXPECT_EQ(shot->getPixel(300, 213), kBlack);
    EXPECT_GT(brightPixels(*shot, Rect(220, 215, 100, 25)), 0);  // its label

    banner->hide();
    shot = frame();
    EXPECT_EQ(shot->getPixel(221, 216), kBlack);
}

TEST_F(DesktopAdDrawingTest, InterstitialCoversTheScreenWithACloseCross) {
    auto banner = sdk_->createBanner("unit/banner", {100, 25}, BannerView::Position::TopRight);
    auto ad = sdk_->createInterstitial("unit/interstitial");
    banner->loadAd(AdRequest::Builder().build());
    ad->loadAd(AdRequest::Builder().build());
    step(2);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    auto shot = frame();
    ASSERT_TRUE(shot);
    // The card is 224x144 and starts at (48, 48), so (60, 60) lies just inside its corner.
    EXPECT_EQ(shot->getPixel(60, 60), kHouse);  // the card, 70% x 60% in the middle
    const Color32 backdrop = shot->getPixel(10, 10);
    EXPECT_LT(backdrop.r, 40);
    EXPECT_LT(backdrop.b, 60);
    // This point lies inside the banner's 220..320 by 215..240, so it would be kHouse if the
    // banner were drawn on top.
    EXPECT_NE(shot->getPixel(225, 228), kHouse);  // the banner is under the backdrop
    // The close control's centre is on the cross, its corner is not.
    const auto close = DesktopAdLayout::closeControl(kScreen, 1.f);
    const int x = int(close.x + close.width / 2), y = int(close.y + close.height / 2);
    EXPECT_EQ(shot->getPixel(x, y), (Color32{255, 255, 255}));
    EXPECT_NE(shot->getPixel(x, int(close.y) + 2), (Color32{255, 255, 255}));
}

TEST_F(DesktopAdDrawingTest, TestSuiteDrawsItsListOverEverything) {
    auto ad = sdk_->createInterstitial("unit/interstitial");
    ad->loadAd(AdRequest::Builder().build());
    step(2);
    sdk_->mediationTestSuite().show();
    step();
    auto shot = frame();
    ASSERT_TRUE(shot);
    // Rows: the title near the top, the unit's line under it, the closing hint at the bottom.
    EXPECT_GT(brightPixels(*shot, Rect(0, 212, 320, 20)), 0);
    EXPECT_GT(brightPixels(*shot, Rect(0, 178, 320, 18)), 0);
    // The band between the unit's line and the hint must hold no text, which also shows that the
    // suite lists one unit only.
    EXPECT_EQ(brightPixels(*shot, Rect(0, 40, 320, 120)), 0);
    EXPECT_GT(brightPixels(*shot, Rect(0, 10, 320, 18)), 0);
}

}  // namespace
