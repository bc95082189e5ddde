// The engine's demo scene in a browser page. The page draws its first frame as soon as it runs
// (the demo's sky, nothing fetched yet) while the demo's art, sounds and font are fetched; the
// demo is built once they have arrived. A press of its sound button is counted in the store, so
// the page shows what the store keeps across reloads.
//
// For the browser tests the page answers through a few exported functions: the scene as the
// headless scene dump writes it, what the frame's input saw, and the count in the store.
#include "content/demo/DemoScene.h"
#include "platform/backend/EngineSystems.h"
#include "platform/backend/Runtime.h"
#include "platform/backend/SceneDump.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Platform.h"
#include "platform/services/WebPage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIRect.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

// clang-format off
EM_JS(void, bc_demo_input, (int began, int ended, int cancelled, int held, int mostHeld), {
    Module.bcInput =
        {began : began, ended : ended, cancelled : cancelled, held : held, mostHeld : mostHeld};
});
// clang-format on

// A point across the canvas (0..1, from the top left) in the page's CSS pixels.
// clang-format off
EM_JS(int, bc_demo_css_point_js, (float x, float y, char* out, int size), {
    var box = Module.canvas.getBoundingClientRect();
    return stringToUTF8((box.left + x * box.width) + " " + (box.top + y * box.height), out, size);
});
// clang-format on

namespace {
constexpr int kArriving = 0;

std::string bc_demo_css_point(float x, float y) {
    char text[64];
    return std::string(text, std::size_t(bc_demo_css_point_js(x, y, text, sizeof text)));
}
constexpr int kDemo = 1;
constexpr const char* kPressesKey = "demo_sound_presses";

Runtime* runtime = nullptr;

// What the frames' input saw, for the tests: fingers at once, and how touches ended.
class InputProbe : public Component {
public:
    void update() override {
        int held = 0;
        for (const Touch& t : Input::touches()) {
            if (t.phase == TouchPhase::Began) ++began_;
            if (t.phase == TouchPhase::Ended) ++ended_;
            if (t.phase == TouchPhase::Canceled) ++cancelled_;
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) ++held;
        }
        most_ = std::max(most_, held);
        bc_demo_input(began_, ended_, cancelled_, held, most_);
    }

private:
    int began_ = 0, ended_ = 0, cancelled_ = 0, most_ = 0;
};

void buildArriving() {
    Object* camera = Object::create("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 0, -10});
    camera->addComponent<Camera>()->setBackgroundColor(Color::rgba8(126, 200, 242));
    Object* probe = Object::create("Input Probe");
    probe->addComponent<InputProbe>();
    Object::dontDestroyOnLoad(probe);
}

void countPress() {
    KeyValueStore& store = Platform::current().store();
    store.setInt(kPressesKey, store.getInt(kPressesKey) + 1);
}

void countPresses() {
    Object* button = Object::find("Sound Button");
    if (!button || !button->getComponent<UIButton>()) {
        Log::error("demo page: the demo has no sound button");
        return;
    }
    button->getComponent<UIButton>()->onClick().add(countPress);
}
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* bc_demo_scene() {
    static std::string text;
    text = runtime ? SceneDump::toJson(runtime->engine()).dump() : "{}";
    return text.c_str();
}
// Where the named object is on the page, in CSS pixels from the top left ("x y"); empty when
// there is none. A user-interface element gives its rectangle's centre.
EMSCRIPTEN_KEEPALIVE const char* bc_demo_page_point(const char* name) {
    static std::string text;
    text.clear();
    Object* object = runtime ? Object::find(name) : nullptr;
    const Camera* camera = Camera::main();
    if (!object || !camera) return text.c_str();
    Vec2 screen;
    if (const UIRect* rect = object->getComponent<UIRect>()) {
        const Rect r = rect->screenRect();
        screen = {r.x + r.width / 2, r.y + r.height / 2};
    } else {
        screen = Vec2(camera->worldToScreen(object->transform().position()));
    }
    const Vec2i size = runtime->engine().screenSize();
    text = bc_demo_css_point(screen.x / float(size.x), 1.f - screen.y / float(size.y));
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int bc_demo_presses() {
    return runtime ? Platform::current().store().getInt(kPressesKey) : -1;
}
// A press counted as the button counts it, for a test that reloads in the same task.
EMSCRIPTEN_KEEPALIVE void bc_demo_count_press() {
    if (runtime) countPress();
}
}

int main() {
    RunOptions options;
    options.platform.assetsDir = WebPage::assetsFolder();
    options.platform.dataDir = WebPage::dataFolder();
    options.platform.assetsFetched = true;
    try {
        static Runtime page(std::move(options));
        runtime = &page;
        SceneManager& scenes = page.engine().scenes();
        scenes.registerScene(kArriving, "Arriving", [](Scene&) { buildArriving(); });
        const std::filesystem::path assets = WebPage::assetsFolder();
        scenes.registerScene(kDemo, "Demo", [assets](Scene&) {
            DemoScene::build(assets);
            countPresses();
            EM_ASM(performance.mark('bc-demo-built'));
        });
        scenes.loadScene(kArriving);
        WebPage::fetchAssets(DemoScene::files(), [assets](const std::vector<std::string>&) {
            useShippedFont(assets);
            runtime->engine().scenes().loadScene(kDemo);
        });
        return page.run();
    } catch (const std::exception& e) {
        Log::error("demo page: {}", e.what());
        return 1;
    }
}
