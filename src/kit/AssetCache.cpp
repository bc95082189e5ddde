#include "kit/AssetCache.h"

#include "platform/core/Log.h"
#include "platform/render/PngImage.h"
#include "platform/render/Texture.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

namespace kit {

namespace {

std::optional<std::string> resolve(const std::string& path) {
    auto file = Platform::current().resources().resolve(path, Resources::Kind::Image);
    if (!file) return std::nullopt;
    return file->string();
}

bool readSize(const std::string& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    std::uint8_t head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return in && PngImage::readSize(head, width, height);
}

// Art without a single see-through pixel is drawn without blending.
bool allOpaque(const PngImage& image) {
    if (!image.hasAlpha) return true;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}

}  // namespace

// Files decoded on worker threads; the main thread reads a slot only after `done` is ready.
struct AssetCache::Batch {
    std::vector<std::string> files;
    std::vector<PngImage> images;
    std::vector<char> opaque;
    std::future<void> done;  // last, so that destroying a batch waits for its workers first

    void run() {
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i; (i = next++) < files.size();) {
                std::ifstream in(files[i], std::ios::binary);
                const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
                images[i] = PngImage::decode(bytes);
                opaque[i] = images[i].ok() && allOpaque(images[i]);
            }
        };
        const std::size_t threads =
            std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
        std::vector<std::jthread> workers;
        for (std::size_t t = 1; t < std::min(threads, files.size()); ++t)
            workers.emplace_back(work);
        work();
    }
};

AssetCache& AssetCache::get() {
    static AssetCache cache;
    return cache;
}

int AssetCache::pickDensity(int windowWidth, float unitsAcross) {
    const float wanted = float(windowWidth) / unitsAcross;
    for (int d : kDensities)
        if (float(d) >= wanted) return d;
    return kDensities.back();
}

AssetCache::Recording::~Recording() { cache_.recording_ = -1; }

AssetCache::Recording AssetCache::record(int screen) {
    manifests_[screen].clear();
    recording_ = screen;
    return Recording(*this);
}

std::optional<AssetCache::Entry> AssetCache::make(const std::string& path) const {
    const auto plainFile = resolve(path);
    std::optional<std::string> file = plainFile;
    int density = kPlainDensity;
    if (!plain_ && density_ != kPlainDensity && path.starts_with("art/")) {
        if (auto dense = resolve("art-" + std::to_string(density_) + path.substr(3))) {
            file = dense;
            density = density_;
        }
    }
    if (!file) return std::nullopt;
    Entry e;
    e.file = *file;
    int width = 0, height = 0;
    if (!readSize(e.file, width, height)) {
        Log::error("cannot read the size of image '{}'", e.file);
        return std::nullopt;
    }
    e.pixelsPerUnit = float(density);
    // The world size follows the plain art whatever the density, so layouts do not shift.
    if (int plainWidth = 0, plainHeight = 0;
        density != kPlainDensity && readSize(*plainFile, plainWidth, plainHeight))
        e.pixelsPerUnit = float(kPlainDensity) * float(width) / float(plainWidth);
    e.texture = Texture::unloaded(width, height);
    e.texture->setStatic(!plain_);
    return e;
}

std::optional<AssetCache::Art> AssetCache::art(const std::string& path) {
    if (missing_.contains(path)) return std::nullopt;
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        auto made = make(path);
        if (!made) {
            Log::error("missing sprite '{}'", path);
            missing_.insert(path);
            return std::nullopt;
        }
        it = entries_.emplace(path, std::move(*made)).first;
    }
    Entry& e = it->second;
    if (recording_ >= 0 && !plain_) {
        auto& m = manifests_[recording_];
        if (std::find(m.begin(), m.end(), path) == m.end()) m.push_back(path);
    } else {
        e.pinned = true;
        if (!e.texture->isLoaded()) {
            if (!e.pending) decode({&e});
            take(e);
        }
    }
    return Art{e.texture, e.pixelsPerUnit};
}

std::vector<std::string> AssetCache::manifest(int screen) const {
    auto it = manifests_.find(screen);
    return it == manifests_.end() ? std::vector<std::string>{} : it->second;
}

void AssetCache::decode(const std::vector<Entry*>& entries) {
    auto batch = std::make_shared<Batch>();
    for (Entry* e : entries) {
        e->pending = batch;
        e->slot = batch->files.size();
        batch->files.push_back(e->file);
    }
    batch->images.resize(batch->files.size());
    batch->opaque.resize(batch->files.size());
    batch->done = std::async(std::launch::async, [b = batch.get()] { b->run(); });
}

void AssetCache::take(Entry& e) {
    if (!e.pending) return;
    std::shared_ptr<Batch> batch = std::move(e.pending);
    batch->done.wait();
    PngImage& image = batch->images[e.slot];
    if (!image.ok()) {
        Log::error("cannot decode image '{}': {}", e.file, image.error);
        return;
    }
    e.texture->fill(image.width, image.height, std::move(image.rgba),
                    batch->opaque[e.slot] && !plain_);
}

void AssetCache::prefetch(int screen) {
    std::vector<Entry*> wanted;
    for (const std::string& path : manifest(screen)) {
        Entry& e = entries_.at(path);
        if (!e.texture->isLoaded() && !e.pending) wanted.push_back(&e);
    }
    if (!wanted.empty()) decode(wanted);
}

void AssetCache::acquire(int screen) {
    prefetch(screen);
    for (const std::string& path : manifest(screen)) {
        Entry& e = entries_.at(path);
        ++e.holds;
        take(e);
    }
}

void AssetCache::release(int screen) {
    for (const std::string& path : manifest(screen)) {
        Entry& e = entries_.at(path);
        if (e.holds > 0 && --e.holds == 0) e.releasedAt = ++clock_;
    }
    trim();
}

void AssetCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

namespace {
std::size_t bytesOf(const Texture& t) { return std::size_t(t.width()) * t.height() * 4; }
}  // namespace

void AssetCache::trim() {
    std::vector<Entry*> idle;
    std::size_t bytes = 0;
    for (auto& [path, e] : entries_) {
        if (e.holds > 0 || e.pinned || (!e.texture->isLoaded() && !e.pending)) continue;
        idle.push_back(&e);
        bytes += bytesOf(*e.texture);
    }
    std::sort(idle.begin(), idle.end(),
              [](const Entry* a, const Entry* b) { return a->releasedAt < b->releasedAt; });
    bool unloaded = false;
    for (Entry* e : idle) {
        if (bytes <= budget_) break;
        bytes -= bytesOf(*e->texture);
        e->pending.reset();
        e->texture->unload();
        unloaded = true;
    }
    // The decoders' threads leave freed memory in malloc's arenas; give it back to the system.
    if (unloaded) malloc_trim(0);
}

bool AssetCache::isLoaded(const std::string& path) const {
    auto it = entries_.find(path);
    return it != entries_.end() && it->second.texture->isLoaded();
}

std::size_t AssetCache::loadedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, e] : entries_)
        if (e.texture->isLoaded()) bytes += bytesOf(*e.texture);
    return bytes;
}

void AssetCache::reset() {
    entries_.clear();
    manifests_.clear();
    missing_.clear();
    recording_ = -1;
    clock_ = 0;
}

}  // namespace kit
