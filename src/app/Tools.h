#pragma once
// Stateless helpers shared by the whole game.
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Texture;

namespace Helpers {

class Tools {
public:
    Tools() = delete;

    /// Logs the error and asks the application to quit.
    static void PrintException(const std::string& error);
    /// "RRGGBB" or "RRGGBBAA", alone, after one "#" or one lower-case "0x". Throws
    /// std::invalid_argument for fewer than six digits left or non-hexadecimal characters.
    static Color hexToColor(std::string hex);
    /// Degrees between +x and the direction vec1 -> vec2; negative when vec2 is lower.
    static float AngleBetweenVector2(Vec2 vec1, Vec2 vec2);
    /// The first character (UTF-8 code point) in upper case, the rest unchanged.
    static std::string FirstLetterToUpper(const std::string& str);
    /// init, init±1, ... up to but not including end.
    static std::vector<int> GenerateConsecutiveNumbers(int init, int end);
    /// Fisher-Yates over the engine's random source, in place.
    static void ShuffleNumbers(std::vector<int>& numbers);
    /// NFD, drop non-spacing marks, NFC: "ó" -> "o"; "ø" stays.
    static std::string RemoveDiacritics(const std::string& text);
    static void PrintIntArray(const std::vector<int>& n);
    /// Whether the device has an app with that package id installed.
    static bool checkPackageAppIsPresent(std::string_view package);
    /// The connectivity probe: a GET of the settings' probe address on an HTTP worker, awaited
    /// from a sequence (`co_await internetNetworkAvailable(up)`); frames go on while it waits.
    /// Sets `available` (which must outlive the wait) when it ends: true for a final status of
    /// 200 to 298 whose body's first read, as 80 characters, holds the settings' marker. Every
    /// failure is false and a log line.
    static WaitUntil internetNetworkAvailable(bool& available);
    /// Whether segment p1-p2 crosses p3-p4 (touching ends count); writes the crossing point.
    static bool lineIntersection(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4, Vec2& intersection);
    /// A new texture of that size in the source's format, sampled bilinearly at (c / width,
    /// r / height) for column c and row r: no half-pixel offset, so the first column and the bottom
    /// row sample the source's edge. Null (and a log line) for a size below 1.
    static std::shared_ptr<Texture> ScaleTexture(const Texture& source, int targetWidth,
                                                 int targetHeight);
};

}  // namespace Helpers
