// Colours from hex text: a colour with channels in 0..1, or std::invalid_argument.
#include "app/Tools.h"
#include "fuzz/FuzzInput.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Color c = Helpers::Tools::hexToColor(std::string(fuzzText(data, size)));
        for (float channel : {c.r, c.g, c.b, c.a}) {
            if (!(channel >= 0.f && channel <= 1.f)) std::abort();
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
