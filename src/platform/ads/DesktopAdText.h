#pragma once
// The desktop ads' text labels as textures, rasterised with SDL2_ttf (DejaVu Sans from
// fonts-dejavu-core) and cached by text and size. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <utility>

class Texture;

class DesktopAdText {
public:
    DesktopAdText();
    ~DesktopAdText();
    DesktopAdText(const DesktopAdText&) = delete;
    DesktopAdText& operator=(const DesktopAdText&) = delete;

    /// White text on transparent, `pixelSize` high; nullptr when there is no font (logged once)
    /// or the text is empty.
    std::shared_ptr<Texture> label(const std::string& text, int pixelSize);

private:
    struct Font;
    Font* font(int pixelSize);

    bool ttfStarted_ = false;
    bool fontMissing_ = false;
    std::map<int, std::unique_ptr<Font>> fonts_;
    std::map<std::pair<int, std::string>, std::shared_ptr<Texture>> cache_;
};
