#pragma once
// The art and sounds of the play scene's screens, held while a screen shows. While a screen is
// built its kit::sprite and kit::clip calls are recorded as that screen's manifest and get
// textures without pixels and clips without samples (sizes and lengths come from the files'
// headers, so layouts, fitted colliders and timings are right from the start); acquire() decodes
// them (the art on worker threads) and fills them before the screen shows, release() unloads what
// no other screen holds once the budget of cached bytes is spent. What is asked for outside a
// recording loads at once and stays. The art comes in the density (pixels per world unit) the
// build rasterised nearest above the window's. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class AudioClip;
class Texture;

namespace kit {

class AssetCache {
public:
    /// The densities the build rasterises "art/" at ("art-<density>/"), lowest first: multiples
    /// of 5, so the 1920 x 1080 backgrounds come out whole pixels wide and high, opaque to the
    /// edge.
    static constexpr std::array<int, 4> kDensities{60, 75, 110, 145};
    /// The shipped "art/" folder's density: what direct loads and the plain mode use.
    static constexpr int kPlainDensity = 100;

    static AssetCache& current();
    ~AssetCache();
    /// The size of a PNG file from its header; false when it is no PNG.
    static bool readSize(const std::string& file, int& width, int& height);

    /// The lowest density whose pixels per world unit are at least 90 % of the window's, else
    /// the highest.
    static int pickDensity(int windowWidth, float unitsAcross);

    struct Art {
        std::shared_ptr<Texture> texture;
        float pixelsPerUnit;
    };
    /// When a recorded screen's art is loaded: before the screen shows, or when it is first
    /// drawn (a piece of a picture larger than the view; its decoding has started with the
    /// screen's, so it is usually there already), or only when it is first drawn, on the main
    /// thread (a piece off a view that stays, which only a new window shape brings on).
    enum class Load { WithScreen, WhenDrawn, OnFirstDraw };
    /// The art of a resource path ("art/hub/background"); nullopt when there is no such file
    /// (logged once per path). Art first asked for with the pixels per world unit it will be
    /// seen at is decoded at that size.
    std::optional<Art> art(const std::string& path, Load when = Load::WithScreen,
                           float shownPixelsPerUnit = 0.f);
    /// The clip of a resource path ("audio/tap"); nullptr when there is no such file or it
    /// cannot be read (logged once per path).
    std::shared_ptr<AudioClip> clip(const std::string& path);

    /// While it lives, art() and clip() record into that screen's manifest (replacing an earlier
    /// one), or into none for unrecorded().
    class Recording {
    public:
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        friend class AssetCache;
        Recording(AssetCache& cache, int screen);
        AssetCache& cache_;
        int previous_;
    };
    [[nodiscard]] Recording record(int screen);
    /// For what every screen shares (the button click): loaded at once and kept.
    [[nodiscard]] Recording unrecorded();

    /// The paths a screen's builder asked for, in order, but for those kept loaded for the run.
    std::vector<std::string> manifest(int screen) const;
    /// How many threads decode a prefetch: all it can use, or one, while the screen on show still
    /// draws (the press on an icon that opens a screen on its lift).
    enum class Threads { All, One };
    /// Starts decoding a screen's art on worker threads; acquire() takes the result. Asked for
    /// all threads, a prefetch already under way on one gets all.
    void prefetch(int screen, Threads threads = Threads::All);
    /// Lets go of what a prefetch decoded, or is decoding, for a screen no one holds (the press
    /// that would have opened it did not).
    void cancelPrefetch(int screen);
    /// Holds a screen's art and has all of it loaded when it returns, but for what loads when
    /// drawn.
    void acquire(int screen);
    void release(int screen);

    bool isLoaded(const std::string& path) const;
    /// Being decoded, or queued to be, for a prefetch or an acquire that has not taken it yet.
    bool isDecoding(const std::string& path) const;
    /// Not loaded yet, and loaded by its first draw: being decoded for it (Load::WhenDrawn), or
    /// left for it (Load::OnFirstDraw).
    bool loadsWhenDrawn(const std::string& path) const;
    /// Decoded bytes of the art and sounds loaded now.
    std::size_t loadedBytes() const;

    /// Pixels per world unit of "art/" textures made from now on.
    void setDensity(int pixelsPerUnit) { density_ = pixelsPerUnit; }
    int density() const { return density_; }
    /// Decoded bytes no screen holds that may stay loaded.
    void setBudget(std::size_t bytes);
    /// Everything at once from "art/", blended, pixels kept: how the game loaded before.
    void setPlain(bool plain) { plain_ = plain; }
    /// Forgets every entry, manifest and hold (a new play scene, a test).
    void reset();

private:
    AssetCache();
    struct Batch;
    class Trimmer;
    class Item;
    class ArtItem;
    class ClipItem;
    struct Entry {
        std::unique_ptr<Item> item;
        int holds = 0;
        bool pinned = false;  // asked for outside a recording
        bool whenDrawn = false;
        bool onFirstDraw = false;  // not decoded with its screen
        std::uint64_t releasedAt = 0;
        std::shared_ptr<Batch> pending;
        std::size_t slot = 0;
    };
    std::unique_ptr<Item> makeArt(const std::string& path, float shownPixelsPerUnit) const;
    /// The item of a path, made by `make` when new, recorded or loaded as asked for.
    template <class T, class Make>
    T* entry(const std::string& path, const char* what, Make make);
    void decode(const std::vector<Entry*>& entries, Threads threads);
    void take(Entry& entry);
    /// Has the entry loaded now: what its decoding made, else decoded here.
    void loadNow(Entry& entry);
    void trim();
    /// Stops the batches no entry waits on and forgets the ones whose workers have ended.
    void reap();

    std::map<std::string, Entry> entries_;
    std::map<int, std::vector<std::string>> manifests_;
    std::set<std::string> missing_;
    int recording_ = -1;
    int density_ = kPlainDensity;
    std::size_t budget_ = 0;
    std::uint64_t clock_ = 0;
    bool plain_ = false;
    std::vector<std::shared_ptr<Batch>> batches_;  // until their workers end
    std::unique_ptr<Trimmer> trimmer_;
};

}  // namespace kit
