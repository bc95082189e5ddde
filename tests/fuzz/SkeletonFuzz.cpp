// Skeleton JSON: parses or throws SkeletonDataError naming the problem.
#include "fuzz/FuzzInput.h"
#include "platform/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto skeleton = SkeletonData::parse(fuzzText(data, size), "fuzz.json", "fuzz");
        // A slot holds its bone as an index, so a value below 0 or past the last bone would make a
        // reader leave the bone list.
        for (const SlotData& slot : skeleton->slots()) {
            if (slot.bone < 0 || static_cast<std::size_t>(slot.bone) >= skeleton->bones().size())
                std::abort();
        }
        // Parents must come before their children: bone 2 may name 0 or 1, while bone 0 passes
        // only with a negative parent.
        for (std::size_t i = 0; i < skeleton->bones().size(); ++i) {
            if (skeleton->bones()[i].parent >= static_cast<int>(i)) std::abort();
        }
    } catch (const SkeletonDataError&) {
    }
    return 0;
}
