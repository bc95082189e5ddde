// bramblecove: reads the command line, starts a window or headless run and opens the splash, which
// leads to the play scene (the play scene at once with --skip-intro, the engine demo with --demo).
// In a browser page the address's query stands in for the command line, and the splash waits
// for its files, the play scene for its own.
#include "app/GameData.h"
#include "content/GameScenes.h"
#include "content/PlayScene.h"
#include "content/demo/DemoScene.h"
#include "input/ColliderPointer.h"
#include "platform/backend/CommandLine.h"
#include "platform/backend/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/services/Settings.h"

#ifdef __EMSCRIPTEN__
#include "content/IntroScenes.h"
#include "kit/AssetCache.h"
#include "kit/View.h"
#include "platform/backend/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/core/SceneManager.h"
#include "platform/services/WebPage.h"

#include <algorithm>
#endif

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
#ifndef __EMSCRIPTEN__
// The /proc link names the running binary even when argv0 is a bare command found through PATH. If
// the link can't be read, argv0 is resolved against the working directory instead. The error code
// keeps a failed read from throwing.
fs::path executableFolder(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

// Next to the executable in a build tree; ../share/bramblecove/assets once installed.
fs::path defaultAssets(const fs::path& exeFolder) {
    std::error_code ec;
    const fs::path installed = exeFolder.parent_path() / "share" / "bramblecove" / "assets";
    if (!fs::is_directory(exeFolder / "assets", ec) && fs::is_directory(installed, ec))
        return installed;
    return exeFolder / "assets";
}
#endif

constexpr int kDemoScene = GameScenes::kCount;

#ifdef __EMSCRIPTEN__
// What the page ships in its assets: the settings a browser needs (the connectivity probe asks
// the publisher's server, which lets the page read its answer).
constexpr const char* kPageSettings = "web-settings.json";

// The page's address query as command-line options: "?lang=es_ES&screen=hub&skip-intro" is
// "--lang es_ES --screen hub --skip-intro". "settings=NAME" names another file of the site's
// assets in place of the page's settings (the boot script fetched it). Anything else is left out
// with a log line.
std::vector<std::string> pageArguments(bool withQuery) {
    const fs::path assets = WebPage::assetsFolder();
    std::vector<std::string> args{"bramblecove", "--assets", assets.string(), "--data-dir",
                                  WebPage::dataFolder().string()};
    std::string settings = kPageSettings;
    const auto query = withQuery ? WebPage::query() : decltype(WebPage::query()){};
    for (const auto& [key, value] : query) {
        if (key == "lang" || key == "screen" || key == "seed") {
            args.insert(args.end(), {"--" + key, value});
        } else if (key == "skip-intro") {
            args.push_back("--skip-intro");
        } else if (key == "settings" && !value.empty() &&
                   value.find_first_of("/\\") == std::string::npos && value != "..") {
            settings = value;
        } else {
            Log::warn("page: the address's '{}' is not an option a page takes", safeText(key));
        }
    }
    args.insert(args.end(), {"--settings", (assets / settings).string()});
    return args;
}

// What the play scene's screens read at the density the page will show: every file the site has
// but the art of other densities, a language's voices (fetched when the language is) and the
// engine demo's own folders.
std::vector<std::string> playFiles(Vec2i window) {
    const float shownWidth = std::min(float(window.x), float(window.y) * kit::view::kMaxAspect);
    const std::string wanted =
        "art-" + std::to_string(kit::AssetCache::pickDensity(int(shownWidth), kit::view::kWidth)) +
        "/";
    std::vector<std::string> files;
    for (const std::string& file : WebPage::siteFiles()) {
        const bool otherDensity = file.starts_with("art-") && !file.starts_with(wanted);
        const bool voice = file.find("/MultilangSounds/") != std::string::npos;
        const bool demo = file.find("/demo/") != std::string::npos;
        if (!otherDensity && !voice && !demo) files.push_back(file);
    }
    return files;
}

// The splash once its files are there, then the play scene's files while it shows.
void openPage(Engine& engine, int first, bool& playFilesArrived) {
    WebPage::fetchAssets(splashFiles(), [&engine, first, &playFilesArrived](const auto&) {
        useShippedFont(WebPage::assetsFolder());
        if (first != GameScenes::kPlay) engine.scenes().loadScene(first);
        WebPage::fetchAssets(playFiles(engine.screenSize()),
                             [&engine, first, &playFilesArrived](const auto&) {
                                 playFilesArrived = true;
                                 if (first == GameScenes::kPlay) engine.scenes().loadScene(first);
                             });
    });
}
#endif
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> screens;
    for (const ScreenEntry& row : kScreens) screens.emplace_back(row.name);
#ifdef __EMSCRIPTEN__
    // A query the command line refuses is said in the console, and the page opens without it.
    CommandLine::Result parsed;
    for (const bool withQuery : {true, false}) {
        const std::vector<std::string> args = pageArguments(withQuery);
        std::vector<const char*> argvPage;
        for (const std::string& arg : args) argvPage.push_back(arg.c_str());
        parsed = CommandLine::parse(int(argvPage.size()), argvPage.data(), WebPage::assetsFolder(),
                                    screens);
        if (parsed.options) break;
        Log::error("page: {}", parsed.error.empty() ? parsed.output : parsed.error);
    }
    if (!parsed.options) return parsed.exitCode;
    parsed.options->platform.assetsFetched = true;
    (void)argc;
    (void)argv;
#else
    CommandLine::Result parsed =
        CommandLine::parse(argc, argv, defaultAssets(executableFolder(argv[0])), screens);
    if (!parsed.options) {
        std::cout << parsed.output;
        if (!parsed.error.empty()) std::cerr << parsed.error << '\n';
        return parsed.exitCode;
    }
#endif
    try {
        const fs::path assets = parsed.options->platform.assetsDir;
        const int first = parsed.options->demo        ? kDemoScene
                          : parsed.options->skipIntro ? GameScenes::kPlay
                                                      : GameScenes::kSplash;
        PlaySceneOptions play;
        play.screen = parsed.options->screen.value_or(-1);
#ifdef __EMSCRIPTEN__
        // The page's frames run it from run() on, after main has returned.
        static Runtime runtime(std::move(*parsed.options));
        static bool playFilesArrived = false;
        play.filesArrived = [] { return playFilesArrived; };
#else
        Runtime runtime(std::move(*parsed.options));
#endif
        Engine& engine = runtime.engine();
        engine.addSystem(std::make_unique<ColliderPointer>());
        GameData::applySettings(Platform::current().settings());

        GameScenes::registerScenes(engine.scenes(), play);
        DemoScene::registerScene(engine.scenes(), kDemoScene, assets);
#ifdef __EMSCRIPTEN__
        openPage(engine, first, playFilesArrived);
#else
        engine.scenes().loadScene(first);
#endif
        return runtime.run();
    } catch (const SettingsError& e) {
        std::cerr << "bramblecove: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "bramblecove: " << e.what() << '\n';
        return 1;
    }
}
