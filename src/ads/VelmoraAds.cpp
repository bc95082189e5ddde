/*
 * Fills and runs the cross-promotion button. awake() claims the single instance and Init() starts
 * the remote fetch; its continuation posts the loading to the main-thread queue, which update()
 * drains. The loading sequence turns the configured list into two parallel lists, icons and
 * package identifiers, and appIndex selects the same entry in both. A timer sequence then moves
 * appIndex forward, and a tap opens the store page of the entry it points at.
 */
#include "ads/VelmoraAds.h"

#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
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
#include "platform/services/Platform.h"
#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

Ref<VelmoraAds> VelmoraAds::instance;
MainThreadQueue VelmoraAds::ExecuteOnMainThread;

// The order is part of the data format: remote entries such as "n.4" name a position here, and
// spritesAppIcons is matched by the same index, so append rather than reorder. The default panel
// string uses positions 0 to 15, so the last three apps appear only if the remote list names them.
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

// Keeps empty parts and returns at least one part even for empty text, so callers may use front()
// and back() unchecked. "a||b" gives "a", "" and "b". The parts are views into the text, which
// must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

std::shared_ptr<Sprite> spriteFromPng(std::span<const std::uint8_t> bytes) {
    if (!PngImage::isPng(bytes)) return nullptr;
    std::shared_ptr<Texture> texture = Texture::decode(bytes);
    return texture ? Sprite::create(texture, Vec2(0.5f), Sprite::kDefaultPixelsPerUnit) : nullptr;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void VelmoraAds::awake() {
    // A second panel destroys its own object before touching the shared state. onDestroy() clears
    // the instance only for its owner, so the duplicate's end leaves the first panel registered.
    if (instance && instance.get() != this) {
        Object::destroy(&object());
        return;
    }
    instance = Ref<VelmoraAds>(this);
    Init();
}

void VelmoraAds::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void VelmoraAds::update() { ExecuteOnMainThread.drain(); }

void VelmoraAds::Init() {
    if (!instance) return;
    instance->hide();
    RemoteConfig& remote = Platform::current().remoteConfig();
    remote.setDefaults({{FIREBASE_KEY_VELMORA_APPS, DEFAULT_FIREBASE_ADS_PANEL}});
    // The platform outlives its fetches, so the continuation may hold the service.
    remote.fetch(std::chrono::seconds(0))->continueWith([&remote](RemoteFetchTask& task) {
        FetchComplete(remote, task);
    });
}

void VelmoraAds::FetchComplete(RemoteConfig& remote, RemoteFetchTask& fetchTask) {
    if (!fetchTask.succeeded() || remote.lastFetchStatus() != RemoteFetchStatus::Success) {
        Log::info("cross-promotion: remote fetch failed ({}); no button", fetchTask.error());
        return;
    }
    // Activation comes before the post, so the loading sequence reads the fetched values.
    remote.activate();
    ExecuteOnMainThread.post([] {
        // The panel may be gone by the time the queue is drained, so the instance is looked up
        // then and not captured here.
        if (instance)
            instance->startSequence("loadMoreAppsFirebase", instance->loadMoreAppsFirebase());
    });
}

// Decodes one entry of the '|' list; only its first and last dot-separated pieces count.
// "m.bakery" becomes "com.velmora.bakery" and "n.3" becomes built-in position 3,
// "com.velmora.bubblebath". An unknown kind reads as End, the same as an index past the list, so
// whatever follows it is not reached.
VelmoraAds::EntryKind VelmoraAds::resolveEntry(int index, std::string& package) const {
    const std::string value =
        Platform::current().remoteConfig().getString(FIREBASE_KEY_VELMORA_APPS);
    const std::vector<std::string_view> entries = split(value, '|');
    if (index < 0 || std::size_t(index) >= entries.size()) return EntryKind::End;
    const std::vector<std::string_view> pieces = split(entries[std::size_t(index)], '.');
    const std::string_view kind = pieces.front(), name = pieces.back();
    if (kind == "m") {
        package = "com.velmora." + std::string(name);
        return EntryKind::Package;
    }
    if (kind != "n") return EntryKind::End;
    std::size_t position = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), position);
    // The whole piece must be a number within the table: "n.3x" leaves a character unread, "n.-1"
    // does not parse as unsigned and "n.19" is one past the last position, so all three are
    // Invalid.
    if (error != std::errc{} || end != name.data() + name.size() || name.empty() ||
        position >= DEFAULT_PACKAGE_APPS.size())
        return EntryKind::Invalid;
    package = DEFAULT_PACKAGE_APPS[position];
    return EntryKind::Package;
}

std::optional<std::string> VelmoraAds::getFirebasePanelString(int index) const {
    std::string package;
    if (resolveEntry(index, package) != EntryKind::Package) return std::nullopt;
    return package;
}

bool VelmoraAds::isSafePackageId(std::string_view package) {
    // all_of is true for an empty range, so emptiness needs its own test.
    return !package.empty() && std::all_of(package.begin(), package.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

Sequence VelmoraAds::loadMoreAppsFirebase() {
    // A missing callback counts as no network. The result is kept in the member because show()
    // refuses to activate the button without it.
    isNetworkAvailable = config.networkAvailable && config.networkAvailable();
    if (!isNetworkAvailable) {
        Log::info("cross-promotion: no network; no button");
        co_return;
    }
    const std::string value =
        Platform::current().remoteConfig().getString(FIREBASE_KEY_VELMORA_APPS);
    // One slot per entry is enough for every accepted app. Slots left over stay empty, which
    // openMoreApps() takes as no app.
    stringAppPackages.assign(split(value, '|').size(), std::string());
    spritesIcons.clear();
    hide();
    std::size_t accepted = 0;
    for (int entry = 0;; ++entry) {
        std::string package;
        const EntryKind kind = resolveEntry(entry, package);
        // A bad built-in number drops the whole panel, including the apps already accepted, while
        // an identifier with unsuitable characters further down costs just its own entry.
        if (kind == EntryKind::Invalid) {
            Log::error("cross-promotion: entry {} of \"{}\" names no built-in app; no button",
                       entry, value);
            spritesIcons.clear();
            stringAppPackages.assign(stringAppPackages.size(), std::string());
            hide();
            co_return;
        }
        if (kind == EntryKind::End || package.empty()) break;
        if (package == config.packageId) continue;
        if (!isSafePackageId(package)) {
            Log::warn("cross-promotion: skipping the identifier \"{}\"", package);
            continue;
        }
        if (config.appInstalled && config.appInstalled(package)) continue;

        std::shared_ptr<Sprite> icon;
        const auto builtIn =
            std::find(DEFAULT_PACKAGE_APPS.begin(), DEFAULT_PACKAGE_APPS.end(), package);
        // Position of the package in the built-in table, 4 for "com.velmora.dinodig". The icon
        // list may be shorter or hold nulls; both cases, like a package outside the table, fall
        // through to fetchIcon().
        const std::size_t k = std::size_t(builtIn - DEFAULT_PACKAGE_APPS.begin());
        if (builtIn != DEFAULT_PACKAGE_APPS.end() && k < spritesAppIcons.size())
            icon = spritesAppIcons[k];
        // The icon is passed by reference and lives in this coroutine's frame, which stays alive
        // while the fetch is awaited.
        if (!icon) co_await fetchIcon(package, icon);
        if (!icon) continue;
        // Both lists grow together and only once an icon exists, so one index fits both: if the
        // first of three apps has no icon, the second takes slot 0.
        spritesIcons.push_back(std::move(icon));
        stringAppPackages[accepted++] = package;
    }
    if (spritesIcons.empty()) {
        hide();
        co_return;
    }
    show();
    adjustMoreAppsButton(config.panelPosition);
    appIndex = 0;
    showIcon();
    ExecuteOnMainThread.post([] {
        if (instance) instance->startSequence("switchAdsTimer", instance->switchAdsTimer());
    });
}

// Tries the cached file first, then the server. The result goes into the caller's icon, which
// stays null on failure so that the caller skips the app.
Sequence VelmoraAds::fetchIcon(std::string package, std::shared_ptr<Sprite>& icon) {
    Platform& platform = Platform::current();
    std::filesystem::path cache;
    // If the folder is unavailable the path stays empty, and that later switches off both reading
    // and writing the cache.
    try {
        cache = platform.dataFolder().path() / (package + ".png");
    } catch (const std::exception& e) {
        Log::warn("cross-promotion: no data folder ({}); icons are not cached", e.what());
    }
    std::error_code ec;
    // The error_code overload reports a file system error as a missing file instead of throwing,
    // which leads to the download.
    if (!cache.empty() && std::filesystem::exists(cache, ec)) {
        icon = spriteFromPng(readFile(cache));
        if (icon) co_return;
        Log::warn("cross-promotion: the cached icon {} is not a PNG; downloading it again",
                  cache.string());
    }
    const std::string url = platform.settings().serverBaseUrl + "/assets/api/" + package + ".png";
    std::shared_ptr<Download> download = platform.http().getImage(url);
    co_await download->wait();
    if (!download->ok()) {
        Log::warn("cross-promotion: icon download {} failed ({}); skipping {}", url,
                  download->error(), package);
        co_return;
    }
    // Decoding comes before saving, so bytes that give no sprite never reach the cache. A cached
    // file that failed above is replaced by the write below.
    icon = spriteFromPng(download->bytes());
    if (!icon) {
        Log::warn("cross-promotion: icon {} is not a PNG; skipping {}", url, package);
        co_return;
    }
    if (cache.empty()) co_return;
    const std::vector<std::uint8_t>& bytes = download->bytes();
    if (!AtomicFile::write(
            cache, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        Log::warn("cross-promotion: could not cache the icon of {}", package);
}

Sequence VelmoraAds::switchAdsTimer() {
    for (;;) {
        // Waiting comes first, so the icon already on screen gets its full time before the first
        // change.
        co_await waitSeconds(TIME_PER_BANNER);
        const int count = static_cast<int>(spritesIcons.size());
        if (count == 0) continue;
        appIndex = appIndex + 1 >= count ? 0 : appIndex + 1;
        // From index 4 on, a draw above 5 jumps back to the first icon. The upper bound passed is
        // 7 at index 4 and 8 at index 5, so a restart grows likelier further along and early
        // entries are shown more often.
        if (appIndex >= 4 && Random::range(0, appIndex + 3) > 5) appIndex = 0;
        showIcon();
    }
}

void VelmoraAds::showIcon() {
    // The cast turns a negative index into a huge one, so a single comparison covers both ends.
    if (!imageAppPanel || std::size_t(appIndex) >= spritesIcons.size()) return;
    const std::shared_ptr<Sprite>& icon = spritesIcons[std::size_t(appIndex)];
    imageAppPanel->setSprite(icon);
    const Vec2 size = icon ? icon->size() : Vec2(0.f);
    const float side = std::max(size.x, size.y);
    // Scales by the longer side to keep the proportions: a 2 by 4 icon with iconSide 1 gets the
    // scale 0.25 and shows as 0.5 by 1. A side of zero, as for a null icon, would divide by zero
    // and keeps the old scale.
    if (side > 0.f)
        imageAppPanel->transform().setLocalScale(Vec3(iconSide / side, iconSide / side, 1.f));
}

void VelmoraAds::openMoreApps() {
    // Stops the rotation so that appIndex stays on the app tapped; the restart at the end gives
    // its icon a fresh full interval.
    stopSequence("switchAdsTimer");
    if (std::size_t(appIndex) >= stringAppPackages.size() ||
        stringAppPackages[std::size_t(appIndex)].empty()) {
        Log::info("cross-promotion: no app to open");
        return;
    }
    const std::string& package = stringAppPackages[std::size_t(appIndex)];
    Platform& platform = Platform::current();
    // %3D and %26 are the encoded '=' and '&'. They keep the source and campaign pair inside the
    // one referrer parameter instead of splitting it into parameters of the store address.
    const std::string url = platform.settings().storeWebAddress +
                            "/store/apps/details?id=" + package + "&referrer=utm_source%3D" +
                            config.source + "%26utm_campaign%3Dmoreapps";
    if (!platform.urlOpener().open(url))
        Log::warn("cross-promotion: could not open the store page of {}", package);
    // Logs only the last piece of the identifier, "dinodig" for "com.velmora.dinodig", even when
    // the page could not be opened.
    platform.analytics().logEvent("velmoraAds",
                                  {{"moreApps", std::string(split(package, '.').back())}});
    startSequence("switchAdsTimer", switchAdsTimer());
}

// Places the button at a corner, inset by the margins: with the view's left edge at x -5 and top
// at y 3, TOP_LEFT puts it at (-4.2, 2.28) under the default margins. Both frames go off first, so
// at most the one on the chosen edge ends up active.
void VelmoraAds::adjustMoreAppsButton(int position) {
    Camera* camera = Camera::main();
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
    // The range test relies on the enum running from 0 to 3. Any other position leaves x and y
    // alone and both frames hidden.
    if (position >= BOTTOM_RIGHT && position <= TOP_LEFT) {
        at.x = right ? topRight.x - marginX : bottomLeft.x + marginX;
        at.y = top ? topRight.y - marginY : bottomLeft.y + marginY;
        const Ref<SpriteRenderer>& frame = top ? spriteRenderTopFrame : spriteRenderBottomFrame;
        if (frame) frame->object().setActive(true);
    }
    at.z = 0;
    button.setPosition(at);
}

void VelmoraAds::show() {
    if (buttonMoreApps && isNetworkAvailable) buttonMoreApps->setActive(true);
}

void VelmoraAds::hide() {
    if (buttonMoreApps) buttonMoreApps->setActive(false);
}

void VelmoraAds::openFirebaseAdmob() {
    Platform::current().urlOpener().open(Platform::current().settings().sharedDocumentLink);
}
