// The touch replay parser: any text either parses into ordered events or names a line.
#include "fuzz/FuzzInput.h"
#include "platform/backend/ReplayScript.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto script = ReplayScript::parse(fuzzText(data, size), error);
    if (!script) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    double last = 0;
    for (const ReplayScript::Event& e : script->events()) {
        if (!std::isfinite(e.time) || e.time < last || e.finger < 0) std::abort();
        if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) std::abort();
        last = e.time;
    }
    return 0;
}
