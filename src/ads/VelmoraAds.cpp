/*
 * Runs a button that promotes other apps: it fetches a list of packages from remote config, finds
 * an icon for each, rotates the icons and opens the store page of the one showing. Control passes
 * from Init() through fetchAfterFirstFrame() and FetchComplete() to loadMoreAppsFirebase(), which
 * calls loadIcons() and finally starts switchAdsTimer(). Reading and decoding icon files happens
 * on workers, while sprites, logs and the button stay on the main thread; ExecuteOnMainThread,
 * drained in update(), carries the steps across. spritesIcons and stringAppPackages run in
 * parallel, and appIndex selects the current app in both.
 */
#include "ads/VelmoraAds.h"

#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/SafeText.h"
#include "platform/remote/RemoteConfig.h"
#include "platform/remote/RemoteFetchTask.h"
#include "platform/render/Camera.h"
#include "platform/render/PngImage.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Download.h"
#include "platform/services/Http.h"
#include "platform/services/HttpOptions.h"
#include "platform/services/Platform.h"
#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>

Ref<VelmoraAds> VelmoraAds::instance;
MainThreadQueue VelmoraAds::ExecuteOnMainThread;

// Positions matter: a list entry such as "n.4" names an app by its index here, and spritesAppIcons
// follows the same order. Reordering the array would change what existing lists point to.
const std::array<std::string, 19> VelmoraAds::DEFAULT_PACKAGE_APPS{
    "com.velmora.puddlejump",  "com.velmora.starlullaby", "com.velmora.farmfriends",
    "com.velmora.bubblebath",  "com.velmora.dinodig",     "com.velmora.trainride",
    "com.velmora.shapesorter", "com.velmora.seashells",   "com.velmora.bakery",
    "com.velmora.colourzoo",   "com.velmora.firetruck",   "com.velmora.moonpets",
    "com.velmora.pianokeys",   "com.velmora.gardenbugs",  "com.velmora.snowday",
    "com.velmora.rainbowfish", "com.fernhollow.puzzles",  "com.fernhollow.abc",
    "com.fernhollow.counting",
};

namespace {

/// At most `maxParts` parts; the last one then holds the rest of the text, unsplit.
std::vector<std::string_view> split(
    std::string_view text, char separator,
    std::size_t maxParts = std::numeric_limits<std::size_t>::max()) {
    // The parts are views into `text`, so the caller's string must outlive them. There is at least
    // one part, even for empty text, which is why callers may use front() and back() unchecked.
    // With maxParts 2, "a|b|c" gives "a" and "b|c".
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at =
            parts.size() + 1 < maxParts ? text.find(separator, from) : std::string_view::npos;
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

/// An icon's pixels, read and decoded on a worker; the warning (if any) is logged on the main
/// thread, where the logs go.
struct IconImage {
    PngImage image;
    std::string warning;
    bool ok() const { return image.ok() && image.width > 0; }
};

std::shared_ptr<Sprite> spriteOf(PngImage&& image) {
    auto texture = Texture::unloaded(image.width, image.height);
    texture->fill(image.width, image.height, std::move(image.rgba), !image.hasAlpha);
    return Sprite::create(std::move(texture), Vec2(0.5f), Sprite::kDefaultPixelsPerUnit);
}

/// Decoding is the costly part: it runs on a worker, and the sequence that asked goes on once
/// it is done.
template <class T>
WaitUntil ready(const std::future<T>& pending) {
    // Polls with a zero wait, so the main thread never blocks. The future is held by reference and
    // has to stay alive until the wait ends; the callers keep it as a local of the waiting
    // sequence.
    return waitUntil([&pending] {
        return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

/// `<data folder>/<package>.png`; empty when there is no data folder.
std::filesystem::path cachePath(const std::string& package) {
    try {
        // An empty path stands for "no cache" from here on: readCachedIcon() finds nothing and
        // decodeDownloadedIcon() skips the write, so icons still work without a data folder.
        return Platform::current().dataFolder().path() / (package + ".png");
    } catch (const std::exception& e) {
        Log::warn("cross-promotion: no data folder ({}); icons are not cached", e.what());
        return {};
    }
}

/// Worker: the cached icon, or none (download it again) for anything but a readable regular file
/// holding a PNG: a folder or a device in its place, say, or a FIFO that would block the read.
IconImage readCachedIcon(const std::filesystem::path& cache) {
    namespace fs = std::filesystem;
    IconImage icon;
    std::error_code ec;
    const fs::file_status status = fs::status(cache, ec);
    // A missing file is the normal first-run case and returns without a warning.
    if (cache.empty() || !fs::exists(status)) return icon;
    // The size is asked only of a regular file, and the limit is checked before the buffer is
    // allocated, so an oversized file costs no memory.
    const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(cache, ec) : 0;
    if (!fs::is_regular_file(status) || ec || size > HttpOptions::kMaxBodyBytes) {
        icon.warning = fmt::format(
            "cross-promotion: {} is not an icon file; downloading the icon again", cache.string());
        return icon;
    }
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(cache, std::ios::binary);
    // A file that became shorter since its size was taken fails here too, as fewer bytes arrive
    // than were asked for.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        icon.warning = fmt::format("cross-promotion: {} cannot be read; downloading the icon again",
                                   cache.string());
        return icon;
    }
    if (PngImage::isPng(bytes)) icon.image = PngImage::decode(bytes);
    if (!icon.ok())
        icon.warning =
            fmt::format("cross-promotion: the cached icon {} is not a PNG; downloading it again",
                        cache.string());
    return icon;
}

/// Worker: the downloaded icon, cached; none when it is no PNG.
IconImage decodeDownloadedIcon(const std::string& package, const std::string& url,
                               const std::vector<std::uint8_t>& bytes,
                               const std::filesystem::path& cache) {
    IconImage icon;
    if (PngImage::isPng(bytes)) icon.image = PngImage::decode(bytes);
    if (!icon.ok()) {
        icon.warning =
            fmt::format("cross-promotion: icon {} is not a PNG; skipping {}", url, package);
        return icon;
    }
    // Only bytes that decoded as an icon are written to the cache. A failed write leaves a warning
    // but the icon is still returned, so it is shown now and downloaded again another time.
    if (!cache.empty() &&
        !AtomicFile::write(
            cache, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        icon.warning = fmt::format("cross-promotion: could not cache the icon of {}", package);
    return icon;
}

/// Main thread: the icon's sprite, or null; logs the worker's warning.
std::shared_ptr<Sprite> finish(IconImage&& icon) {
    // The warning and the icon are independent: an icon that could not be cached has both.
    if (!icon.warning.empty()) Log::warn("{}", icon.warning);
    return icon.ok() ? spriteOf(std::move(icon.image)) : nullptr;
}

}  // namespace

void VelmoraAds::awake() {
    if (instance && instance.get() != this) {
        Object::destroy(&object());
        return;
    }
    // Registered before Init(), which works through `instance` and returns early when there is
    // none.
    instance = Ref<VelmoraAds>(this);
    Init();
}

void VelmoraAds::onDestroy() {
    // A duplicate destroyed by awake() must not clear the reference to the wrapper that stays.
    if (instance.get() == this) instance = nullptr;
}

void VelmoraAds::update() { ExecuteOnMainThread.drain(); }

void VelmoraAds::Init() {
    if (!instance) return;
    instance->hide();
    Platform::current().remoteConfig().setDefaults(
        {{FIREBASE_KEY_VELMORA_APPS, DEFAULT_FIREBASE_ADS_PANEL}});
    instance->startSequence("fetchAfterFirstFrame", instance->fetchAfterFirstFrame());
}

Sequence VelmoraAds::fetchAfterFirstFrame() {
    // The run's first request: libcurl and its TLS libraries load with it (on the fetch's
    // thread). It waits until a whole frame of the scene has been drawn, so they are not part of
    // the start.
    co_await endOfFrame();
    co_await nextFrame();
    RemoteConfig& remote = Platform::current().remoteConfig();
    // The platform outlives its fetches, so the continuation may hold the service.
    remote.fetch(std::chrono::seconds(0))->continueWith([&remote](RemoteFetchTask& task) {
        FetchComplete(remote, task);
    });
}

void VelmoraAds::FetchComplete(RemoteConfig& remote, RemoteFetchTask& fetchTask) {
    // Both the task and the service's last status have to report success. Otherwise the button
    // simply stays hidden, as Init() left it.
    if (!fetchTask.succeeded() || remote.lastFetchStatus() != RemoteFetchStatus::Success) {
        Log::info("cross-promotion: remote fetch failed ({}); no button", fetchTask.error());
        return;
    }
    remote.activate();
    // The posted step captures no wrapper and looks `instance` up when the queue is drained, so
    // one that was destroyed in the meantime is not touched.
    ExecuteOnMainThread.post([] {
        if (instance)
            instance->startSequence("loadMoreAppsFirebase", instance->loadMoreAppsFirebase());
    });
}

// Turns a list entry into a package by its first and last dot-separated pieces. "m.bakery" gives
// com.velmora.bakery, and "n.4" gives com.velmora.dinodig, the built-in app at index 4. Any other
// first piece, an empty entry included, means the end of the list.
VelmoraAds::EntryKind VelmoraAds::resolveEntry(std::string_view entry, std::string& package) {
    const std::vector<std::string_view> pieces = split(entry, '.');
    const std::string_view kind = pieces.front(), name = pieces.back();
    if (kind == "m") {
        package = "com.velmora." + std::string(name);
        return EntryKind::Package;
    }
    if (kind != "n") return EntryKind::End;
    std::size_t position = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), position);
    // The whole piece has to be a number within the array: "n.", "n.-1", "n.4x" and "n.19" are all
    // Invalid, the last because the 19 apps end at index 18.
    if (error != std::errc{} || end != name.data() + name.size() || name.empty() ||
        position >= DEFAULT_PACKAGE_APPS.size())
        return EntryKind::Invalid;
    package = DEFAULT_PACKAGE_APPS[position];
    return EntryKind::Package;
}

std::optional<std::string> VelmoraAds::getFirebasePanelString(int index) const {
    // Kept in a named local because the entries below are views into it.
    const std::string value =
        Platform::current().remoteConfig().getString(FIREBASE_KEY_VELMORA_APPS);
    const std::vector<std::string_view> entries = split(value, '|');
    std::string package;
    if (index < 0 || std::size_t(index) >= entries.size() ||
        resolveEntry(entries[std::size_t(index)], package) != EntryKind::Package)
        return std::nullopt;
    return package;
}

bool VelmoraAds::isSafePackageId(std::string_view package) {
    // The identifier becomes part of a file name, an image URL and the store URL's query, where a
    // slash or an ampersand would change the structure. The ranges are spelled out because the
    // standard character tests depend on the locale.
    return !package.empty() && std::all_of(package.begin(), package.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

Sequence VelmoraAds::loadMoreAppsFirebase() {
    isNetworkAvailable = false;
    // The check writes its answer into the member. With no check configured it stays false, and no
    // button appears.
    if (config.networkAvailable) co_await config.networkAvailable(isNetworkAvailable);
    if (!isNetworkAvailable) {
        Log::info("cross-promotion: no network; no button");
        co_return;
    }
    // One split, bounded: a list of thousands of apps must not cost thousands of requests.
    const std::string value =
        Platform::current().remoteConfig().getString(FIREBASE_KEY_VELMORA_APPS);
    // One part more than the limit shows whether the list was too long and keeps the surplus out
    // of the last entry that counts. With a limit of 3, "m.a|m.b|m.c|m.d|m.e" splits into four
    // parts, the fourth being "m.d|m.e", and the first three are used.
    const std::vector<std::string_view> entries = split(value, '|', MAX_APP_ENTRIES + 1);
    if (entries.size() > MAX_APP_ENTRIES)
        Log::info("cross-promotion: only the first {} entries of the list are read",
                  MAX_APP_ENTRIES);
    const std::size_t count = std::min(entries.size(), MAX_APP_ENTRIES);
    // One empty slot per entry; those not filled below stay empty, which openMoreApps() takes as
    // "no app".
    stringAppPackages.assign(count, std::string());
    spritesIcons.clear();
    hide();
    std::vector<Candidate> candidates;
    for (std::size_t entry = 0; entry < count; ++entry) {
        std::string package;
        const EntryKind kind = resolveEntry(entries[entry], package);
        // An entry with a bad index drops the entire list, whereas an identifier with unexpected
        // characters costs only that entry.
        if (kind == EntryKind::Invalid) {
            Log::error("cross-promotion: entry {} (\"{}\") names no built-in app; no button", entry,
                       safeText(entries[entry]));
            co_return;
        }
        // Ends the list but keeps what came before it.
        if (kind == EntryKind::End || package.empty()) break;
        if (package == config.packageId) continue;
        if (!isSafePackageId(package)) {
            Log::warn("cross-promotion: skipping the identifier \"{}\"", safeText(package));
            continue;
        }
        if (config.appInstalled && config.appInstalled(package)) continue;
        // Looked up before `package` is moved from on the next line. A null icon is fine here,
        // since loadIcons() tries to fill it.
        std::shared_ptr<Sprite> icon = builtInIcon(package);
        candidates.push_back({std::move(package), std::move(icon)});
    }
    co_await loadIcons(candidates);

    std::size_t accepted = 0;
    for (Candidate& candidate : candidates) {
        // Both lists advance together, so they keep matching indices. If A and C have icons and B
        // has none, the sprites are A, C and the packages A, C and an empty slot.
        if (!candidate.icon) continue;
        spritesIcons.push_back(std::move(candidate.icon));
        stringAppPackages[accepted++] = std::move(candidate.package);
    }
    if (spritesIcons.empty()) {
        hide();
        co_return;
    }
    // Order matters: show() refuses until the button has been placed and has a sprite, so placing
    // and showIcon() come first.
    adjustMoreAppsButton(config.panelPosition);
    appIndex = 0;
    showIcon();
    show();
    ExecuteOnMainThread.post([] {
        if (instance) instance->startSequence("switchAdsTimer", instance->switchAdsTimer());
    });
}

std::shared_ptr<Sprite> VelmoraAds::builtInIcon(const std::string& package) const {
    const auto builtIn =
        std::find(DEFAULT_PACKAGE_APPS.begin(), DEFAULT_PACKAGE_APPS.end(), package);
    const std::size_t k = std::size_t(builtIn - DEFAULT_PACKAGE_APPS.begin());
    // spritesAppIcons may be shorter than the app list or have gaps; such apps get null and their
    // icon is loaded like that of an app that is not built in.
    if (builtIn != DEFAULT_PACKAGE_APPS.end() && k < spritesAppIcons.size() && spritesAppIcons[k])
        return spritesAppIcons[k];
    return nullptr;
}

Sequence VelmoraAds::loadIcons(std::vector<Candidate>& candidates) {
    // Pointers into `candidates`, so that vector must not grow or shrink while this sequence runs.
    // Icons are written straight into the caller's elements.
    std::vector<Candidate*> missing;
    for (Candidate& candidate : candidates)
        if (!candidate.icon) missing.push_back(&candidate);
    // What the data folder holds first, all on one worker; the rest is downloaded.
    std::vector<std::filesystem::path> caches;
    for (Candidate* candidate : missing) caches.push_back(cachePath(candidate->package));
    // The worker gets its own copy of the paths. Its results come back in the same order, so index
    // k below matches missing[k].
    std::future<std::vector<IconImage>> cached = workers_.result([caches] {
        std::vector<IconImage> icons;
        for (const std::filesystem::path& cache : caches) icons.push_back(readCachedIcon(cache));
        return icons;
    });
    co_await ready(cached);
    std::vector<IconImage> fromCache = cached.get();
    for (std::size_t k = 0; k < missing.size(); ++k)
        missing[k]->icon = finish(std::move(fromCache[k]));
    std::erase_if(missing, [](const Candidate* c) { return c->icon != nullptr; });

    const std::string base = Platform::current().settings().serverBaseUrl + "/assets/api/";
    std::deque<std::shared_ptr<Download>> inFlight;  // for missing[done], missing[done + 1], ...
    std::size_t started = 0;
    for (std::size_t done = 0; done < missing.size(); ++done) {
        // A sliding window: with a limit of 3 and five icons missing, the first pass starts 0, 1
        // and 2, the second starts 3, the third starts 4. Results are taken in list order, so the
        // front of the deque belongs to missing[done]. The limit must be at least 1, or the deque
        // would be empty below.
        for (; started < missing.size() && started < done + ICON_DOWNLOADS_AT_ONCE; ++started)
            inFlight.push_back(
                Platform::current().http().getImage(base + missing[started]->package + ".png"));
        const std::shared_ptr<Download> download = inFlight.front();
        inFlight.pop_front();
        co_await download->wait();
        Candidate& candidate = *missing[done];
        if (!download->ok()) {
            Log::warn("cross-promotion: icon download {} failed ({}); skipping {}", download->url(),
                      download->error(), candidate.package);
            // The icon stays null, and loadMoreAppsFirebase() leaves that app out.
            continue;
        }
        // The captured shared pointer keeps the downloaded bytes alive on the worker. cachePath()
        // is evaluated here, on the main thread, so its warning is logged there as well.
        std::future<IconImage> decoded = workers_.result(
            [download, package = candidate.package, cache = cachePath(candidate.package)] {
                return decodeDownloadedIcon(package, download->url(), download->bytes(), cache);
            });
        co_await ready(decoded);
        candidate.icon = finish(decoded.get());
    }
}

Sequence VelmoraAds::switchAdsTimer() {
    for (;;) {
        co_await waitSeconds(TIME_PER_BANNER);
        const int count = static_cast<int>(spritesIcons.size());
        // The list is cleared while it is loaded again, so the timer idles through an empty one
        // instead of ending.
        if (count == 0) continue;
        appIndex = appIndex + 1 >= count ? 0 : appIndex + 1;
        // The first four icons are shown in turn. From the fifth on, a draw above 5 jumps back to
        // the first, and the upper bound grows with the index (7 at index 4, 13 at index 10), so
        // later icons come up less and less often.
        if (appIndex >= 4 && Random::range(0, appIndex + 3) > 5) appIndex = 0;
        showIcon();
    }
}

void VelmoraAds::showIcon() {
    // The cast turns a negative index into a huge one, so this single comparison refuses both
    // ends.
    if (!imageAppPanel || std::size_t(appIndex) >= spritesIcons.size()) return;
    const std::shared_ptr<Sprite>& icon = spritesIcons[std::size_t(appIndex)];
    imageAppPanel->setSprite(icon);
    const Vec2 size = icon ? icon->size() : Vec2(0.f);
    const float side = std::max(size.x, size.y);
    // Scales the longer side to iconSide and keeps the proportions: a 2 by 1 sprite with iconSide
    // 1 is scaled by 0.5. A sprite without size leaves the scale alone, which avoids dividing by
    // zero.
    if (side > 0.f)
        imageAppPanel->transform().setLocalScale(Vec3(iconSide / side, iconSide / side, 1.f));
}

void VelmoraAds::openMoreApps() {
    // The rotation stops so the index stays on the app that was tapped; started again at the end,
    // it gives that icon a full interval.
    stopSequence("switchAdsTimer");
    if (std::size_t(appIndex) >= stringAppPackages.size() ||
        stringAppPackages[std::size_t(appIndex)].empty()) {
        Log::info("cross-promotion: no app to open");
        return;
    }
    const std::string& package = stringAppPackages[std::size_t(appIndex)];
    Platform& platform = Platform::current();
    // The encoded "=" and "&" (%3D and %26) keep source and campaign inside the one referrer
    // parameter; written plainly, the campaign would become a parameter of the store page itself.
    const std::string url = platform.settings().storeWebAddress +
                            "/store/apps/details?id=" + package + "&referrer=utm_source%3D" +
                            config.source + "%26utm_campaign%3Dmoreapps";
    if (!platform.urlOpener().open(url))
        Log::warn("cross-promotion: could not open the store page of {}", package);
    platform.analytics().logEvent("velmoraAds",
                                  {{"moreApps", std::string(split(package, '.').back())}});
    startSequence("switchAdsTimer", switchAdsTimer());
}

void VelmoraAds::adjustMoreAppsButton(int position) {
    Camera* camera = Camera::main();
    // Returning here leaves placed_ false, so show() keeps the button hidden.
    if (!buttonMoreApps || !camera) return;
    // The corners of the camera's viewport: past 21:9 the screen's own corners lie in the bars.
    const Rect view = camera->pixelRect();
    const Vec3 topRight = camera->screenToWorld({view.max().x, view.max().y, 0});
    const Vec3 bottomLeft = camera->screenToWorld({view.min().x, view.min().y, 0});
    if (spriteRenderBottomFrame) spriteRenderBottomFrame->object().setActive(false);
    if (spriteRenderTopFrame) spriteRenderTopFrame->object().setActive(false);
    Transform& button = buttonMoreApps->transform();
    Vec3 at = button.position();
    const bool right = position == BOTTOM_RIGHT || position == TOP_RIGHT;
    const bool top = position == TOP_RIGHT || position == TOP_LEFT;
    // Relies on the four corner constants being consecutive, from BOTTOM_RIGHT to TOP_LEFT. Any
    // other value leaves x and y as they were built, with both frames off, and still counts as
    // placed.
    if (position >= BOTTOM_RIGHT && position <= TOP_LEFT) {
        at.x = right ? topRight.x - marginX : bottomLeft.x + marginX;
        at.y = top ? topRight.y - marginY : bottomLeft.y + marginY;
        const Ref<SpriteRenderer>& frame = top ? spriteRenderTopFrame : spriteRenderBottomFrame;
        if (frame) frame->object().setActive(true);
    }
    at.z = 0;
    button.setPosition(at);
    placed_ = true;
}

// Calls made before loading is done have no effect; loadMoreAppsFirebase() calls this itself at
// the end. After a later hide(), the button can come back without loading again, because its place
// and sprite are kept.
void VelmoraAds::show() {
    // Before loading has placed it and given it an icon, it would be a blank plate wherever it
    // was built.
    const bool ready = placed_ && imageAppPanel && imageAppPanel->sprite();
    if (buttonMoreApps && isNetworkAvailable && ready) buttonMoreApps->setActive(true);
}

void VelmoraAds::hide() {
    if (buttonMoreApps) buttonMoreApps->setActive(false);
}

void VelmoraAds::openFirebaseAdmob() {
    Platform::current().urlOpener().open(Platform::current().settings().sharedDocumentLink);
}
