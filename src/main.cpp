// bramblecove: reads the command line, starts a window or headless run and opens the first scene.
#include "content/demo/DemoScene.h"
#include "platform/backend/CommandLine.h"
#include "platform/backend/Runtime.h"
#include "platform/core/Engine.h"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace {
fs::path executableFolder(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine::Result parsed =
        CommandLine::parse(argc, argv, executableFolder(argv[0]) / "assets");
    if (!parsed.options) {
        std::cout << parsed.output;
        if (!parsed.error.empty()) std::cerr << parsed.error << '\n';
        return parsed.exitCode;
    }
    try {
        const fs::path assets = parsed.options->platform.assetsDir;
        Runtime runtime(std::move(*parsed.options));
        // The demo is the first scene until the game's own scenes exist (--demo asks for it then).
        DemoScene::registerScene(runtime.engine().scenes(), 0, assets);
        runtime.engine().scenes().loadScene(0);
        return runtime.run();
    } catch (const std::exception& e) {
        std::cerr << "bramblecove: " << e.what() << '\n';
        return 1;
    }
}
