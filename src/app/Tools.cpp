/*
 * Helpers for colours, text, numbers, geometry, textures and the device. The connectivity check
 * joins three functions: startProbe sends the request, internetNetworkAvailable polls for the
 * reply without blocking, and answered judges it. Bad input is handled by kind: the colour parser
 * throws, the UTF-8 helpers log and return the text unchanged, and the texture scaler logs and
 * returns null.
 */
#include "app/Tools.h"

#include "platform/android/AndroidActivity.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidPackageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SafeText.h"
#include "platform/render/Texture.h"
#include "platform/services/Download.h"
#include "platform/services/Http.h"
#include "platform/services/Platform.h"

#include <utf8proc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace Helpers {

void Tools::PrintException(const std::string& error) {
    Log::error("{}", error);
    Engine::current().requestQuit();
}

namespace {
int parseByte(const std::string& s, std::size_t at) {
    // Two hex digits; white space around them is allowed, nothing else.
    std::string part = s.substr(at, 2);
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(part, &used, 16);
    } catch (const std::exception&) {
        throw std::invalid_argument("hexToColor: '" + s + "' is not a hexadecimal colour");
    }
    // stoi stops quietly at the first character it cannot use: "1G" yields 1 with `used` at 1, and
    // the leftover G is refused here.
    for (std::size_t k = used; k < part.size(); ++k) {
        if (!std::isspace(static_cast<unsigned char>(part[k]))) {
            throw std::invalid_argument("hexToColor: '" + s + "' is not a hexadecimal colour");
        }
    }
    // A sign is valid for stoi, so "+F" would pass as 15 without this test.
    if (part.find_first_of("+-") != std::string::npos || value < 0 || value > 255) {
        throw std::invalid_argument("hexToColor: '" + s + "' is not a hexadecimal colour");
    }
    return value;
}
}  // namespace

Color Tools::hexToColor(std::string hex) {
    // One prefix only: "0x0xFF0000" or "00xx112233" is not a colour.
    if (hex.starts_with("0x")) {
        hex.erase(0, 2);
    } else if (hex.starts_with('#')) {
        hex.erase(0, 1);
    }
    if (hex.size() < 6) throw std::invalid_argument("hexToColor: '" + hex + "' is too short");
    const int r = parseByte(hex, 0);
    const int g = parseByte(hex, 2);
    const int b = parseByte(hex, 4);
    // Alpha is read only when exactly eight characters remain: "#11223380" gives 17, 34, 51 and
    // 128, while "#112233" gets 255.
    const int a = hex.size() == 8 ? parseByte(hex, 6) : 255;
    return Color::rgba8(r, g, b, a);
}

// Signed angle in degrees between the positive x axis and the direction from vec1 to vec2. acos
// covers only 0 to 180, so the sign comes from y: seen from (0, 0), the point (0, 1) gives 90 and
// (0, -1) gives -90. Equal points give 0.
float Tools::AngleBetweenVector2(Vec2 vec1, Vec2 vec2) {
    const Vec2 d = vec2 - vec1;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len == 0) return 0;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(d.x / len, -1.f, 1.f);
    const float unsignedAngle = std::acos(cosine) * 180.f / 3.14159265358979f;
    return vec2.y < vec1.y ? -unsignedAngle : unsignedAngle;
}

std::string Tools::FirstLetterToUpper(const std::string& str) {
    // Characters are code points; the bytes after the first one are kept as they are, so text
    // that is not valid UTF-8 further on is not rewritten.
    if (str.empty()) return str;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(str.data());
    utf8proc_int32_t first = 0;
    const utf8proc_ssize_t used =
        utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(str.size()), &first);
    if (used < 0 || first < 0) {
        Log::warn("FirstLetterToUpper: the text does not start with a UTF-8 character");
        return str;
    }
    utf8proc_uint8_t upper[4];
    // The capital may take a different number of bytes from the original letter, so the result is
    // rebuilt rather than overwritten in place.
    const utf8proc_ssize_t length = utf8proc_encode_char(utf8proc_toupper(first), upper);
    return std::string(reinterpret_cast<const char*>(upper), static_cast<std::size_t>(length)) +
           str.substr(static_cast<std::size_t>(used));
}

// `end` itself is left out: 2 to 5 gives 2, 3, 4, and 5 to 2 counts down 5, 4, 3. Equal bounds
// give an empty list.
std::vector<int> Tools::GenerateConsecutiveNumbers(int init, int end) {
    std::vector<int> out;
    const int step = end < init ? -1 : 1;
    for (int v = init; v != end; v += step) out.push_back(v);
    return out;
}

void Tools::ShuffleNumbers(std::vector<int>& numbers) {
    const int n = static_cast<int>(numbers.size());
    for (int i = 0; i < n; ++i) {
        // Fisher-Yates: position i takes a random element from those not yet placed. The upper
        // bound has to be exclusive, since j = n would index past the end.
        const int j = Random::range(i, n);
        std::swap(numbers[i], numbers[j]);
    }
}

// Splits each accented letter into base and marks, drops the marks (category Mn) and composes the
// rest: é becomes e plus U+0301, then e. Composing also rejoins what was split without such marks,
// such as Hangul syllables.
std::string Tools::RemoveDiacritics(const std::string& text) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto length = static_cast<utf8proc_ssize_t>(text.size());
    constexpr auto kDecompose = utf8proc_option_t(UTF8PROC_DECOMPOSE | UTF8PROC_STABLE);
    // One pass to size the code points, one to write them.
    const utf8proc_ssize_t count = utf8proc_decompose(bytes, length, nullptr, 0, kDecompose);
    if (count < 0) {
        Log::warn("RemoveDiacritics: the text is not UTF-8 ({}); kept as it is",
                  utf8proc_errmsg(count));
        return text;
    }
    std::vector<utf8proc_int32_t> points(static_cast<std::size_t>(count));
    utf8proc_decompose(bytes, length, points.data(), count, kDecompose);
    std::erase_if(points,
                  [](utf8proc_int32_t c) { return utf8proc_category(c) == UTF8PROC_CATEGORY_MN; });
    // Re-encoded in place (a code point's four bytes hold its UTF-8 form), with room for the
    // terminating zero.
    const auto kept = static_cast<utf8proc_ssize_t>(points.size());
    points.push_back(0);
    const utf8proc_ssize_t composed = utf8proc_reencode(
        points.data(), kept, utf8proc_option_t(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
    if (composed < 0) {
        Log::error("RemoveDiacritics: composing failed ({})", utf8proc_errmsg(composed));
        return text;
    }
    return std::string(reinterpret_cast<const char*>(points.data()),
                       static_cast<std::size_t>(composed));
}

void Tools::PrintIntArray(const std::vector<int>& n) {
    for (int v : n) Log::info("{}", v);
}

bool Tools::checkPackageAppIsPresent(std::string_view package) {
    auto activity = Platform::current().android().currentActivity();
    for (const AndroidPackageInfo& info : activity->getPackageManager().getInstalledPackages(0)) {
        if (info.packageName == package) return true;
    }
    return false;
}

namespace {
constexpr std::size_t kProbeBuffer = 80;

struct Probe {
    std::string address;
    std::string marker;
    std::shared_ptr<Download> download;
};

// A failure to start becomes an empty Probe instead of an exception; the poll takes its null
// download as finished, with no network.
Probe startProbe() {
    try {
        const Settings& settings = Platform::current().settings();
        return {settings.probeAddress, settings.probeMarker,
                Platform::current().http().probe(settings.probeAddress, kProbeBuffer)};
    } catch (const std::exception& e) {
        Log::warn("connectivity probe failed: {}", e.what());
        return {};
    }
}

bool answered(const Probe& probe) {
    const Download& answer = *probe.download;
    const std::string address = safeText(probe.address);
    if (!answer.ok()) {
        Log::info("connectivity probe: no answer from {} ({})", address, answer.error());
        return false;
    }
    if (answer.status() < 200 || answer.status() > 298) {
        Log::info("connectivity probe: {} answered HTTP {}", address, answer.status());
        return false;
    }
    // The whole buffer counts, unfilled entries too (they hold '\0').
    std::string text = answer.text().substr(0, kProbeBuffer);
    text.resize(kProbeBuffer, '\0');
    if (text.find(probe.marker) != std::string::npos) return true;
    Log::info("connectivity probe: {} does not start with the marker", address);
    return false;
}
}  // namespace

// The returned wait writes to `available` later, so the caller's variable must outlive it. It
// stays false unless a good answer comes in.
WaitUntil Tools::internetNetworkAvailable(bool& available) {
    available = false;
    auto probe = std::make_shared<Probe>(startProbe());
    // Judged once, on the main thread, by the first poll that finds the answer in.
    return waitUntil([probe, &available] {
        if (!probe->download) return true;
        if (!probe->download->isDone()) return false;
        available = answered(*probe);
        probe->download.reset();
        return true;
    });
}

bool Tools::lineIntersection(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4, Vec2& intersection) {
    const Vec2 a = p2 - p1;
    const Vec2 b = p3 - p4;
    const Vec2 c = p1 - p3;
    // Early rejection when the ranges on one axis do not overlap. b is p3 - p4, so a positive bc
    // means p4 is the lower end.
    auto outside = [](float p1c, float p2c, float p3c, float p4c, float bc) {
        const float low = std::min(p1c, p2c);
        const float high = std::max(p1c, p2c);
        return bc > 0 ? (high < p4c || p3c < low) : (high < p3c || p4c < low);
    };
    if (outside(p1.x, p2.x, p3.x, p4.x, b.x)) return false;
    if (outside(p1.y, p2.y, p3.y, p4.y, b.y)) return false;
    const float f = a.y * b.x - a.x * b.y;
    const float d = b.y * c.x - b.x * c.y;
    // Compares d with f instead of dividing, which needs the limits swapped when f is negative.
    if (f > 0 ? (d < 0 || d > f) : (d > 0 || d < f)) return false;
    const float e = a.x * c.y - a.y * c.x;
    if (f > 0 ? (e < 0 || e > f) : (e > 0 || e < f)) return false;
    // Parallel segments have f = 0. Those on one line pass the tests above and must stop here,
    // before the division.
    if (f == 0) return false;
    intersection = {p1.x + a.x * d / f, p1.y + a.y * d / f};
    return true;
}

std::shared_ptr<Texture> Tools::ScaleTexture(const Texture& source, int targetWidth,
                                             int targetHeight) {
    if (targetWidth < 1 || targetHeight < 1) {
        Log::error("ScaleTexture: target size {}x{} is empty", targetWidth, targetHeight);
        return nullptr;
    }
    auto result = Texture::create(targetWidth, targetHeight, source.format());
    const std::size_t count = std::size_t(targetWidth) * std::size_t(targetHeight);
    std::vector<Color32> pixels(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Pixels run row by row: at width 4, i = 6 is column 2 of row 1, sampled at x = 2 / 4 =
        // 0.5. Sample positions start at 0 and stay below 1.
        const int c = int(i % std::size_t(targetWidth));
        const int r = int(i / std::size_t(targetWidth));
        pixels[i] = Color32(
            source.getPixelBilinear(float(c) / float(targetWidth), float(r) / float(targetHeight)));
    }
    result->setPixels(pixels);
    return result;
}

}  // namespace Helpers
