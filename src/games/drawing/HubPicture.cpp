/*
 * Shows the last drawing on the hub's slot and carries it from one run to the next. load() has a
 * worker read, check and decode the file into a future, and onEnable() hangs the result unless a
 * picture was saved in this run. keep() hangs the new picture first, then encodes and writes it on
 * another worker. load() has to come before keep(): without a file name the picture is shown but
 * not written.
 */
#include "games/drawing/HubPicture.h"

#include "games/drawing/GameControllerDrawing.h"
#include "platform/core/Log.h"
#include "platform/render/PngImage.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/AtomicFile.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr float PICTURE_PIXELS_PER_UNIT = 10.f;
// 410 x 320 pixels at 10 per unit give a sprite of 41 x 32 units, which this scale brings to about
// 1.60 x 1.25. Changing either constant alone changes the picture's size on the slot.
const Vec3 PICTURE_SCALE{0.03893623f, 0.03893623f, 0.1f};
/// Far above what a PNG of the picture can take, so a stray big file is not read whole.
constexpr std::uintmax_t MAX_FILE_BYTES = 4u << 20;

std::shared_ptr<Texture> unreadable(const fs::path& file, const std::string& why) {
    Log::warn("drawing: the kept picture {} cannot be read ({}); the hub shows none", file.string(),
              why);
    return nullptr;
}

// On a worker: the picture, or null with one log line.
std::shared_ptr<Texture> readPicture(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        Log::info("drawing: no kept picture at {}", file.string());
        return nullptr;
    }
    if (!fs::is_regular_file(status)) return unreadable(file, "not a regular file");
    const std::uintmax_t bytes = fs::file_size(file, ec);
    if (ec) return unreadable(file, ec.message());
    if (bytes > MAX_FILE_BYTES) return unreadable(file, std::to_string(bytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof()) return unreadable(file, "read failed");
    int width = 0, height = 0;
    if (!PngImage::readSize(png, width, height)) return unreadable(file, "not a PNG");
    // Checked before decoding, so a picture of another size is turned down without the cost of a
    // full decode.
    if (width != GameControllerDrawing::PICTURE_WIDTH ||
        height != GameControllerDrawing::PICTURE_HEIGHT)
        return unreadable(file, std::to_string(width) + "x" + std::to_string(height));
    PngImage image = PngImage::decode(png);
    if (!image.ok()) return unreadable(file, image.error);
    auto picture = Texture::unloaded(image.width, image.height);
    picture->fill(image.width, image.height, std::move(image.rgba), !image.hasAlpha);
    return picture;
}
}  // namespace

void HubPicture::load(fs::path file) {
    file_ = std::move(file);
    reading_ = reader_.result([file = file_] { return readPicture(file); });
}

void HubPicture::onEnable() {
    if (!reading_.valid() || replaced_) return;
    // Read long before the hub first shows; waiting here keeps every run showing it alike.
    reader_.joinAll();
    // get() empties the future, so later shows stop at the valid() test above. A null result
    // leaves the slot as it is.
    if (std::shared_ptr<Texture> kept = reading_.get()) hang(std::move(kept));
}

void HubPicture::keep(std::shared_ptr<Texture> picture) {
    if (!picture) return;
    replaced_ = true;
    hang(picture);
    if (file_.empty()) return;
    const std::uint64_t number = ++writes_->latest;
    // Size and pixels are taken here, on the calling thread, so the worker does not touch the hung
    // texture.
    writers_.run([writes = writes_, number, file = file_, width = picture->width(),
                  height = picture->height(), pixels = picture->getPixels()] {
        const std::vector<std::uint8_t> png =
            Texture::fromPixels(width, height, pixels, Texture::Format::RGB24)->encodeToPNG();
        if (png.empty()) return;
        // Encoding stays outside the lock; only the check and the write are serialised. If save 1
        // gets the lock after save 2 was numbered, 1 differs from 2 and it gives up; if save 1 is
        // already writing, save 2 waits and then replaces its file.
        std::lock_guard lock(writes->mutex);
        if (number != writes->latest) return;  // a later save writes its own
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (!AtomicFile::write(
                file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
            Log::warn("drawing: the picture is shown but not kept for the next start");
    });
}

void HubPicture::hang(std::shared_ptr<Texture> picture) {
    auto* slot = getComponent<SpriteRenderer>();
    if (!slot) {
        Log::error("HubPicture: no SpriteRenderer on '{}'", object().name());
        return;
    }
    slot->setSprite(Sprite::create(std::move(picture), Vec2(0.5f), PICTURE_PIXELS_PER_UNIT));
    transform().setLocalScale(PICTURE_SCALE);
}
