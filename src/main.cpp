// bramblecove: reads the command line, starts a window or headless run and opens the splash, which
// leads to the play scene (the play scene at once with --skip-intro, the engine demo with --demo).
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

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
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

constexpr int kDemoScene = GameScenes::kCount;
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> screens;
    for (const ScreenEntry& row : kScreens) screens.emplace_back(row.name);
    CommandLine::Result parsed =
        CommandLine::parse(argc, argv, defaultAssets(executableFolder(argv[0])), screens);
    if (!parsed.options) {
        std::cout << parsed.output;
        if (!parsed.error.empty()) std::cerr << parsed.error << '\n';
        return parsed.exitCode;
    }
    try {
        const fs::path assets = parsed.options->platform.assetsDir;
        const int first = parsed.options->demo        ? kDemoScene
                          : parsed.options->skipIntro ? GameScenes::kPlay
                                                      : GameScenes::kSplash;
        PlaySceneOptions play;
        play.screen = parsed.options->screen.value_or(-1);
        Runtime runtime(std::move(*parsed.options));
        Engine& engine = runtime.engine();
        engine.addSystem(std::make_unique<ColliderPointer>());
        GameData::applySettings(Platform::current().settings());

        GameScenes::registerScenes(engine.scenes(), play);
        DemoScene::registerScene(engine.scenes(), kDemoScene, assets);
        engine.scenes().loadScene(first);
        return runtime.run();
    } catch (const SettingsError& e) {
        std::cerr << "bramblecove: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "bramblecove: " << e.what() << '\n';
        return 1;
    }
}
