/*
 * Checks which of two renderers is drawn on top, and how layer names turn into the indices that
 * decide it. The comparison goes from layer to order in layer, then z, then the order of enabling,
 * each step counting only when the earlier ones tie. No frame is drawn here.
 */
#include "RenderTest.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

using SortingTest = RenderTest;

TEST_F(SortingTest, CompareDrawOrderFollowsLayerThenOrderThenZThenEnableOrder) {
    render_->sortingLayers().set({"Background", "Default", "UI"});
    struct Case {
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        bool aAbove;
    } cases[] = {
        {"UI", -5, 5, "Default", 9, -5, true},  // layer beats everything
        {"Background", 9, 0, "Default", 0, 0, false},
        {"Nowhere", 0, 0, "Background", 0, 0, true},  // an unknown layer counts as Default
        {"Default", 2, 5, "Default", 1, -5, true},    // then order in layer
        {"Default", 0, -1, "Default", 0, 1, true},    // then the nearer z
        {"Default", 0, 0, "Default", 0, 0, false},    // then the one enabled later is on top
    };
    for (const Case& c : cases) {
        // No sprite is needed, since only the sort keys are compared. a is created before b, which
        // makes b the later one in the full tie of the last case.
        auto* a = addSprite(nullptr, {0, 0, c.zA}, c.orderA);
        a->setSortingLayerName(c.layerA);
        auto* b = addSprite(nullptr, {0, 0, c.zB}, c.orderB);
        b->setSortingLayerName(c.layerB);
        EXPECT_EQ(Renderer::isDrawnAbove(*a, *b), c.aAbove)
            << c.layerA << c.orderA << " vs " << c.layerB;
        // Swapping the arguments must flip the answer, even in the full tie; only a renderer
        // compared with itself gives 0.
        EXPECT_EQ(Renderer::isDrawnAbove(*b, *a), !c.aAbove);
        EXPECT_EQ(Renderer::compareDrawOrder(*a, *a), 0);
    }
}

TEST(SortingLayers, DefaultIsAlwaysPresent) {
    SortingLayers layers;
    EXPECT_EQ(layers.names(), std::vector<std::string>{"Default"});
    layers.set({"Back", "Front"});
    EXPECT_EQ(layers.indexOf("Front"), 1);
    // A list without Default gets it added at the end, here after Back (0) and Front (1). Unknown
    // names share its index.
    EXPECT_EQ(layers.indexOf("Default"), 2);
    EXPECT_EQ(layers.indexOf("Missing"), 2);
}

TEST(SortingLayers, AnUnknownNameIsLoggedOnceAsAnError) {
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    SortingLayers layers;
    layers.set({SortingLayers::Background, SortingLayers::UI});
    EXPECT_EQ(layers.indexOf(SortingLayers::UI), 1);
    EXPECT_TRUE(errors.empty());
    // Lookup is case-sensitive, so this misses three times and falls back to Default at index 2,
    // yet only one error may be logged.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(layers.indexOf("Ui"), 2);
    // The sink refers to the local errors vector, so it is removed before the ASSERT below, which
    // could leave the test early.
    Log::setSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Ui'"), std::string::npos) << errors[0];
}
