#pragma once
// UIFont: one TrueType face at one pixel size (SDL2_ttf), measuring and rasterising UTF-8 lines.
// Fonts are shared: get() hands out the same font for the same file and size while anyone holds
// it. Main thread only.
#include <memory>
#include <string>
#include <string_view>

struct _TTF_Font;
class Texture;

class UIFont {
  public:
    /// DejaVu Sans from the system's fonts-dejavu-core package.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// The font, or null (and a log line) when the file cannot be opened.
    static std::shared_ptr<UIFont> get(const std::string& path, int pixelSize);

    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    int pixelSize() const { return pixelSize_; }
    /// Distance between baselines of consecutive lines, in pixels.
    int lineSkip() const;
    /// Advance width of a line, in pixels.
    int width(std::string_view utf8) const;
    /// The line in white on transparent (tint it when drawing); null for an empty line.
    std::shared_ptr<Texture> rasterize(std::string_view utf8) const;

  private:
    UIFont(_TTF_Font* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {}

    _TTF_Font* font_;
    int pixelSize_;
};
