#pragma once
// A TrueType font at one pixel size (SDL2_ttf), rasterising UTF-8 text to white textures that
// renderers tint. Fonts of the same file and size are shared while held. Main thread only.
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;
class Texture;

class Font {
public:
    enum class Align { Left, Center, Right };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font of text that names none: the game's shipped font once setDefaultPath ran, else
    /// DejaVu Sans from fonts-dejavu-core.
    static const std::string& defaultPath();
    static void setDefaultPath(std::string path);
    /// nullptr (and a log line) when the file cannot be opened.
    static std::shared_ptr<Font> load(const std::string& path, int pixelSize);
    static std::shared_ptr<Font> defaultFont(int pixelSize) {
        return load(defaultPath(), pixelSize);
    }

    int pixelSize() const { return size_; }
    /// Distance between baselines of two lines, in pixels.
    int lineHeight() const;
    /// Size in pixels of the text as renderText would draw it.
    Vec2i measure(std::string_view utf8, int wrapWidth = 0) const;
    /// White text on transparent pixels; lines break at '\n' and, when wrapWidth > 0, at spaces
    /// to fit that many pixels. Empty text gives null.
    std::shared_ptr<Texture> renderText(std::string_view utf8, Align align = Align::Left,
                                        int wrapWidth = 0) const;

private:
    Font(TTF_Font* font, int size) : font_(font), size_(size) {}
    TTF_Font* font_;
    int size_;
};
