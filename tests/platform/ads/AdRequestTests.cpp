/*
 * Checks the values that describe an ad before it is loaded: the request's options and the size of
 * an adaptive banner. Both are plain values computed without an engine, so the tests run on
 * GoogleTest alone.
 */
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"

#include <gtest/gtest.h>

TEST(AdRequest, BuilderCarriesEveryOption) {
    const AdRequest r = AdRequest::Builder()
                            .addTestDevice(AdRequest::kTestDeviceSimulator)
                            .addKeyword("game")
                            .setGender(AdRequest::Gender::Unknown)
                            .tagForChildDirectedTreatment(true)
                            .addExtra("color_bg", "FFFFFF")
                            .addExtra("color_bg", "9B30FF")
                            .build();
    EXPECT_EQ(r.testDevices(), std::vector<std::string>{"SIMULATOR"});
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender(), AdRequest::Gender::Unknown);
    EXPECT_EQ(r.childDirectedTreatment(), true);
    // The key was added twice and the later value replaced the earlier one.
    EXPECT_EQ(r.extras(), (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

// A flag that was never set must stay distinct from an explicit false.
TEST(AdRequest, ChildDirectedFlagIsTriState) {
    EXPECT_EQ(AdRequest::Builder().build().childDirectedText(), "unspecified");
    EXPECT_EQ(AdRequest::Builder().tagForChildDirectedTreatment(false).build().childDirectedText(),
              "false");
    EXPECT_EQ(AdRequest::Builder().tagForChildDirectedTreatment(true).build().childDirectedText(),
              "true");
}

TEST(AdSize, AnchoredAdaptiveHeightFollowsWidthWithinBounds) {
    struct Case {
        int width, expectedWidth, expectedHeight;
    };
    // The heights fit width * 50 / 320, rounded and kept within 50 and 90: 400 gives 62.5, so 63;
    // 1200 gives 187.5, so 90; 100 gives 15.6, so 50. A negative width becomes 0.
    for (const Case& c :
         {Case{320, 320, 50}, Case{400, 400, 63}, Case{512, 512, 80}, Case{576, 576, 90},
          Case{1200, 1200, 90}, Case{100, 100, 50}, Case{-5, 0, 50}}) {
        const AdSize s = AdSize::currentOrientationAnchoredAdaptive(c.width);
        EXPECT_EQ(s.width, c.expectedWidth) << c.width;
        EXPECT_EQ(s.height, c.expectedHeight) << c.width;
    }
}
