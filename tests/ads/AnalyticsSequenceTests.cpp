/*
 * Checks that a sequence reports its steps in order and remembers its position between objects.
 * Each test builds sequences by name and reads back the events the fake analytics recorded.
 */
#include "support/GameTest.h"

#include "ads/AnalyticsSequence.h"
#include "platform/analytics/FakeAnalytics.h"

namespace {
class AnalyticsSequenceTest : public GameTest {
protected:
    // Also checks the event name of everything recorded, so a stray event fails the test that
    // reads the list.
    std::vector<std::string> reported() {
        std::vector<std::string> out;
        for (const auto& e :
             static_cast<FakeAnalytics&>(Platform::current().analytics()).events()) {
            EXPECT_EQ(e.name, "funnel");
            out.push_back(e.parameters.at("funnel_step"));
        }
        return out;
    }
    AnalyticsSequence make(std::vector<std::string> steps) {
        AnalyticsSequence s("funnel", "funnel_step");
        s.setEvents(std::move(steps));
        return s;
    }
};
}  // namespace

TEST_F(AnalyticsSequenceTest, StepsAreReportedOnceInOrderAcrossRestarts) {
    AnalyticsSequence s = make({"a", "b", "c"});
    EXPECT_EQ(s.state, -1);
    // The state is -1, so only the step at position 0 may come next; "b" is dropped.
    s.saveNextEvent("b");
    EXPECT_TRUE(reported().empty());
    s.saveNextEvent("a");
    s.saveNextEvent("a");
    s.saveNextEvent("b");
    EXPECT_EQ(reported(), (std::vector<std::string>{"a", "b"}));
    // A second object stands in for a restart: it resumes at state 1, so "b" is ignored and "c" is
    // reported.
    AnalyticsSequence restarted = make({"a", "b", "c"});
    EXPECT_EQ(restarted.state, 1);
    restarted.saveNextEvent("b");
    restarted.saveNextEvent("c");
    restarted.saveNextEvent(3);  // beyond the list
    EXPECT_EQ(reported(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(AnalyticsSequenceTest, ARepeatedNameReportsEachPosition) {
    AnalyticsSequence s = make({"a", "a"});
    // One call moves the state from -1 to 1, through both positions.
    s.saveNextEvent("a");
    EXPECT_EQ(reported(), (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(s.state, 1);
}
