/*
 * Checks that an id stays live only while both its index and its generation match the slot.
 * Release gives a slot back in one step, while retire and free split this in two, so an index can
 * be dead but not yet reusable.
 */
#include "platform/base/SlotPool.h"

#include <gtest/gtest.h>

TEST(SlotPool, IdsGoStaleWhenTheirSlotIsRetiredAndReuseMovesTheGenerationOn) {
    SlotPool pool;
    EXPECT_FALSE(pool.live(SlotId{}));  // the zeroed id is null
    const SlotId a = pool.acquire();
    EXPECT_NE(a.index, 0u);
    EXPECT_TRUE(pool.live(a));
    EXPECT_TRUE(pool.release(a));
    EXPECT_FALSE(pool.live(a));
    EXPECT_FALSE(pool.release(a));  // a second release of the same id does nothing
    const SlotId b = pool.acquire();
    EXPECT_EQ(b.index, a.index);
    // With the index shared, the generation is all that tells b from a.
    EXPECT_NE(b.generation, a.generation);
    EXPECT_FALSE(pool.live(a));
    EXPECT_TRUE(pool.live(b));
    EXPECT_EQ(pool.liveCount(), 1u);
}

TEST(SlotPool, ARetiredIndexIsNotHandedOutUntilFreed) {
    SlotPool pool;
    const SlotId a = pool.acquire();
    ASSERT_TRUE(pool.retire(a.index, a.generation));
    EXPECT_FALSE(pool.live(a));
    EXPECT_EQ(pool.liveCount(), 0u);
    const SlotId b = pool.acquire();
    EXPECT_NE(b.index, a.index);
    pool.free(a.index);
    EXPECT_EQ(pool.acquire().index, a.index);
}
