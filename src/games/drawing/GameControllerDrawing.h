#pragma once
// The drawing game. The child picks a pencil or the eraser from the palette and draws
// free-hand strokes on the sheet; every stroke is its own line object, drawn above the earlier
// ones. A stroke plays a looping pencil (or eraser) sound while the finger is inside the drawing
// area; the eraser paints white and trails a sparkle. A stroke that is over is painted into the
// sheet's picture and its line is no longer drawn (a long one is painted as it goes), so a frame
// costs the sheet and the stroke under the finger, however much the child has drawn. Saving
// shrinks the sheet's picture (the drawing area with a margin) to 410 x 320, hangs it on the hub,
// which keeps it for the next start, and goes back there.
//
// Scene set-up it relies on: a TouchHandler and an AudioSource on the controller's own object;
// `colors` are children of `colorsPos` (entries 0-5 pencils, 6 the eraser), and so are `shine`
// (with a sprite renderer) and `shineEraser`, so re-placing the palette carries them along;
// `limitBottomLeft` and `limitTopRight` are the drawing area's corners, the bottom one's y is
// re-set from the view; `sheet` is fitted to the area with the capture margin; `parentDestructible`
// holds nothing but lines; `draw` is the hub's picture slot, with a HubPicture. Touches arrive in
// world coordinates from every finger; one stroke is open at a time, and only its finger adds
// to it.
#include "app/MinigameBaseController.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
class AudioSource;
class Camera;
class DrawingSheet;
class Game;
class LineRenderer;
class SpriteRenderer;
class TouchHandler;

class GameControllerDrawing : public MinigameBaseController {
public:
    static constexpr int ERASER = 6;
    static constexpr int PALETTE_SIZE = 7;
    /// The saved picture, in pixels.
    static constexpr int PICTURE_WIDTH = 410;
    static constexpr int PICTURE_HEIGHT = 320;

    Ref<Game> game;
    /// Its bottom-left screen corner anchors the palette.
    Ref<Camera> cam;
    /// The hub's picture slot.
    Ref<SpriteRenderer> draw;
    /// The paper, and the picture the finished strokes are painted into.
    Ref<DrawingSheet> sheet;
    Ref<Transform> limitTopRight;
    /// Its y follows the bottom of the view.
    Ref<Transform> limitBottomLeft;
    /// Parent of every line.
    Ref<Transform> parentDestructible;
    /// The palette group.
    Ref<Transform> colorsPos;
    std::array<Ref<Transform>, PALETTE_SIZE> colors;
    std::array<std::string, PALETTE_SIZE> colorsHex{"FB363C", "FB7696", "FFE971", "96529A",
                                                    "1CB0E2", "1CC169", "FFFFFF"};
    /// On the selected pencil.
    Ref<Transform> shine;
    /// Shown while the eraser is selected.
    Ref<Transform> shineEraser;
    int actualColor = 0;
    Ref<Object> exitBtn;
    /// Follows the finger while erasing.
    Ref<Object> shineParticles;
    /// The capture rectangle in screen pixels.
    Vec3 minPointArea{0.f};
    Vec3 maxPointArea{0.f};

private:
    Ref<TouchHandler> touchHandler;
    Ref<Object> lineObject;
    Ref<LineRenderer> actualLine;
    Color paintColor = Color::white();
    std::vector<Vec3> pointsList;
    Vec3 sizeArea{0.f};
    int lineLayer = 2;
    /// A stroke is open: the finger is down inside the area and actualLine takes its points.
    bool isIn = false;
    /// The finger of the open stroke.
    int strokeFinger = -1;

public:
    std::shared_ptr<AudioClip> audioClipPencil;
    std::shared_ptr<AudioClip> audioClipEraser;

private:
    Ref<AudioSource> Audio;
    /// From Init until the first colour choice.
    bool firstTime = true;
    /// The view corner the palette was last placed for.
    Vec3 placedFor_{0.f};
    bool placed_ = false;

public:
    void awake() override;
    void start() override;
    /// Places the palette and fits the sheet after every update, so a camera refitted this
    /// frame is taken before the frame is drawn.
    void lateUpdate() override;
    /// The selected palette entry and, once saved, the hub picture's size in pixels.
    void describe(nlohmann::json& out) const override;

    void Init() override;
    void Restart() override {}
    void Exit() override;

    /// Selects palette entry `color` (0-5 pencils, 6 the eraser).
    void changeColor(int color);
    /// Clears the sheet; the next lines start at order 6.
    void deleteDraw();
    /// Saves the picture to the hub and goes back there; a second press while saving is ignored.
    void saveDrawFunc();
    void playSound(std::shared_ptr<AudioClip> clip);

    /// Any finger may open a stroke when none is open; only that finger extends and ends it.
    void onTouchBegan(int touchFingerId, Vec2 touchPosition);
    void onTouchMoved(int touchFingerId, Vec2 touchPosition);
    void onTouchEnded(int touchFingerId, Vec2 touchPosition);
    /// A cancelled touch gets no end: it closes the stroke all the same.
    void onTouchCanceled(int touchFingerId, Vec2 touchPosition);

private:
    void createLine();
    /// Strictly inside: a point on an edge is outside.
    bool insideArea(Vec2 p) const;
    bool lineOpen() const;
    /// Another finger's stroke is open.
    bool othersStroke(int fingerId) const;
    void closeStroke();
    /// Places the palette and the area's bottom for the view, when the view has changed.
    void placeOnView();
    /// Fits the sheet to the area as the main camera shows it; a sheet made anew gets every
    /// line's painted part again.
    void fitSheet();
    /// Paints what the open line has not painted yet; a finished line is then no longer drawn,
    /// one still open goes on from its last point.
    void paintOpenLine(bool finished);
    void movePencil(int color, float step);
    Sequence randomColor();
    Sequence saveDraw();
};
