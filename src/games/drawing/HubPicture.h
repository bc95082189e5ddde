#pragma once
// The picture on the hub's slot: the last one saved in the drawing game, kept across runs. Saving
// hangs it at once and writes it into the data folder as a PNG on a worker thread (the file is
// replaced atomically, and of two saves close together the later one stays); the next run reads
// and decodes it on a worker (in a browser page, in a task of its own between frames) and hangs
// it when the hub first shows. A missing file is no picture,
// and so is one that cannot be read, with one log line either way.
//
// Scene set-up: on the hub's picture slot, beside its SpriteRenderer, which it fills; the hub
// places the slot.
#include "platform/core/Component.h"
#include "platform/remote/BackgroundThreads.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>

class Texture;

class HubPicture : public Component {
public:
    /// The kept picture, in the data folder.
    static constexpr const char* FILE_NAME = "drawing.png";

    /// Starts reading the picture kept in `file`; it is hung when the slot next shows.
    void load(std::filesystem::path file);
    /// Hangs `picture` and keeps it in the file load() was given.
    void keep(std::shared_ptr<Texture> picture);

    void onEnable() override;

private:
    void hang(std::shared_ptr<Texture> picture);

    std::filesystem::path file_;
    BackgroundThreads reader_;
    std::future<std::shared_ptr<Texture>> reading_;
    /// A picture saved in this run replaces whatever the file held.
    bool replaced_ = false;
    /// Shared with the writers: the number of the latest save, and one write at a time.
    struct Writes {
        std::mutex mutex;
        std::atomic<std::uint64_t> latest{0};
    };
    std::shared_ptr<Writes> writes_ = std::make_shared<Writes>();
    BackgroundThreads writers_;  // last: joined before the rest goes
};
