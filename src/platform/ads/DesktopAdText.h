#pragma once
// The desktop ads' text labels as textures (render's Font, DejaVu Sans), cached by text and size
// so a frame re-rasterises nothing. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <utility>

class Font;
class Texture;

class DesktopAdText {
public:
    DesktopAdText();
    ~DesktopAdText();
    DesktopAdText(const DesktopAdText&) = delete;
    DesktopAdText& operator=(const DesktopAdText&) = delete;

    /// White text on transparent, in a font `pixelSize` high; nullptr when the text is empty or
    /// there is no font (the ads then draw without labels).
    std::shared_ptr<Texture> label(const std::string& text, int pixelSize);

private:
    std::map<int, std::shared_ptr<Font>> fonts_;
    std::map<std::pair<int, std::string>, std::shared_ptr<Texture>> cache_;
};
