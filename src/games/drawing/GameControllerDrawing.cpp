/*
 * Turns touches into strokes on the sheet and runs the palette, erasing, clearing and saving. A
 * stroke is a line object under parentDestructible: its newest points are drawn live, older ones
 * are painted into the sheet's picture, and the object is kept so that a picture made anew can be
 * repainted. One finger owns the stroke at a time, through isIn and strokeFinger. lateUpdate keeps
 * the palette, the area and the sheet in step with the camera's view. Saving closes the stroke,
 * scales the picture for the hub's slot and goes back to the hub.
 */
#include "games/drawing/GameControllerDrawing.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/Tools.h"
#include "games/drawing/DrawingSheet.h"
#include "games/drawing/HubPicture.h"
#include "input/TouchHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace {
/// The palette's place and the area's bottom, from the view's bottom-left corner.
const Vec2 PALETTE_FROM_CORNER{0.7f, 1.1f};
constexpr float AREA_BOTTOM_FROM_CORNER = 0.3f;
/// How far a chosen pencil comes out of the palette.
constexpr float PENCIL_OUT = 0.4f;
// Matches the palette's draw orders: pencils 0 to 3 are at 3 and the others at 5, so the highlight
// lies behind the chosen pencil at 2 or 4.
constexpr int SHINE_ORDER_LOW = 2;
constexpr int SHINE_ORDER_HIGH = 4;
// Half of this, 0.1, is what a line can reach past the area, so the capture margins must not be
// smaller.
constexpr float LINE_WIDTH = 0.2f;
constexpr int LINE_ROUND_VERTICES = 10;
constexpr int FIRST_LINE_ORDER = 2;
constexpr int LINE_ORDER_AFTER_DELETE = 6;
/// The picture (and the sheet) reaches a little past the area (world units), so line ends are
/// kept.
const Vec3 CAPTURE_MARGIN_MIN{-0.1f, -0.1f, 0.f};
const Vec3 CAPTURE_MARGIN_MAX{0.1f, 0.2f, 0.f};
/// Points of the open stroke drawn every frame before they are painted into the sheet.
constexpr std::size_t OPEN_STROKE_POINTS = 64;
}  // namespace

void GameControllerDrawing::awake() {
    touchHandler = getComponent<TouchHandler>();
    Audio = getComponent<AudioSource>();
    if (!Audio) Log::error("Require a AudioSource component");
    if (!touchHandler) {
        Log::error("GameControllerDrawing: no TouchHandler on '{}'", object().name());
        return;
    }
    touchHandler->touchBegan.add(this, &GameControllerDrawing::onTouchBegan);
    touchHandler->touchMoved.add(this, &GameControllerDrawing::onTouchMoved);
    touchHandler->touchEnded.add(this, &GameControllerDrawing::onTouchEnded);
    touchHandler->touchCanceled.add(this, &GameControllerDrawing::onTouchCanceled);
    touchHandler->active = true;
}

void GameControllerDrawing::start() { placeOnView(); }

// The order matters: placeOnView may move the bottom limit, which fitSheet reads.
void GameControllerDrawing::lateUpdate() {
    placeOnView();
    fitSheet();
}

// The "picture" entry is left out while the slot has no sprite.
void GameControllerDrawing::describe(nlohmann::json& out) const {
    out["color"] = actualColor;
    // The slot's own renderer does not say whether it holds a sprite.
    if (const SpriteRenderer* slot = draw.get(); slot && slot->sprite()) {
        const Rect& picture = slot->sprite()->region();
        out["picture"] = {picture.width, picture.height};
    }
}

void GameControllerDrawing::placeOnView() {
    const Camera* camera = cam.get();
    if (!camera) return;
    const Vec3 corner = camera->screenToWorld(Vec3(0.f));
    // Works again only when the view's corner has moved; placed_ lets the first call through
    // whatever the corner is.
    if (placed_ && corner.x == placedFor_.x && corner.y == placedFor_.y) return;
    placed_ = true;
    placedFor_ = corner;
    if (colorsPos) {
        // With the corner at (-9, -5) the palette goes to (-8.3, -3.9) and the area's bottom to y
        // = -4.7.
        colorsPos->setPosition(
            {corner.x + PALETTE_FROM_CORNER.x, corner.y + PALETTE_FROM_CORNER.y, 0.f});
    }
    if (limitBottomLeft) {
        const Vec3 p = limitBottomLeft->position();
        limitBottomLeft->setPosition({p.x, corner.y + AREA_BOTTOM_FROM_CORNER, p.z});
    }
}

// On most calls the fit changes nothing and this returns early. When the picture was made anew it
// is blank, so the kept lines are painted into it again in child order.
void GameControllerDrawing::fitSheet() {
    DrawingSheet* paper = sheet.get();
    const Camera* camera = Camera::main();
    if (!paper || !camera || !limitBottomLeft || !limitTopRight) return;
    const Vec3 lo = limitBottomLeft->position() + CAPTURE_MARGIN_MIN;
    const Vec3 hi = limitTopRight->position() + CAPTURE_MARGIN_MAX;
    if (!paper->fit(*camera, Vec2(lo), Vec2(hi))) return;
    Transform* lines = parentDestructible.get();
    for (std::size_t k = 0; lines && k < lines->childCount(); ++k) {
        Object& line = lines->child(k)->object();
        const auto* r = line.getComponent<LineRenderer>();
        // Lines on their way out are skipped, or a cleared drawing would come back.
        if (!r || line.isDestroying()) continue;
        // A line still drawn has painted up to its first drawn point.
        const std::size_t painted = !r->enabled()        ? r->positionCount()
                                    : r->drawnFrom() > 0 ? r->drawnFrom() + 1
                                                         : 0;
        // The last argument is an end index: a live line with drawnFrom 64 has points 0 to 64 in
        // the picture, so 65 is passed. Its later points are still drawn live.
        paper->picture().paint(*r, 0, painted);
    }
}

// Moves the live part of the open line into the picture. A finished line stops being drawn but its
// object stays for fitSheet; as its renderer is then disabled, a second call does nothing.
void GameControllerDrawing::paintOpenLine(bool finished) {
    LineRenderer* line = lineOpen() ? actualLine.get() : nullptr;
    DrawingSheet* paper = sheet.get();
    if (!line || !line->enabled() || !paper) return;
    paper->picture().paint(*line, line->drawnFrom(), line->positionCount());
    if (finished) {
        line->setEnabled(false);
    } else {
        // The last painted point is also the first of the next piece, so the two pieces join
        // without a gap.
        line->setDrawnFrom(line->positionCount() - 1);
    }
}

void GameControllerDrawing::Init() {
    object().setActive(true);
    // Lines of an earlier visit stay; new ones go above them, or the eraser could not cover them.
    lineLayer = FIRST_LINE_ORDER;
    if (Transform* lines = parentDestructible.get()) {
        for (std::size_t k = 0; k < lines->childCount(); ++k) {
            Object& line = lines->child(k)->object();
            if (line.isDestroying()) continue;
            if (const auto* r = line.getComponent<LineRenderer>())
                lineLayer = std::max(lineLayer, r->sortingOrder() + 1);
        }
    }
    // Tells changeColor that no pencil is out yet, so it must not push one back.
    firstTime = true;
    if (exitBtn) exitBtn->setActive(true);
    startSequence("randomColor", randomColor());
}

void GameControllerDrawing::Exit() {
    if (exitBtn) exitBtn->setActive(false);
    // A finger still down when the game is left never ends its stroke here.
    closeStroke();
    // Only once a colour was chosen in this visit is a pencil out of the palette.
    if (!firstTime && actualColor != ERASER) movePencil(actualColor, -PENCIL_OUT);
    object().setActive(false);
}

Sequence GameControllerDrawing::randomColor() {
    co_await endOfFrame();
    changeColor(Random::range(0, ERASER));
}

// The step is relative and goes diagonally, so each move out needs exactly one move back, or the
// pencil drifts from its place.
void GameControllerDrawing::movePencil(int color, float step) {
    if (Transform* pencil = colors[color].get()) pencil->translate({step, step, 0.f});
}

void GameControllerDrawing::changeColor(int color) {
    if (color < 0 || color >= PALETTE_SIZE) {
        Log::error("changeColor: no palette entry {}", color);
        return;
    }
    // Only lines created from now on take this colour; a stroke already open keeps its own.
    paintColor = Helpers::Tools::hexToColor(colorsHex[color]);
    if (firstTime) {
        firstTime = false;
    } else if (actualColor != ERASER) {
        // Choosing the same pencil again moves it back and then out, which leaves it where it was.
        // The eraser never moves, so it is left out here.
        movePencil(actualColor, -PENCIL_OUT);
    }
    if (color == ERASER) {
        if (shine) shine->object().setActive(false);
        if (shineEraser) shineEraser->object().setActive(true);
    } else {
        if (shineEraser) shineEraser->object().setActive(false);
        // Before the highlight is placed below, which copies the pencil's position after the move.
        movePencil(color, PENCIL_OUT);
        if (Transform* s = shine.get()) {
            if (auto* r = s->object().getComponent<SpriteRenderer>())
                r->setSortingOrder(color > 3 ? SHINE_ORDER_HIGH : SHINE_ORDER_LOW);
            s->object().setActive(true);
            if (colors[color]) s->setPosition(colors[color]->position());
        }
    }
    actualColor = color;
}

void GameControllerDrawing::createLine() {
    // Must come before actualLine is replaced, since it finishes the line that actualLine still
    // points to.
    paintOpenLine(true);
    Object* line = Object::create("line");
    line->transform().setParent(parentDestructible.get(), true);
    line->setTag("PaintLine");
    lineObject = line;
    auto* renderer = line->addComponent<LineRenderer>();
    renderer->setUseWorldSpace(false);
    renderer->setWidth(LINE_WIDTH);
    renderer->setStartColor(paintColor);
    renderer->setEndColor(paintColor);
    renderer->setNumCornerVertices(LINE_ROUND_VERTICES);
    renderer->setNumCapVertices(LINE_ROUND_VERTICES);
    renderer->setSortingLayerName(SortingLayers::Default);
    // Each line goes one order above the last. The eraser is a line like the others, in its
    // palette entry's colour, so it covers only what was drawn before it.
    renderer->setSortingOrder(lineLayer);
    ++lineLayer;
    actualLine = renderer;
    pointsList.clear();
}

// Points exactly on the border count as outside, and with a limit missing nothing is inside, so no
// stroke can start.
bool GameControllerDrawing::insideArea(Vec2 p) const {
    if (!limitBottomLeft || !limitTopRight) return false;
    const Vec3 min = limitBottomLeft->position();
    const Vec3 max = limitTopRight->position();
    return min.x < p.x && p.x < max.x && min.y < p.y && p.y < max.y;
}

// deleteDraw can destroy the line under a finger while it is still referenced, so the reference
// alone is not enough.
bool GameControllerDrawing::lineOpen() const {
    return actualLine && !actualLine->object().isDestroying();
}

void GameControllerDrawing::playSound(std::shared_ptr<AudioClip> clip) {
    if (!Audio) return;
    Audio->setClip(std::move(clip));
    Audio->play();
}

// While a stroke runs, only its own finger is heard; between strokes any finger passes and may
// start one.
bool GameControllerDrawing::othersStroke(int fingerId) const {
    return isIn && fingerId != strokeFinger;
}

// Opens the line without a point; points are added in onTouchMoved.
void GameControllerDrawing::onTouchBegan(int touchFingerId, Vec2 p) {
    if (!insideArea(p) || othersStroke(touchFingerId)) return;
    createLine();
    isIn = true;
    strokeFinger = touchFingerId;
    std::shared_ptr<AudioClip> clip = audioClipPencil;
    if (actualColor == ERASER) {
        if (Object* sparkle = shineParticles.get()) {
            sparkle->setActive(true);
            sparkle->transform().setPosition({p.x, p.y, 0.f});
        }
        clip = audioClipEraser;
    }
    if (Audio) Audio->setLoop(true);
    playSound(clip);
}

// Inside the area the stroke grows, in a new line if the finger has just come in. Leaving the area
// finishes the line, so a finger that comes back does not get joined to where it left.
void GameControllerDrawing::onTouchMoved(int touchFingerId, Vec2 p) {
    if (othersStroke(touchFingerId)) return;
    if (insideArea(p)) {
        if (!isIn) {
            createLine();
            if (Audio) Audio->play();
        } else if (!lineOpen()) {
            // The sheet was cleared under the finger: go on in a new line.
            createLine();
        }
        isIn = true;
        strokeFinger = touchFingerId;
        const Vec3 point{p.x, p.y, 0.f};
        pointsList.push_back(point);
        // The count has to grow first, so that the new last index exists when it is set.
        actualLine->setPositionCount(pointsList.size());
        actualLine->setPosition(pointsList.size() - 1, point);
        // With drawnFrom 0 the 65th point triggers painting and drawnFrom becomes 64; the next
        // time is at point 129, as 129 - 64 = 65. The live part stays short however long the
        // stroke is.
        if (pointsList.size() - actualLine->drawnFrom() > OPEN_STROKE_POINTS) paintOpenLine(false);
        if (actualColor == ERASER && shineParticles) shineParticles->transform().setPosition(point);
    } else if (isIn) {
        isIn = false;
        paintOpenLine(true);
        if (Audio) Audio->stop();
    }
}

void GameControllerDrawing::onTouchEnded(int touchFingerId, Vec2) {
    if (!othersStroke(touchFingerId)) closeStroke();
}

void GameControllerDrawing::onTouchCanceled(int touchFingerId, Vec2) {
    if (!othersStroke(touchFingerId)) closeStroke();
}

// Also runs when no stroke is open, for instance when a finger lifts outside the area: the sparkle
// and the loop still have to be turned off, but there is nothing to paint.
void GameControllerDrawing::closeStroke() {
    // Hidden whatever is selected now: the palette may have changed during an eraser stroke.
    if (shineParticles) shineParticles->setActive(false);
    if (Audio) {
        Audio->setLoop(false);
        Audio->stop();
    }
    if (isIn) paintOpenLine(true);
    isIn = false;
}

// Both halves are needed: clearing the picture removes the painted strokes, and destroying the
// lines keeps fitSheet from painting them back. isIn is left alone, so a finger still down goes on
// in a new line.
void GameControllerDrawing::deleteDraw() {
    lineLayer = LINE_ORDER_AFTER_DELETE;
    if (DrawingSheet* paper = sheet.get()) paper->picture().clear();
    if (Transform* lines = parentDestructible.get()) {
        for (std::size_t k = 0; k < lines->childCount(); ++k)
            Object::destroy(&lines->child(k)->object());
    }
}

void GameControllerDrawing::saveDrawFunc() {
    // A second press while a save is waiting for the end of the frame is ignored.
    if (isSequenceRunning("saveDraw")) return;
    startSequence("saveDraw", saveDraw());
}

Sequence GameControllerDrawing::saveDraw() {
    const Camera* camera = Camera::main();
    if (camera && limitBottomLeft && limitTopRight) {
        // The screen rectangle only decides whether there is anything to save; the pixels come
        // from the sheet's own picture.
        minPointArea = camera->worldToScreen(limitBottomLeft->position() + CAPTURE_MARGIN_MIN);
        maxPointArea = camera->worldToScreen(limitTopRight->position() + CAPTURE_MARGIN_MAX);
        sizeArea = maxPointArea - minPointArea;
    } else {
        Log::error("saveDraw: no main camera or no drawing area; the picture is not saved");
        sizeArea = Vec3(0.f);
    }
    // Cut to whole pixels: a side of 0.9 becomes 0 and counts as empty.
    const int width = int(sizeArea.x);
    const int height = int(sizeArea.y);
    if (width >= 1 && height >= 1) {
        co_await endOfFrame();
        // The stroke under the finger goes into the picture, and ends with it.
        closeStroke();
        // After closeStroke, so that if the picture is made anew here, the stroke just closed is
        // repainted whole with the others.
        fitSheet();
        DrawingSheet* paper = sheet.get();
        const Texture* picture = paper ? paper->picture().texture().get() : nullptr;
        HubPicture* hub = draw ? draw->getComponent<HubPicture>() : nullptr;
        if (!picture) {
            Log::error("saveDraw: the sheet has no picture; nothing is saved");
        } else if (!hub) {
            Log::error("saveDraw: no picture slot on the hub; the picture is not hung");
        } else {
            hub->keep(Helpers::Tools::ScaleTexture(*picture, PICTURE_WIDTH, PICTURE_HEIGHT));
        }
    } else if (camera) {
        Log::error("saveDraw: the capture rectangle {}x{} is empty", width, height);
    }
    // Reached with or without a saved picture, so a failed save still leads back to the hub.
    if (game) game->selectGame(Screen::Hub);
}
