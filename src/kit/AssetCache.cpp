#include "kit/AssetCache.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/BilinearScale.h"
#include "platform/render/PngImage.h"
#include "platform/render/Texture.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>

namespace kit {

namespace {

std::optional<std::string> resolve(const std::string& path, Resources::Kind kind) {
    auto file = Platform::current().resources().resolve(path, kind);
    if (!file) return std::nullopt;
    return file->string();
}

enum class Coverage { Empty, Partial, Opaque };

// Art without a single see-through pixel is drawn without blending; art without a visible one
// is not drawn at all.
Coverage coverage(const PngImage& image) {
    if (!image.hasAlpha) return Coverage::Opaque;
    bool opaque = true, empty = true;
    for (std::size_t i = 3; i < image.rgba.size() && (opaque || empty); i += 4) {
        opaque = opaque && image.rgba[i] == 255;
        empty = empty && image.rgba[i] == 0;
    }
    return empty ? Coverage::Empty : opaque ? Coverage::Opaque : Coverage::Partial;
}

// Drawn art leaves the decoding thread in the order GPU copies want (red and blue swapped), and
// art seen larger than its pixels at its texture's size: its first draw only uploads it.
void prepare(PngImage& image, Vec2i size) {
    if (size == Vec2i(image.width, image.height)) {
        std::uint8_t* p = image.rgba.data();
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) std::swap(p[i], p[i + 2]);
        return;
    }
    PixelBuffer scaled(std::size_t(size.x) * size.y * 4);
    BilinearScale({image.rgba.data(), image.width, image.height, image.width * 4},
                  {scaled.data(), size.x, size.y, size.x * 4}, true)
        .rows(0, size.y);
    image.rgba = std::move(scaled);
    image.width = size.x;
    image.height = size.y;
}

}  // namespace

// Decoding one file: `work` on a worker thread, then `finish` on the main thread to fill the
// asset. They share only what `work` produces, so an asset may go before its batch ends.
struct Job {
    // May run beside other jobs' work, so it must not touch the cache or the asset.
    std::function<void()> work;
    std::function<void()> finish;
};

// Jobs run on worker threads in order; the main thread waits for one job at a time, or does it
// itself when no worker has started it yet, so a frame waits only for what it shows. Of its
// workers only the first `allowed` take jobs, until it is widened. A batch no entry waits on any
// more is stopped: its workers start no new job and what they decoded goes, so the main thread
// never waits for work it no longer wants.
struct AssetCache::Batch {
    enum State : int { Queued, Running, Done, Dropped };
    static constexpr int kMostWorkers = 8;
    std::vector<Job> jobs;
    std::unique_ptr<std::atomic<int>[]> states;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    std::atomic<int> allowed{kMostWorkers};
    std::future<void> done;  // last, so that destroying a batch waits for its workers first

    explicit Batch(std::vector<Job> j)
        : jobs(std::move(j)), states(new std::atomic<int>[jobs.size()]) {
        for (std::size_t i = 0; i < jobs.size(); ++i) states[i] = Queued;
    }
    bool claim(std::size_t i) {
        int queued = Queued;
        return states[i].compare_exchange_strong(queued, Running);
    }
    void runJob(std::size_t i) {
        jobs[i].work();
        if (stopped) {
            jobs[i] = {};
            states[i] = Dropped;
        } else {
            states[i] = Done;
        }
        states[i].notify_all();
    }
#ifndef __EMSCRIPTEN__
    void run() {
        auto work = [this](int worker) {
            for (int a; worker >= (a = allowed.load()) && !stopped;) allowed.wait(a);
            for (std::size_t i; !stopped && (i = next++) < jobs.size();)
                if (claim(i)) runJob(i);
        };
        const int threads =
            std::min(std::clamp(int(std::thread::hardware_concurrency()), 1, kMostWorkers),
                     int(jobs.size()));
        std::vector<std::jthread> workers;
        for (int t = 1; t < threads; ++t) workers.emplace_back(work, t);
        work(0);
    }
#endif
    void widen() {
        allowed = kMostWorkers;
        allowed.notify_all();
    }
    void wait(std::size_t i) {
        if (claim(i)) return runJob(i);
        for (int s; (s = states[i].load()) != Done;) states[i].wait(s);
    }
    /// Main thread, once no entry refers to the batch.
    void stop() {
        stopped = true;
        widen();  // the waiting workers end
        for (std::size_t i = 0; i < jobs.size(); ++i)
            if (int s = Done; states[i].compare_exchange_strong(s, Dropped)) jobs[i] = {};
    }
#ifdef __EMSCRIPTEN__
    // A page has one thread: the jobs run in order in tasks of the page between its frames, as
    // many as fit in a slice of a frame's time (one at least), so the frames go on meanwhile.
    static constexpr double kSliceMs = 6.0;
    static void runSlice(void* handle) {
        auto* weak = static_cast<std::weak_ptr<Batch>*>(handle);
        const std::shared_ptr<Batch> batch = weak->lock();
        if (batch && !batch->stopped) {
            const double end = emscripten_get_now() + kSliceMs;
            for (std::size_t i; !batch->stopped && (i = batch->next++) < batch->jobs.size();) {
                if (batch->claim(i)) batch->runJob(i);
                if (emscripten_get_now() >= end) break;
            }
            if (!batch->stopped && batch->next < batch->jobs.size()) {
                emscripten_async_call(runSlice, handle, 0);
                return;
            }
        }
        delete weak;
    }
    static void start(const std::shared_ptr<Batch>& batch) {
        emscripten_async_call(runSlice, new std::weak_ptr<Batch>(batch), 0);
    }
    bool finished() const { return stopped || next >= jobs.size(); }
#else
    static void start(const std::shared_ptr<Batch>& batch) {
        batch->done = std::async(std::launch::async, [b = batch.get()] { b->run(); });
    }
    bool finished() const {
        return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
#endif
};

#ifdef __EMSCRIPTEN__
// A page's heap only grows: there is nothing to give back.
class AssetCache::Trimmer {
public:
    void request() {}
};
#else
// malloc_trim walks every heap and can take milliseconds: the memory goes back from a thread of
// its own, and a request made while it runs makes it go round once more.
class AssetCache::Trimmer {
public:
    ~Trimmer() {
        if (running_.valid()) running_.wait();
    }
    void request() {
        {
            std::lock_guard lock(mutex_);
            if (busy_) {
                again_ = true;
                return;
            }
            busy_ = true;
        }
        running_ = std::async(std::launch::async, [this] {
            for (;;) {
                malloc_trim(0);
                std::lock_guard lock(mutex_);
                if (!again_) {
                    busy_ = false;
                    return;
                }
                again_ = false;
            }
        });
    }

private:
    std::mutex mutex_;
    bool busy_ = false, again_ = false;
    std::future<void> running_;
};
#endif

// One cached file, art or sound: its handle exists from the start, its decoded data comes and
// goes.
class AssetCache::Item {
public:
    virtual ~Item() = default;
    virtual bool isLoaded() const = 0;
    virtual std::size_t bytes() const = 0;
    // Only describes the loading; the asset is not filled until the job's finish runs.
    virtual Job load() const = 0;
    /// False when the data cannot go yet.
    virtual bool unload() = 0;
};

class AssetCache::ArtItem final : public Item {
public:
    ArtItem(std::shared_ptr<Texture> texture, std::string file, float pixelsPerUnit, bool plain)
        : texture(std::move(texture)),
          pixelsPerUnit(pixelsPerUnit),
          file_(std::move(file)),
          plain_(plain) {}

    bool isLoaded() const override { return texture->isLoaded() || *empty_; }
    std::size_t bytes() const override {
        return *empty_ ? 0 : std::size_t(texture->width()) * texture->height() * 4;
    }
    Job load() const override {
        struct Decoded {
            PngImage image;
            Coverage coverage = Coverage::Partial;
        };
        auto decoded = std::make_shared<Decoded>();
        return {[file = file_, decoded, size = texture->size(), plain = plain_] {
                    std::ifstream in(file, std::ios::binary);
                    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
                    PngImage& image = decoded->image;
                    image = PngImage::decode(bytes);
                    if (!image.ok()) return;
                    decoded->coverage = coverage(image);
                    if (decoded->coverage != Coverage::Empty && !plain) prepare(image, size);
                },
                [texture = texture, file = file_, decoded, plain = plain_, empty = empty_] {
                    PngImage& image = decoded->image;
                    if (!image.ok()) {
                        Log::error("cannot decode image '{}': {}", file, image.error);
                        return;
                    }
                    // A piece of a larger picture with nothing in it is never drawn.
                    if (decoded->coverage == Coverage::Empty && !plain) {
                        *empty = true;
                        image.rgba.release();
                        return;
                    }
                    texture->fill(image.width, image.height, std::move(image.rgba),
                                  decoded->coverage == Coverage::Opaque && !plain, !plain);
                }};
    }
    bool unload() override {
        texture->unload();
        *empty_ = false;
        return true;
    }

    const std::shared_ptr<Texture> texture;
    const float pixelsPerUnit;

private:
    std::string file_;
    bool plain_;
    std::shared_ptr<bool> empty_ = std::make_shared<bool>(false);
};

class AssetCache::ClipItem final : public Item {
public:
    ClipItem(std::shared_ptr<AudioClip> clip, std::string file)
        : clip(std::move(clip)), file_(std::move(file)) {}

    bool isLoaded() const override { return clip->isLoaded(); }
    std::size_t bytes() const override { return clip->bytes(); }
    // Decoded on the main thread as it is filled: the screens' clips are short, and samples
    // decoded on a worker stayed in that thread's heap, raising the peak RSS.
    Job load() const override {
        return {[] {}, [clip = clip, file = file_] { clip->fill(AudioClip::decode(file)); }};
    }
    // A clip still playing keeps its samples; a later trim lets them go.
    bool unload() override { return clip->unload(); }

    const std::shared_ptr<AudioClip> clip;

private:
    std::string file_;
};

bool AssetCache::readSize(const std::string& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    std::uint8_t head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return in && PngImage::readSize(head, width, height);
}

AssetCache::AssetCache() : trimmer_(std::make_unique<Trimmer>()) {}

AssetCache::~AssetCache() {
    for (const auto& batch : batches_) batch->stop();
}

AssetCache& AssetCache::current() {
    static AssetCache cache;
    return cache;
}

int AssetCache::pickDensity(int windowWidth, float unitsAcross) {
    // Flat art shows no loss in the last tenth, so a slightly smaller tier still serves.
    const float wanted = 0.9f * float(windowWidth) / unitsAcross;
    for (int d : kDensities)
        if (float(d) >= wanted) return d;
    return kDensities.back();
}

// Remembers the recording in force, so recordings may nest: an unrecorded() inside a screen's
// build hands back to that screen when it ends.
AssetCache::Recording::Recording(AssetCache& cache, int screen)
    : cache_(cache), previous_(cache.recording_) {
    cache_.recording_ = screen;
}

AssetCache::Recording::~Recording() { cache_.recording_ = previous_; }

AssetCache::Recording AssetCache::record(int screen) {
    // A rebuilt screen lists only what it asks for now. Release walks this same list, so a held
    // screen has to be released before it is recorded again, or paths it no longer names would
    // keep their holds.
    manifests_[screen].clear();
    return Recording(*this, screen);
}

AssetCache::Recording AssetCache::unrecorded() { return Recording(*this, -1); }

std::unique_ptr<AssetCache::Item> AssetCache::makeArt(const std::string& path,
                                                      float shownPixelsPerUnit) const {
    const auto plainFile = resolve(path, Resources::Kind::Image);
    std::optional<std::string> file = plainFile;
    int density = kPlainDensity;
    if (!plain_ && density_ != kPlainDensity && path.starts_with("art/")) {
        if (auto dense = resolve("art-" + std::to_string(density_) + path.substr(3),
                                 Resources::Kind::Image)) {
            file = dense;
            density = density_;
        }
    }
    if (!file) return nullptr;
    int width = 0, height = 0;
    if (!readSize(*file, width, height)) {
        Log::error("cannot read the size of image '{}'", *file);
        return nullptr;
    }
    float pixelsPerUnit = float(density);
    // The world size follows the plain art whatever the density, so layouts do not shift.
    if (int plainWidth = 0, plainHeight = 0;
        density != kPlainDensity && readSize(*plainFile, plainWidth, plainHeight))
        pixelsPerUnit = float(kPlainDensity) * float(width) / float(plainWidth);
    // Art asked for at the size it is seen at is decoded at that size, on the decoding thread,
    // in whole pixels rounded up as a draw rounds them: its first draw only uploads it, and
    // pieces side by side meet on whole pixels.
    if (!plain_ && shownPixelsPerUnit > 0.f) {
        const float k = shownPixelsPerUnit / pixelsPerUnit;
        const int w = int(std::ceil(float(width) * k - 0.01f));
        const int h = int(std::ceil(float(height) * k - 0.01f));
        if (w != width || h != height) {
            pixelsPerUnit *= float(w) / float(width);
            width = w;
            height = h;
        }
    }
    auto texture = Texture::unloaded(width, height);
    texture->setStatic(!plain_);
    return std::make_unique<ArtItem>(std::move(texture), *file, pixelsPerUnit, plain_);
}

template <class T, class Make>
T* AssetCache::entry(const std::string& path, const char* what, Make make) {
    if (missing_.contains(path)) return nullptr;
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        std::unique_ptr<Item> item = make();
        if (!item) {
            Log::error("missing {} '{}'", what, path);
            missing_.insert(path);
            return nullptr;
        }
        Entry made;
        made.item = std::move(item);
        made.pinned = made.item->isLoaded();  // a streamed clip: nothing to load or let go
        it = entries_.emplace(path, std::move(made)).first;
    }
    Entry& e = it->second;
    auto* item = dynamic_cast<T*>(e.item.get());
    if (!item) {
        Log::error("'{}' is asked for as a {} but is not one", path, what);
        return nullptr;
    }
    // What stays loaded anyway is no screen's to load.
    if (recording_ >= 0 && !plain_ && !e.pinned) {
        auto& m = manifests_[recording_];
        if (std::find(m.begin(), m.end(), path) == m.end()) m.push_back(path);
    } else {
        e.pinned = true;
        loadNow(e);
    }
    return item;
}

std::optional<AssetCache::Art> AssetCache::art(const std::string& path, Load when,
                                               float shownPixelsPerUnit) {
    auto* item = entry<ArtItem>(path, "sprite", [&] { return makeArt(path, shownPixelsPerUnit); });
    if (!item) return std::nullopt;
    Entry& e = entries_.at(path);
    if (when != Load::WithScreen) e.whenDrawn = true;
    e.onFirstDraw = when == Load::OnFirstDraw;
    return Art{item->texture, item->pixelsPerUnit};
}

std::shared_ptr<AudioClip> AssetCache::clip(const std::string& path) {
    auto* item = entry<ClipItem>(path, "sound", [&]() -> std::unique_ptr<Item> {
        auto file = resolve(path, Resources::Kind::Audio);
        if (!file) return nullptr;
        // Outside a recording it is kept, so it may as well be decoded as it opens.
        auto clip = plain_ || recording_ < 0 ? AudioClip::load(*file) : AudioClip::unloaded(*file);
        if (!clip) return nullptr;
        return std::make_unique<ClipItem>(std::move(clip), *file);
    });
    return item ? item->clip : nullptr;
}

std::vector<std::string> AssetCache::manifest(int screen) const {
    auto it = manifests_.find(screen);
    // An unknown screen gives an empty list, so acquiring it loads nothing.
    return it == manifests_.end() ? std::vector<std::string>{} : it->second;
}

void AssetCache::decode(const std::vector<Entry*>& entries, Threads threads) {
    std::vector<Job> jobs;
    for (Entry* e : entries) jobs.push_back(e->item->load());
    auto batch = std::make_shared<Batch>(std::move(jobs));
    if (threads == Threads::One) batch->allowed = 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i]->pending = batch;
        entries[i]->slot = i;
    }
    Batch::start(batch);
    batches_.push_back(std::move(batch));
}

void AssetCache::reap() {
    std::erase_if(batches_, [](const std::shared_ptr<Batch>& b) {
        if (b.use_count() > 1) return false;
        if (!b->stopped) b->stop();
        return b->finished();
    });
}

void AssetCache::take(Entry& e) {
    if (!e.pending) return;
    std::shared_ptr<Batch> batch = std::move(e.pending);
    batch->wait(e.slot);
    batch->jobs[e.slot].finish();
}

void AssetCache::loadNow(Entry& e) {
    if (e.pending) return take(e);
    if (e.item->isLoaded()) return;
    const Job job = e.item->load();  // one file: no thread is worth starting
    job.work();
    job.finish();
}

void AssetCache::prefetch(int screen, Threads threads) {
    std::vector<Entry*> wanted;
    for (const std::string& path : manifest(screen)) {
        Entry& e = entries_.at(path);
        if (e.pending && threads == Threads::All) e.pending->widen();
        if (!e.item->isLoaded() && !e.pending && !e.onFirstDraw) wanted.push_back(&e);
    }
    // What the screen shows at once first; the pieces it draws as they come into view after.
    std::stable_partition(wanted.begin(), wanted.end(),
                          [](const Entry* e) { return !e->whenDrawn; });
    if (!wanted.empty()) decode(wanted, threads);
    reap();
}

void AssetCache::cancelPrefetch(int screen) {
    for (const std::string& path : manifest(screen)) {
        Entry& e = entries_.at(path);
        if (e.holds == 0) e.pending.reset();
    }
    reap();
}

void AssetCache::acquire(int screen) {
    prefetch(screen);
    for (const std::string& path : manifest(screen)) {
        Entry& e = entries_.at(path);
        ++e.holds;
        auto* art = e.whenDrawn ? dynamic_cast<ArtItem*>(e.item.get()) : nullptr;
        if (art && (e.pending || (e.onFirstDraw && !art->isLoaded()))) {
            art->texture->setLoader([this, path] {
                if (auto it = entries_.find(path); it != entries_.end()) loadNow(it->second);
            });
        } else {
            take(e);
        }
    }
}

void AssetCache::release(int screen) {
    for (const std::string& path : manifest(screen)) {
        Entry& e = entries_.at(path);
        // Only the step from 1 to 0 makes an entry idle, so art shared by two held screens
        // outlasts the first release. The clock is a counter that orders releases, not a time.
        if (e.holds > 0 && --e.holds == 0) e.releasedAt = ++clock_;
    }
    trim();
}

void AssetCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void AssetCache::trim() {
    std::vector<Entry*> idle;
    std::size_t bytes = 0;
    for (auto& [path, e] : entries_) {
        if (e.holds > 0 || e.pinned || (!e.item->isLoaded() && !e.pending)) continue;
        idle.push_back(&e);
        bytes += e.item->bytes();
    }
    std::sort(idle.begin(), idle.end(),
              [](const Entry* a, const Entry* b) { return a->releasedAt < b->releasedAt; });
    bool unloaded = false;
    for (Entry* e : idle) {
        if (bytes <= budget_) break;
        e->pending.reset();
        const std::size_t itemBytes = e->item->bytes();
        if (!e->item->unload()) continue;
        bytes -= itemBytes;
        unloaded = true;
    }
    reap();
    // The decoders' threads leave freed memory in malloc's arenas; give it back to the system.
    if (unloaded) trimmer_->request();
}

bool AssetCache::isLoaded(const std::string& path) const {
    auto it = entries_.find(path);
    return it != entries_.end() && it->second.item->isLoaded();
}

bool AssetCache::isDecoding(const std::string& path) const {
    auto it = entries_.find(path);
    return it != entries_.end() && it->second.pending && !it->second.item->isLoaded();
}

bool AssetCache::loadsWhenDrawn(const std::string& path) const {
    auto it = entries_.find(path);
    if (it == entries_.end() || !it->second.whenDrawn) return false;
    return isDecoding(path) || (it->second.onFirstDraw && !it->second.item->isLoaded());
}

// Includes held and pinned items, unlike the sum in trim, and leaves out decodes not yet taken.
std::size_t AssetCache::loadedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, e] : entries_)
        if (e.item->isLoaded()) bytes += e.item->bytes();
    return bytes;
}

void AssetCache::reset() {
    entries_.clear();
    for (const auto& batch : batches_) batch->stop();
    batches_.clear();
    manifests_.clear();
    missing_.clear();
    recording_ = -1;
    clock_ = 0;
}

}  // namespace kit
