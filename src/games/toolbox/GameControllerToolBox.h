#pragma once
// The nail hammering game. A board shows 3 to 7 nails at least 2.5 apart. Tapping a
// nail swings the hammer onto it: the nail sinks one stage (three strikes drive it flush, which
// is celebrated at the finger). Tapping the bare board strikes the wood. Once every nail is flush
// the board slides up and out while a fresh one rises from below; play goes on for ever. One
// strike at a time: touches while the hammer is busy, or while the boards change, are dropped.
//
// Scene set-up it relies on: a TouchHandler on the controller's own object; `background` holding
// the two boards as children 0 and 1, board 0 in play at world (0, 0), board 1 waiting at
// (0, -15); `nailsParent[n]` on board n; the nail template `nail` (inactive, or under an inactive
// parent) with four stage children, stage 1 first, each with a sprite renderer and a child
// collider tagged "Nail" whose name holds the stage number as its only digits; the exit button
// with a collider tagged "Button", a PressFeedback and no click handler of its own (the controller
// leaves on the lift of a touch that began on it). `fire` and `smoke` play where the scene put
// them. Touches arrive in world coordinates.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/MinigameBaseController.h"
#include "platform/physics/RaycastHit2D.h"

class AudioClip;
class AudioSource;
class Game;
class ParticleSystem;
class TouchHandler;

class GameControllerToolBox : public MinigameBaseController {
public:
    /// Nails closer than this are redrawn.
    static constexpr float NAIL_SPACING = 2.5f;
    /// Failed draws after which a nail's search gives up.
    static constexpr int MAX_NAIL_DRAWS = 1000;
    static constexpr int MIN_NAILS = 3;
    static constexpr int MAX_NAILS = 7;

    Ref<Game> game;

private:
    int nailsNumber = 0;
    /// The current board's nail positions (local to its nail parent), sorted by y.
    std::vector<Vec2> nailPosition;

public:
    /// Corners of the nail area (world).
    Ref<Transform> limitBottomLeft;
    /// Celebration burst at the finger when a nail goes flush, and its sound.
    Ref<ParticleSystem> celebrate;
    Ref<AudioSource> effect;
    Ref<Transform> limitTopRight;
    Ref<Object> nail;
    std::array<Ref<Transform>, 2> nailsParent;
    Ref<Object> exitBtn;

private:
    Ref<TouchHandler> touchHandler;
    /// The hit of the last touch that began while the hammer was free.
    RaycastHit2D touchOn;

public:
    Ref<Transform> hammer;
    /// The two boards are its children 0 and 1.
    Ref<Object> background;

private:
    Vec2 originPosHammer{0.f};

public:
    /// Plays the strike sounds.
    Ref<AudioSource> audio;
    std::shared_ptr<AudioClip> audioClipNailHit;
    std::shared_ptr<AudioClip> audioClipWoodHit;
    Ref<ParticleSystem> smoke;
    Ref<ParticleSystem> fire;

private:
    /// Flush nails of the current board.
    int nailCounter = 0;
    /// The board in play (0 or 1).
    int matchId = 0;
    /// The hammer is busy with a strike.
    bool isTouched = false;

public:
    void start() override;

    void Init() override;
    /// The next board: fills the waiting one and swaps them.
    void Restart() override;
    void Exit() override;

    /// Fills board n with a new set of nails.
    void startGame(int n);
    void destroyNails(int n);
    /// A uniform point of the nail area, both ends included.
    Vec2 getRandomPosition() const;
    /// A point NAIL_SPACING from the first k positions, or nothing after MAX_NAIL_DRAWS draws.
    std::optional<Vec2> getNailPosition(int k) const;
    /// Plays `clip` on `audio`; its length in seconds.
    float playAudioClip(const std::shared_ptr<AudioClip>& clip);

    void onTouchBegan(int touchFingerId, Vec2 touchPosition);
    void onTouchMoved(int touchFingerId, Vec2 touchPosition);
    void onTouchEnded(int touchFingerId, Vec2 touchPosition);
    void onTouchCanceled(int touchFingerId, Vec2 touchPosition);

    /// The stage number held by a collider's name (its digits), or -1 when there are none.
    static int stageOf(std::string_view colliderName);

private:
    /// Waits 0.2 s, then takes touches again.
    Sequence activeTouch();
    /// Touches off, 0.8 s, then the next board.
    Sequence restartGame();

    // A strike is one sequence ("strike"), each step starting once the tween before it ended.
    /// Runs a strike, or frees the hammer at once when there is none.
    void strike(Sequence steps);
    /// Moves the hammer (which must be there) to `target` and raises it.
    Sequence swing(Vec2 target);
    Sequence strikeNail(Vec2 target, Vec2 finger, Ref<Object> nailRoot, int stage);
    Sequence strikeWood(Vec2 target);
    /// Back to rest, then the hammer is free again.
    Sequence returnHammer();
    void setTouch(bool on);
    void placeBoards();
    /// The exit button's pressed look (its own touchable is gone: the press comes through here).
    void pressExit(bool pressed);
};
