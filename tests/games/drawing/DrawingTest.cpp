#include <cmath>
#include <set>
#include <vector>

#include "app/Game.h"
#include "app/Tools.h"
#include "games/drawing/DrawingSheet.h"
#include "games/drawing/GameControllerDrawing.h"
#include "games/hub/HubScreen.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "support/GameTest.h"

namespace {

constexpr Screen kScreen = Screen::Drawing;
using Controller = GameControllerDrawing;

/// The drawing game opened from the hub, drawn on at points of the area as the scene has it.
class DrawingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game = &openHub();
        controller = game->gameControllers[screenIndex(kScreen)].as<Controller>().get();
        ASSERT_NE(controller, nullptr);
        open();
    }

    void open() {
        game->selectGame(kScreen);
        step(2);
    }
    void reopen() {
        game->selectGame(Screen::Hub);
        step();
        open();
    }

    /// A point of the drawing area: (0, 0) its bottom-left corner, (1, 1) its top-right one.
    Vec2 at(float u, float v) const {
        // The limits are read again on each call, so the result stays right after the view has
        // changed. Nothing is clamped: with corners at x = -4 and x = 4, u = 0.25 gives -4 + 8 *
        // 0.25 = -2, and a negative u lands left of the area, which outside() relies on.
        const Vec3 a = controller->limitBottomLeft->position();
        const Vec3 b = controller->limitTopRight->position();
        return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * v};
    }
    /// A point just outside the area's left edge, on the sheet's margin.
    Vec2 outside(float v) const { return at(-0.01f, v); }

    /// Down at the first point, a move to each of the others, up at the last; a frame each.
    void stroke(const std::vector<Vec2>& points) {
        // Needs at least one point, as front() and back() are undefined on an empty vector.
        // Touching down inside the area opens a line without recording a point, so a stroke of two
        // inside points leaves a line with one position, the second.
        touchDown(points.front());
        step();
        for (std::size_t k = 1; k < points.size(); ++k) {
            touchMove(points[k]);
            step();
        }
        touchUp(points.back());
        step();
    }

    // Returns the lines oldest first, so back() is the newest. Objects already marked for
    // destruction may still hang under the parent until the frame is over and are left out; that
    // lets a test look right after a delete. The pointers stay valid only as long as the lines do,
    // so the list is fetched anew after each change.
    std::vector<LineRenderer*> lines() const {
        std::vector<LineRenderer*> out;
        Transform& parent = *controller->parentDestructible;
        for (std::size_t k = 0; k < parent.childCount(); ++k) {
            Object& o = parent.child(k)->object();
            if (!o.isDestroying()) out.push_back(o.getComponent<LineRenderer>());
        }
        return out;
    }
    Vec2 point(const LineRenderer& line, std::size_t i) const { return Vec2(line.position(i)); }

    AudioSource& audio() const { return *controller->object().getComponent<AudioSource>(); }
    Object& sparkle() const { return *controller->shineParticles; }
    Vec2 paletteEntry(int i) const { return Vec2(controller->colors[i]->position()); }
    void choose(int i) { tap(paletteEntry(i)); }
    Vec2 control(const char* name) const {
        return Vec2(controller->object().findChild(name)->transform().position());
    }
    /// Pencils out of their resting place, given the palette with the eraser chosen.
    std::vector<int> pencilsOut(const std::vector<Vec3>& rest) const {
        // Compares exactly, so a pencil put back even slightly off its place counts as out. Local
        // positions are used because the palette as a whole moves with the view. The loop ends
        // before ERASER, so the eraser is not reported even if it moved.
        std::vector<int> out;
        for (int i = 0; i < Controller::ERASER; ++i) {
            if (controller->colors[i]->localPosition() != rest[i]) out.push_back(i);
        }
        return out;
    }
    // Choosing the eraser first puts back whichever pencil was picked on opening; otherwise that
    // pencil's shifted position would be recorded as its resting one. The result has the same
    // indices as colors.
    std::vector<Vec3> restingPalette() {
        choose(Controller::ERASER);
        std::vector<Vec3> rest;
        for (const auto& entry : controller->colors) rest.push_back(entry->localPosition());
        return rest;
    }
    void expectNear(Vec2 got, Vec2 want) const {
        EXPECT_NEAR(got.x, want.x, 0.02f);
        EXPECT_NEAR(got.y, want.y, 0.02f);
    }

    Game* game = nullptr;
    Controller* controller = nullptr;
};

TEST_F(DrawingTest, StrokesBecomeLinesInsideTheAreaOnly) {
    // A tap opens a line and leaves no mark; it takes two moves to make one.
    tap(at(0.5f, 0.5f));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]->positionCount(), 0u);

    // Out and back: two lines, nothing joins the exit point to the re-entry point.
    stroke({at(0.2f, 0.2f), at(0.3f, 0.2f), outside(0.2f), outside(0.4f), at(0.1f, 0.4f),
            at(0.2f, 0.4f)});
    ASSERT_EQ(lines().size(), 3u);
    // A line opened by touching down starts empty, while one opened by a move into the area
    // records that point at once. So the first line holds only (0.3, 0.2), and the one after
    // re-entry holds both (0.1, 0.4) and (0.2, 0.4).
    EXPECT_EQ(lines()[1]->positionCount(), 1u);
    expectNear(point(*lines()[1], 0), at(0.3f, 0.2f));
    ASSERT_EQ(lines()[2]->positionCount(), 2u);
    expectNear(point(*lines()[2], 0), at(0.1f, 0.4f));
    expectNear(point(*lines()[2], 1), at(0.2f, 0.4f));

    // Begun outside: the line starts where the finger enters.
    stroke({outside(0.6f), at(0.1f, 0.6f), at(0.2f, 0.6f)});
    ASSERT_EQ(lines().size(), 4u);
    expectNear(point(*lines()[3], 0), at(0.1f, 0.6f));

    // Each line above the one before, in the colour of the pencil chosen.
    for (std::size_t k = 1; k < lines().size(); ++k)
        EXPECT_EQ(lines()[k]->sortingOrder(), lines()[k - 1]->sortingOrder() + 1);
    choose(4);
    stroke({at(0.5f, 0.8f), at(0.6f, 0.8f)});
    EXPECT_EQ(lines().back()->startColor(), Color::rgba8(0x1C, 0xB0, 0xE2));
    EXPECT_TRUE(lines().back()->object().compareTag("PaintLine"));
}

TEST_F(DrawingTest, TheAreaTestIsStrict) {
    const Vec3 a = controller->limitBottomLeft->position();
    const Vec3 b = controller->limitTopRight->position();
    const Vec2 middle = at(0.5f, 0.5f);
    // Each point has one coordinate exactly on a limit and the other in the middle, so a single
    // comparison decides each case. The handlers are called directly to pass these values on
    // unchanged; a tiny shift inwards on the way would open a line.
    for (Vec2 edge :
         {Vec2(a.x, middle.y), Vec2(b.x, middle.y), Vec2(middle.x, a.y), Vec2(middle.x, b.y)}) {
        controller->onTouchBegan(0, edge);
        controller->onTouchMoved(0, edge);
        controller->onTouchEnded(0, edge);
    }
    EXPECT_TRUE(lines().empty());
}

TEST_F(DrawingTest, TheStrokeSoundLoopsWhileTheFingerIsInside) {
    touchDown(at(0.5f, 0.5f));
    step();
    EXPECT_TRUE(audio().isPlaying());
    EXPECT_TRUE(audio().loop());
    EXPECT_EQ(audio().clip(), controller->audioClipPencil);
    // The sound follows the line and not the finger: it stops when the finger leaves the area,
    // although the touch goes on, and starts again on re-entry.
    touchMove(outside(0.5f));
    step();
    EXPECT_FALSE(audio().isPlaying());
    touchMove(at(0.5f, 0.6f));
    step();
    EXPECT_TRUE(audio().isPlaying());
    touchUp(at(0.5f, 0.6f));
    step();
    EXPECT_FALSE(audio().isPlaying());
    // The loop flag is cleared too, as the source would otherwise repeat the next clip played on
    // it.
    EXPECT_FALSE(audio().loop());

    // A cancelled touch has no end, and closes the stroke all the same.
    touchDown(at(0.5f, 0.5f));
    step();
    touchCancel();
    step();
    EXPECT_FALSE(audio().isPlaying());
}

TEST_F(DrawingTest, TheEraserPaintsWhiteWithASparkleThatFollowsTheFinger) {
    choose(Controller::ERASER);
    touchDown(at(0.3f, 0.3f));
    step();
    EXPECT_TRUE(sparkle().activeSelf());
    expectNear(Vec2(sparkle().transform().position()), at(0.3f, 0.3f));
    EXPECT_EQ(audio().clip(), controller->audioClipEraser);
    touchMove(at(0.4f, 0.3f));
    step();
    expectNear(Vec2(sparkle().transform().position()), at(0.4f, 0.3f));
    touchMove(outside(0.3f));
    step();
    // While the finger is outside, the sparkle waits at the last point inside, (0.4, 0.3), and
    // stays active because the stroke is not over yet.
    expectNear(Vec2(sparkle().transform().position()), at(0.4f, 0.3f));
    EXPECT_TRUE(sparkle().activeSelf());
    // A pencil chosen by another finger mid-stroke does not leave the sparkle behind.
    tap(paletteEntry(1), 1);
    touchUp(outside(0.3f));
    step();
    EXPECT_FALSE(sparkle().activeSelf());
    // The line was opened with the eraser, so it stays white although pencil 1 was chosen before
    // the finger lifted.
    EXPECT_EQ(lines().back()->startColor(), Color::white());
}

TEST_F(DrawingTest, ChoosingMovesThePencilOutAndTheHighlightWithIt) {
    const std::vector<Vec3> rest = restingPalette();
    EXPECT_TRUE(pencilsOut(rest).empty());
    EXPECT_TRUE(controller->shineEraser->object().activeSelf());
    EXPECT_FALSE(controller->shine->object().activeSelf());

    // Going from 2 to 5 shows that the earlier pencil goes back. Choosing 5 twice shows that the
    // shift is measured from the resting place: the offset must still be 0.4 on each axis, not
    // 0.8.
    for (int pencil : {2, 5, 5}) {
        choose(pencil);
        EXPECT_EQ(pencilsOut(rest), std::vector<int>{pencil});
        const Vec3 moved = controller->colors[pencil]->localPosition() - rest[pencil];
        EXPECT_NEAR(moved.x, 0.4f, 1e-5f);
        EXPECT_NEAR(moved.y, 0.4f, 1e-5f);
        EXPECT_TRUE(controller->shine->object().activeSelf());
        EXPECT_FALSE(controller->shineEraser->object().activeSelf());
        EXPECT_EQ(controller->shine->position(), controller->colors[pencil]->position());
    }
    choose(Controller::ERASER);
    EXPECT_TRUE(pencilsOut(rest).empty());
}

TEST_F(DrawingTest, AfterDeletingTheLinesAreGoneAndNewOnesStartAtOrderSix) {
    stroke({at(0.2f, 0.2f), at(0.3f, 0.3f)});
    stroke({at(0.4f, 0.2f), at(0.5f, 0.3f)});
    tap(control("DeleteButton"));
    EXPECT_TRUE(lines().empty());
    // Three strokes at heights 0.2, 0.3 and 0.4 of the area. Their orders must be 6, 7 and 8, so
    // the count restarts after a delete and does not go on from the two lines removed.
    for (int k = 0; k < 3; ++k) stroke({at(0.2f, 0.2f + 0.1f * k), at(0.3f, 0.2f + 0.1f * k)});
    ASSERT_EQ(lines().size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(lines()[k]->sortingOrder(), 6 + k);
}

TEST_F(DrawingTest, ClearingUnderAFingerGoesOnInANewLine) {
    touchDown(at(0.2f, 0.2f));
    step();
    touchMove(at(0.3f, 0.2f));
    step();
    // Called directly while the finger is still down, so the stroke loses its line halfway. The
    // next move must open a new line from its own point instead of writing to the one being
    // destroyed; only (0.4, 0.2) is left at the end.
    controller->deleteDraw();
    step();
    touchMove(at(0.4f, 0.2f));
    step();
    touchUp(at(0.4f, 0.2f));
    step();
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]->positionCount(), 1u);
    expectNear(point(*lines()[0], 0), at(0.4f, 0.2f));
}

TEST_F(DrawingTest, OneFingerDrawsAtATimeAndAnyFingerMayBeIt) {
    // A hand resting on the table holds finger 0; the drawing finger is 1.
    touchDown(outside(0.9f), 0);
    step();
    // Finger 0 came down outside the area and so did not claim the drawing. Finger 1 does, and
    // finger 2 is ignored while finger 1 draws, even though it is inside the area and moves in the
    // same frame.
    touchDown(at(0.2f, 0.2f), 1);
    step();
    touchDown(at(0.6f, 0.6f), 2);
    step();
    touchMove(at(0.3f, 0.2f), 1);
    touchMove(at(0.7f, 0.6f), 2);
    step();
    ASSERT_EQ(lines().size(), 1u);
    ASSERT_EQ(lines()[0]->positionCount(), 1u);
    expectNear(point(*lines()[0], 0), at(0.3f, 0.2f));
    // Another finger lifting does not end the stroke; once it is over, a finger still down
    // draws when it moves.
    touchUp(at(0.7f, 0.6f), 2);
    step();
    EXPECT_TRUE(audio().isPlaying());
    // Finger 2 comes down again before finger 1 lifts, so its touch down opens nothing. After the
    // lift its next move has to start the line, which therefore begins at (0.7, 0.6) and not where
    // the finger landed.
    touchDown(at(0.6f, 0.6f), 2);
    step();
    touchUp(at(0.3f, 0.2f), 1);
    step();
    EXPECT_FALSE(audio().isPlaying());
    touchMove(at(0.7f, 0.6f), 2);
    step();
    ASSERT_EQ(lines().size(), 2u);
    expectNear(point(*lines()[1], 0), at(0.7f, 0.6f));
    EXPECT_TRUE(audio().isPlaying());
}

TEST_F(DrawingTest, ReopeningKeepsTheDrawingAndPicksANewRandomPencil) {
    const std::vector<Vec3> rest = restingPalette();
    stroke({at(0.2f, 0.2f), at(0.3f, 0.3f)});
    const int lastOrder = lines().back()->sortingOrder();
    std::set<int> picked;
    for (int round = 0; round < 30; ++round) {
        game->selectGame(Screen::Hub);
        step();
        game->selectGame(kScreen);
        EXPECT_TRUE(pencilsOut(rest).empty()) << "before the first frame is over";
        step();
        const std::vector<int> out = pencilsOut(rest);
        ASSERT_EQ(out.size(), 1u) << "round " << round;
        picked.insert(out[0]);
        EXPECT_EQ(controller->shine->position(), controller->colors[out[0]]->position());
        EXPECT_TRUE(controller->shine->object().activeSelf());
        EXPECT_FALSE(controller->shineEraser->object().activeSelf());
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2, 3, 4, 5}));
    // Left again before the pencil was picked: nothing was out, so nothing is put back.
    game->selectGame(Screen::Hub);
    step();
    game->selectGame(kScreen);
    game->selectGame(Screen::Hub);
    step();
    open();
    EXPECT_EQ(pencilsOut(rest).size(), 1u);
    ASSERT_EQ(lines().size(), 1u);
    // New lines go above the ones kept, so they (and the eraser) cover them.
    stroke({at(0.2f, 0.3f), at(0.3f, 0.2f)});
    EXPECT_GT(lines().back()->sortingOrder(), lastOrder);
}

TEST_F(DrawingTest, LeavingMidStrokeEndsIt) {
    choose(Controller::ERASER);
    touchDown(at(0.2f, 0.2f));
    step();
    touchMove(at(0.3f, 0.2f));
    step();
    pressBack();
    step();
    EXPECT_EQ(currentScreen(), Screen::Hub);
    EXPECT_FALSE(audio().isPlaying());
    touchUp(at(0.3f, 0.2f));
    step();
    open();
    EXPECT_FALSE(sparkle().activeSelf());
    touchDown(at(0.6f, 0.6f));
    step();
    touchMove(at(0.7f, 0.6f));
    step();
    touchUp(at(0.7f, 0.6f));
    step();
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0]->positionCount(), 1u);
}

TEST_F(DrawingTest, TheSavedPictureHangsOnTheHubsSlot) {
    choose(0);
    std::vector<Vec2> across;
    for (int k = 1; k < 10; ++k) across.push_back(at(0.1f * float(k), 0.5f));
    stroke(across);
    Object& hub = game->gameControllers[screenIndex(Screen::Hub)]->object();
    const auto* slot = hub.findChild(kHubPictureSlot)->getComponent<SpriteRenderer>();
    const Vec3 place = slot->transform().position();
    // Two presses in one frame save once.
    controller->saveDrawFunc();
    tap(control("SaveButton"));
    step();
    EXPECT_EQ(currentScreen(), Screen::Hub);

    ASSERT_NE(slot->sprite(), nullptr);
    const Texture& picture = *slot->sprite()->texture();
    EXPECT_EQ(picture.size(), Vec2i(Controller::PICTURE_WIDTH, Controller::PICTURE_HEIGHT));
    EXPECT_EQ(slot->sprite()->size(), Vec2(41.f, 32.f));
    EXPECT_NEAR(slot->transform().localScale().x, 0.03893623f, 1e-7f);
    EXPECT_EQ(slot->transform().position(), place);

    // The paper is in it, and the red stroke across its middle.
    const Color32 red(0xFB, 0x36, 0x3C);
    int redPixels = 0;
    for (int x = 0; x < picture.width(); ++x) {
        const Color32 c = picture.getPixel(x, picture.height() / 2);
        if (std::abs(c.r - red.r) + std::abs(c.g - red.g) + std::abs(c.b - red.b) < 12) ++redPixels;
    }
    EXPECT_GT(redPixels, picture.width() / 2);
    EXPECT_EQ(picture.getPixel(picture.width() / 2, picture.height() / 5), Color32(255, 255, 255));

    // A second save replaces the picture.
    open();
    tap(control("DeleteButton"));
    tap(control("SaveButton"));
    step();
    ASSERT_NE(slot->sprite()->texture().get(), &picture);
    EXPECT_EQ(slot->sprite()->texture()->getPixel(205, 160), Color32(255, 255, 255));
}

/// A sheet with strokes of every kind: pencils, one stroke long enough to be painted while it is
/// drawn, the eraser across two of them, and a stroke still under the finger.
class DrawingPictureTest : public DrawingTest {
protected:
    void drawEveryKindOfStroke() {
        choose(0);
        stroke({at(0.1f, 0.2f), at(0.5f, 0.25f), at(0.9f, 0.2f)});
        choose(4);
        std::vector<Vec2> spiral;
        for (int k = 0; k < 200; ++k) {
            const float a = 0.15f * float(k), r = 0.02f + 0.0015f * float(k);
            spiral.push_back(at(0.5f + r * std::cos(a), 0.6f + 1.5f * r * std::sin(a)));
        }
        stroke(spiral);
        choose(Controller::ERASER);
        stroke({at(0.45f, 0.1f), at(0.5f, 0.5f), at(0.55f, 0.9f)});
        choose(2);
        touchDown(at(0.1f, 0.9f));
        step();
        for (int k = 0; k < 100; ++k) {
            touchMove(at(0.1f + 0.007f * float(k), 0.85f - 0.1f * float(k % 2)));
            step();
        }
    }

    /// The sheet on screen, with the stroke under the finger, against the same strokes drawn line
    /// by line over blank paper, as the screen showed them before any stroke was painted: the
    /// share of pixels that differ. Leaves the reference in `lastReference`.
    double differenceFromLinesDrawn() {
        // The tape lies over the sheet, not in the picture.
        for (Object* tape : tapes()) tape->setActive(false);
        const std::vector<Color32> ours = sheetOnScreen()->getPixels();
        for (LineRenderer* line : lines()) {
            line->setEnabled(true);
            line->setDrawnFrom(0);
        }
        controller->sheet->picture().clear();
        step();  // a frame drawn anew
        lastReference = sheetOnScreen();
        for (Object* tape : tapes()) tape->setActive(true);
        const std::vector<Color32> drawn = lastReference->getPixels();
        std::size_t differ = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const Color32 a = ours[i], b = drawn[i];
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6) ++differ;
        }
        return double(differ) / double(ours.size());
    }
    /// The screen's pixels where the sheet's picture lies.
    std::shared_ptr<Texture> sheetOnScreen() {
        const CanvasTexture& picture = controller->sheet->picture();
        const Vec3 lo = camera().worldToScreen(Vec3(picture.worldMin(), 0.f));
        const Vec2i size = picture.texture()->size();
        auto screen = Texture::create(size.x, size.y, Texture::Format::RGB24);
        EXPECT_TRUE(screen->readPixels(
            Rect(std::round(lo.x), std::round(lo.y), float(size.x), float(size.y)), 0, 0));
        return screen;
    }
    std::vector<Object*> tapes() const {
        std::vector<Object*> out;
        Object& sheet = controller->sheet->object();
        for (std::size_t k = 0; k < sheet.childCount(); ++k) out.push_back(sheet.child(k));
        return out;
    }
    std::size_t renderersDrawn() {
        RenderSystem& render = *RenderSystem::find();
        std::vector<Color32> ignored;
        render.readPixels(Rect(0, 0, 1, 1), ignored);
        return render.stats().renderersDrawn;
    }

    std::shared_ptr<Texture> lastReference;
};

TEST_F(DrawingPictureTest, TheSheetHoldsWhatDrawingEveryLineWouldShow) {
    drawEveryKindOfStroke();
    // Only the stroke under the finger is drawn as a line, and only its last points.
    for (LineRenderer* line : lines()) EXPECT_EQ(line->enabled(), line == lines().back());
    const std::size_t painted = lines().back()->drawnFrom();
    EXPECT_GT(painted, 0u);
    EXPECT_LT(differenceFromLinesDrawn(), 5e-5);

    // The view changes: the sheet is made again at the new pixels, with every line in it.
    for (LineRenderer* line : lines()) line->setEnabled(line == lines().back());
    lines().back()->setDrawnFrom(painted);
    engine().setScreenSize({2400, 1080});
    step();
    EXPECT_LT(differenceFromLinesDrawn(), 5e-5);
}

TEST_F(DrawingPictureTest, TheSavedPictureIsTheOneLinesDrawnOnScreenWouldGive) {
    drawEveryKindOfStroke();
    tap(control("SaveButton"), 1);
    step();
    Object& hub = game->gameControllers[screenIndex(Screen::Hub)]->object();
    const Texture& saved =
        *hub.findChild(kHubPictureSlot)->getComponent<SpriteRenderer>()->sprite()->texture();
    open();
    differenceFromLinesDrawn();
    const auto before = Helpers::Tools::ScaleTexture(*lastReference, saved.width(), saved.height());
    std::size_t differ = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x) {
            const Color32 a = saved.getPixel(x, y), b = before->getPixel(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12) ++differ;
        }
    EXPECT_LT(double(differ) / double(saved.width() * saved.height()), 1e-4);
}

TEST_F(DrawingPictureTest, AFrameDrawsTheSheetAndOnlyTheStrokeUnderTheFinger) {
    stroke({at(0.2f, 0.2f), at(0.3f, 0.3f)});
    const std::size_t drawn = renderersDrawn();
    for (int k = 0; k < 20; ++k) stroke({at(0.05f * k, 0.4f), at(0.05f * k, 0.6f)});
    EXPECT_EQ(renderersDrawn(), drawn);
    // A long stroke is painted as it goes: what is drawn of it stays short.
    touchDown(at(0.1f, 0.1f));
    step();
    for (int k = 0; k < 300; ++k) {
        touchMove(at(0.1f + 0.0025f * float(k), 0.1f + 0.002f * float(k % 7)));
        step();
    }
    const LineRenderer& open = *lines().back();
    EXPECT_EQ(open.positionCount(), 300u);
    EXPECT_LE(open.positionCount() - open.drawnFrom(), 65u);
    EXPECT_EQ(renderersDrawn(), drawn + 1);
}

TEST_F(DrawingPictureTest, TheEraserAndTheBinClearTheSheet) {
    const auto sheetAt = [&](Vec2 world) {
        const DrawingSheet& sheet = *controller->sheet;
        const Vec3 lo = camera().worldToScreen(Vec3(sheet.picture().worldMin(), 0.f));
        const Vec3 p = camera().worldToScreen(Vec3(world, 0.f));
        return sheet.picture().texture()->getPixel(int(p.x - std::round(lo.x)),
                                                   int(p.y - std::round(lo.y)));
    };
    const Color32 paper(255, 255, 255);
    choose(3);
    stroke({at(0.1f, 0.5f), at(0.15f, 0.5f), at(0.8f, 0.5f)});
    EXPECT_NE(sheetAt(at(0.3f, 0.5f)), paper);
    EXPECT_NE(sheetAt(at(0.7f, 0.5f)), paper);
    choose(Controller::ERASER);
    stroke({at(0.3f, 0.2f), at(0.3f, 0.3f), at(0.3f, 0.7f)});
    EXPECT_EQ(sheetAt(at(0.3f, 0.5f)), paper);
    EXPECT_NE(sheetAt(at(0.7f, 0.5f)), paper);
    tap(control("DeleteButton"));
    for (const Color32& c : controller->sheet->picture().texture()->getPixels()) {
        ASSERT_EQ(c, paper);
    }
}

TEST_F(DrawingTest, ThePaletteAndTheAreaFollowTheBottomOfTheView) {
    const float area = controller->limitBottomLeft->position().y;
    const Vec3 palette = controller->colorsPos->position();
    const Vec2 corner = Vec2(camera().screenToWorld(Vec3(0.f)));
    engine().setScreenSize({1024, 768});
    step(2);
    const Vec2 moved = Vec2(camera().screenToWorld(Vec3(0.f)));
    // Makes sure the narrower screen really lowers the bottom of the view by more than one unit;
    // without that the comparisons below would hold even if nothing followed the view. The area is
    // checked in height only, the palette in both directions.
    ASSERT_LT(moved.y, corner.y - 1.f);
    EXPECT_NEAR(controller->limitBottomLeft->position().y - area, moved.y - corner.y, 1e-4f);
    EXPECT_NEAR(controller->colorsPos->position().y - palette.y, moved.y - corner.y, 1e-4f);
    EXPECT_NEAR(controller->colorsPos->position().x - palette.x, moved.x - corner.x, 1e-4f);
}

TEST_F(DrawingTest, WhatAChildReachesIsInViewFrom4To3To21To9) {
    choose(5);  // a pencil out of the palette reaches farthest
    for (Vec2i size : {Vec2i(1024, 768), Vec2i(1280, 720), Vec2i(2520, 1080)}) {
        engine().setScreenSize(size);
        step(2);
        const Vec3 lo = camera().screenToWorld(Vec3(0.f));
        const Vec3 hi = camera().screenToWorld(Vec3(float(size.x), float(size.y), 0.f));
        std::vector<Object*> reached{controller->exitBtn.get(),
                                     controller->object().findChild("SaveButton"),
                                     controller->object().findChild("DeleteButton")};
        for (const auto& entry : controller->colors) reached.push_back(&entry->object());
        for (Object* o : reached) {
            const Bounds b = o->getComponent<SpriteRenderer>()->bounds();
            EXPECT_GE(b.min().x, lo.x) << o->name() << " at " << size.x << "x" << size.y;
            EXPECT_GE(b.min().y, lo.y) << o->name() << " at " << size.x << "x" << size.y;
            EXPECT_LE(b.max().x, hi.x) << o->name() << " at " << size.x << "x" << size.y;
            EXPECT_LE(b.max().y, hi.y) << o->name() << " at " << size.x << "x" << size.y;
        }
        // The whole sheet and its tape are in view, and the area lies on the sheet.
        std::vector<Bounds> paper{controller->sheet->bounds()};
        for (std::size_t k = 0; k < controller->sheet->object().childCount(); ++k)
            paper.push_back(
                controller->sheet->object().child(k)->getComponent<SpriteRenderer>()->bounds());
        for (const Bounds& b : paper) {
            EXPECT_GE(b.min().x, lo.x) << size.x << "x" << size.y;
            EXPECT_GE(b.min().y, lo.y) << size.x << "x" << size.y;
            EXPECT_LE(b.max().x, hi.x) << size.x << "x" << size.y;
            EXPECT_LE(b.max().y, hi.y) << size.x << "x" << size.y;
        }
        const Vec2 a = at(0.f, 0.f), b = at(1.f, 1.f);
        EXPECT_TRUE(paper[0].contains2D(a) && paper[0].contains2D(b));
    }
}

}  // namespace
