/*
 * Checks that raising a SceneEvent runs the actions subscribed when the raise began, even if one
 * of them clears and refills the list.
 */
#include "platform/core/SceneEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SceneEventDelivery, AnActionThatRewiresTheEventSkipsAndRepeatsNoOne) {
    SceneEvent event;
    std::vector<std::string> ran;
    event.add([&] { ran.push_back("a"); });
    event.add([&] {
        ran.push_back("b");
        event.clear();  // unsubscribes everyone, c included, and wires d for the next raise
        event.add([&] { ran.push_back("d"); });
    });
    event.add([&] { ran.push_back("c"); });
    event.invoke();
    // c still runs although b removed it, and d waits.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    ran.clear();
    event.invoke();
    EXPECT_EQ(ran, std::vector<std::string>{"d"});
}
