#pragma once
// The cross-promotion panel: one button that advertises the publisher's other apps. The list
// comes from the remote configuration ("ads_vm_apps"); installed apps, this app and identifiers
// that are not safe as file names are skipped. Icons are built in, cached as PNG files in the
// data folder, or downloaded once. The button rotates its icon every 8 seconds and opens the
// store page of the app shown.
//
// Threads: the remote fetch and its continuation run off the main thread and only touch the
// remote configuration and the locked `ExecuteOnMainThread` queue, which the panel drains every
// frame. The connectivity probe and the icon downloads run on HTTP workers and are awaited.
// Everything else runs on the main thread, which never waits on the network.
//
// The button shows only once loading has placed it and given it an icon: never a blank plate.
//
// Scene set-up (before the object wakes): `config`, `buttonMoreApps`, `imageAppPanel`, both
// frames and `spritesAppIcons`. The button is its own object, so hiding it leaves the panel's
// sequences running.
#include "platform/core/Component.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Ref.h"
#include "platform/remote/BackgroundThreads.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RemoteConfig;
class RemoteFetchTask;
class Sprite;
class SpriteRenderer;

class VelmoraAds : public Component {
public:
    using VelmoraAdsCallback = std::function<void()>;
    enum PANEL_POSITION { BOTTOM_RIGHT = 0, TOP_RIGHT = 1, BOTTOM_LEFT = 2, TOP_LEFT = 3 };

    /// What the panel needs from the layers above it (the build configuration, the device).
    struct Config {
        std::string packageId;
        /// The referrer's source value (the product id).
        std::string source;
        int panelPosition = TOP_LEFT;
        /// The connectivity probe, awaited; sets its argument when it ends.
        std::function<WaitUntil(bool& available)> networkAvailable;
        std::function<bool(std::string_view package)> appInstalled;
    };

    static constexpr float TIME_PER_BANNER = 8.f;
    static constexpr const char* FIREBASE_KEY_VELMORA_APPS = "ads_vm_apps";
    static constexpr const char* DEFAULT_FIREBASE_ADS_PANEL =
        "n.0|n.1|n.2|n.3|n.4|n.5|n.6|n.7|n.8|n.9|n.10|n.11|n.12|n.13|n.14|n.15";
    static const std::array<std::string, 19> DEFAULT_PACKAGE_APPS;
    /// Entries of the remote list read at most; the rest are left out.
    static constexpr std::size_t MAX_APP_ENTRIES = 32;
    /// Icon downloads under way at once.
    static constexpr std::size_t ICON_DOWNLOADS_AT_ONCE = 2;

    float marginX = 0.8f;
    float marginY = 0.72f;
    /// World units the icon shown is fitted into, whatever the size of its image.
    float iconSide = 1.f;
    Config config;
    Ref<Object> buttonMoreApps;
    Ref<SpriteRenderer> imageAppPanel;
    Ref<SpriteRenderer> spriteRenderBottomFrame;
    Ref<SpriteRenderer> spriteRenderTopFrame;
    /// Same order as DEFAULT_PACKAGE_APPS.
    std::vector<std::shared_ptr<Sprite>> spritesAppIcons;
    static Ref<VelmoraAds> instance;
    std::vector<std::shared_ptr<Sprite>> spritesIcons;
    std::vector<std::string> stringAppPackages;
    bool isNetworkAvailable = false;
    int appIndex = 0;
    static MainThreadQueue ExecuteOnMainThread;

    void awake() override;
    void onDestroy() override;
    void update() override;

    /// Hides the button, sets the remote default and starts the fetch once the first frame is
    /// over.
    static void Init();
    /// Off the main thread: activates the fetched values and queues the loading.
    static void FetchComplete(RemoteConfig& remote, RemoteFetchTask& fetchTask);
    /// The package identifier of remote entry `index`, or nothing (past the end, another kind,
    /// a bad number).
    std::optional<std::string> getFirebasePanelString(int index) const;
    void openMoreApps();
    void adjustMoreAppsButton(int position);
    /// Shows the button if the last probe found the network and loading has placed it and given
    /// it an icon; otherwise it stays hidden.
    void show();
    void hide();
    void openFirebaseAdmob();

    /// ASCII letters, digits, '_' and '.' only: what may go into a file name and a URL path.
    static bool isSafePackageId(std::string_view package);

private:
    enum class EntryKind { Package, End, Invalid };
    /// An app the list leaves after the skips, with its icon once one is found.
    struct Candidate {
        std::string package;
        std::shared_ptr<Sprite> icon;
    };
    static EntryKind resolveEntry(std::string_view entry, std::string& package);
    Sequence fetchAfterFirstFrame();
    Sequence loadMoreAppsFirebase();
    Sequence switchAdsTimer();
    /// The built-in icon; null when it must come from the cache or a download.
    std::shared_ptr<Sprite> builtInIcon(const std::string& package) const;
    /// Gives `candidates` that lack an icon the cached one, else downloads it
    /// (ICON_DOWNLOADS_AT_ONCE at a time) and caches it. Files are read, decoded and written on
    /// workers. A failed download or a body that is not a PNG leaves the icon null.
    Sequence loadIcons(std::vector<Candidate>& candidates);
    void showIcon();

    bool placed_ = false;
    BackgroundThreads workers_;  // last: joined before the rest goes
};
