/*
 * Turns touches into hammer strikes and keeps two boards of nails in rotation. start hooks up the
 * touch events; Init clears both boards, fills board 0 and lets touches in 0.2 s later.
 * onTouchBegan sorts the hit and runs strikeNail or strikeWood as the "strike" sequence, which
 * ends in returnHammer. That frees isTouched and, once nailCounter reaches nailsNumber, starts
 * restartGame, which calls Restart for the next board. Two locks hold input back: isTouched during
 * a strike, and the disabled touch handler while the boards change or the screen opens or closes.
 */
#include "games/toolbox/GameControllerToolBox.h"

#include <charconv>
#include <string>
#include <utility>

#include "app/Game.h"
#include "app/Vibration.h"
#include "input/PressFeedback.h"
#include "input/TouchHandler.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenWait.h"

namespace {
/// Where a board rests while another is in play, and where it leaves to.
constexpr float kBoardBelow = -15.f;
constexpr float kBoardAbove = 15.f;
constexpr float kBoardSlide = 1.5f;
/// From the nail's collider to the hammer's position: the hammer's face lands on the head.
const Vec2 kHammerReach{1.94f, 2.6f};
/// Stage 1 sticks out furthest: its head is higher than its collider.
const Vec2 kStageOneHead{-0.33f, 0.45f};
constexpr int kFirstOrder = 5;
constexpr int kVibrateMs = 50;

// Puts a 2D point on the z = 0 plane, so whatever is placed through it loses any depth it had.
Vec3 at(Vec2 p) { return {p.x, p.y, 0.f}; }
Vec3 turnedTo(float z) { return {0.f, 0.f, z}; }

Object* board(const Ref<Object>& background, int n) {
    return background ? background->child(static_cast<std::size_t>(n)) : nullptr;
}
}  // namespace

void GameControllerToolBox::start() {
    touchHandler = getComponent<TouchHandler>();
    if (!touchHandler) {
        Log::error("GameControllerToolBox: no TouchHandler on {}", object().name());
        return;
    }
    touchHandler->touchBegan.add(this, &GameControllerToolBox::onTouchBegan);
    touchHandler->touchMoved.add(this, &GameControllerToolBox::onTouchMoved);
    touchHandler->touchEnded.add(this, &GameControllerToolBox::onTouchEnded);
    touchHandler->touchCanceled.add(this, &GameControllerToolBox::onTouchCanceled);
}

void GameControllerToolBox::Init() {
    object().setActive(true);
    if (!touchHandler) touchHandler = getComponent<TouchHandler>();
    destroyNails(0);
    destroyNails(1);
    placeBoards();
    if (exitBtn) exitBtn->setActive(true);
    // Nothing is taken until activeTouch lets touches in, the very first opening included.
    setTouch(false);
    startSequence("activeTouch", activeTouch());
    isTouched = false;
    touchOn = {};
    // Read afresh at each opening, so the hammer must be at rest here. Exit puts it back for that
    // reason; a position caught in mid-swing would become the new resting place.
    if (hammer) originPosHammer = Vec2(hammer->position());
    matchId = 0;
    startGame(0);
}

void GameControllerToolBox::Exit() {
    // The sequences stop before the tweens they wait on are killed, so no strike or pending board
    // change carries on into the closed screen.
    stopSequence("strike");
    stopSequence("restartGame");
    stopSequence("activeTouch");
    setTouch(false);
    // A strike or a slide under way ends here, so the next Init starts from rest.
    if (hammer) {
        // Killed before the position is set, since a live tween would go on writing over it.
        tween::kill(*hammer);
        hammer->setPosition(at(originPosHammer));
        hammer->setEulerAngles(turnedTo(0.f));
    }
    // Both slides must be stopped before placeBoards below, or they would carry the boards away
    // from their places again.
    for (int n = 0; n < 2; ++n) {
        if (Object* b = board(background, n)) tween::kill(b->transform());
    }
    for (ParticleSystem* p : {celebrate.get(), fire.get(), smoke.get()}) {
        if (!p) continue;
        p->stop();
        p->clear();
    }
    for (AudioSource* a : {audio.get(), effect.get()}) {
        if (a) a->stop();
    }
    pressExit(false);
    destroyNails(0);
    destroyNails(1);
    placeBoards();
    if (exitBtn) exitBtn->setActive(false);
    object().setActive(false);
}

// The waiting board is filled before it moves, so its nails rise with it. With matchId 0, board 1
// gets the nails and goes from y -15 to 0 while board 0 goes from 0 to 15; the next call does the
// reverse.
void GameControllerToolBox::Restart() {
    int outgoing = 0;
    if (matchId != 0) {
        startGame(0);
        outgoing = 1;
        matchId = 0;
    } else {
        startGame(1);
        outgoing = 0;
        matchId = 1;
    }
    // The slide's callback runs 1.5 s later, so it holds a Ref it can test instead of a bare this.
    Ref<GameControllerToolBox> self(this);
    if (Object* out = board(background, outgoing)) {
        tween::moveY(out->transform(), kBoardAbove, kBoardSlide).onComplete([self, outgoing] {
            if (!self) return;
            // Both slides last 1.5 s, so touches return as the new board arrives. The old one
            // jumps from y 15 to -15 to wait its turn, and loses its nails only now, so they stay
            // on it while it leaves.
            self->setTouch(true);
            if (Object* b = board(self->background, outgoing))
                b->transform().setPosition({0.f, kBoardBelow, 0.f});
            self->destroyNails(outgoing);
        });
    }
    if (Object* in = board(background, matchId)) tween::moveY(in->transform(), 0.f, kBoardSlide);
}

// The arrangement that goes with matchId 0: board 0 in play, board 1 waiting below.
void GameControllerToolBox::placeBoards() {
    if (Object* b = board(background, 0)) b->transform().setPosition({0.f, 0.f, 0.f});
    if (Object* b = board(background, 1)) b->transform().setPosition({0.f, kBoardBelow, 0.f});
}

void GameControllerToolBox::startGame(int n) {
    nailsNumber = Random::range(MIN_NAILS, MAX_NAILS + 1);
    nailPosition.assign(static_cast<std::size_t>(nailsNumber), Vec2(0.f));
    nailCounter = 0;
    for (int j = 0; j < nailsNumber; ++j) {
        // Nail j is checked against nails 0 to j - 1 only; the later entries still hold the zeros
        // from assign and must not count as neighbours.
        if (std::optional<Vec2> p = getNailPosition(j)) {
            nailPosition[static_cast<std::size_t>(j)] = *p;
            continue;
        }
        if (j >= MIN_NAILS) {
            Log::warn(
                "GameControllerToolBox: no room for nail {} after {} draws; the board keeps {}",
                j + 1, MAX_NAIL_DRAWS, j);
            // The count must match the nails really placed, or nailCounter could never reach it
            // and the board would never change. If 6 were drawn and the search for j = 4 fails,
            // nails 0 to 3 stay and nailsNumber becomes 4.
            nailsNumber = j;
            nailPosition.resize(static_cast<std::size_t>(j));
            break;
        }
        // Fewer than three is no game: this one goes closer than the spacing.
        Log::warn("GameControllerToolBox: no room for nail {} after {} draws; placed closer", j + 1,
                  MAX_NAIL_DRAWS);
        nailPosition[static_cast<std::size_t>(j)] = getRandomPosition();
    }

    // Lowest first; equal heights keep their order.
    const std::size_t count = nailPosition.size();
    // A bubble sort: each pass carries the lowest remaining nail down to index i - 1. As i starts
    // at 1, the unsigned j stops at 0 at the lowest and cannot wrap round.
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = count - 1; j >= i; --j) {
            if (nailPosition[j - 1].y > nailPosition[j].y)
                std::swap(nailPosition[j - 1], nailPosition[j]);
        }
    }

    Transform* parent = nailsParent[static_cast<std::size_t>(n)].get();
    if (!nail || !parent) {
        Log::error("GameControllerToolBox: board {} has no nail template or nail parent", n);
        return;
    }
    // Highest first, so each lower (nearer) nail is drawn over the ones behind it.
    int order = kFirstOrder;
    for (int i = nailsNumber - 1; i >= 0; --i) {
        Object* copy = Object::instantiate(*nail, &parent->object());
        // Local to the nail parent, so the layout travels with its board, which may still be
        // waiting at y -15 when it is filled.
        copy->transform().setLocalPosition(at(nailPosition[static_cast<std::size_t>(i)]));
        // All the stage children get the same order, so a nail keeps its depth as it sinks. With 7
        // nails the highest gets 5 and the lowest 11.
        for (std::size_t c = 0; c < copy->childCount(); ++c) {
            if (auto* r = copy->child(c)->getComponent<SpriteRenderer>()) r->setSortingOrder(order);
        }
        copy->setActive(true);
        ++order;
    }
}

// Walks forward while reading childCount each time, so it relies on Object::destroy leaving the
// child in the list until the loop is over.
void GameControllerToolBox::destroyNails(int n) {
    Transform* parent = nailsParent[static_cast<std::size_t>(n)].get();
    if (!parent) return;
    for (std::size_t k = 0; k < parent->childCount(); ++k)
        Object::destroy(&parent->child(k)->object());
}

// A missing corner counts as (0, 0).
Vec2 GameControllerToolBox::getRandomPosition() const {
    const Vec3 low = limitBottomLeft ? limitBottomLeft->position() : Vec3(0.f);
    const Vec3 high = limitTopRight ? limitTopRight->position() : Vec3(0.f);
    const float x = Random::range(low.x, high.x);
    const float y = Random::range(low.y, high.y);
    return {x, y};
}

// A draw that lands too close is replaced, and the check starts again at nail 0, because the new
// point has been compared with none of them. Failures add up over the whole search: the 1000th
// gives up. A distance of exactly 2.5 passes, and k = 0 takes the first draw.
std::optional<Vec2> GameControllerToolBox::getNailPosition(int k) const {
    Vec2 p = getRandomPosition();
    int failed = 0;
    for (int i = 0; i < k;) {
        if (glm::distance(p, nailPosition[static_cast<std::size_t>(i)]) < NAIL_SPACING) {
            if (++failed >= MAX_NAIL_DRAWS) return std::nullopt;
            p = getRandomPosition();
            i = 0;
        } else {
            ++i;
        }
    }
    return p;
}

float GameControllerToolBox::playAudioClip(const std::shared_ptr<AudioClip>& clip) {
    if (!audio || !clip) return 0.f;
    audio->setClip(clip);
    audio->play();
    return clip->length();
}

// Joins every digit in the name, so "a1b2" gives 12, not 1. With no digits, or a number too big
// for int, from_chars reports an error and the result is -1.
int GameControllerToolBox::stageOf(std::string_view colliderName) {
    std::string digits;
    for (char c : colliderName) {
        if (c >= '0' && c <= '9') digits += c;
    }
    int stage = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), stage);
    if (error != std::errc() || end != digits.data() + digits.size()) return -1;
    return stage;
}

void GameControllerToolBox::onTouchBegan(int, Vec2 touchPosition) {
    if (isTouched) return;
    isTouched = true;
    // The zero direction makes this a test of the touched point itself.
    touchOn = Physics2D::raycast(touchPosition, Vec2(0.f));
    if (touchOn && touchOn.object && touchOn.object->compareTag("Nail")) {
        Object& collider = *touchOn.object;
        const int stage = stageOf(collider.name());
        // The collider hangs under its stage object, and that under the nail's root, whose
        // children strikeNail switches.
        Object* stageObject = collider.parent();
        Object* root = stageObject ? stageObject->parent() : nullptr;
        if (stage < 1 || stage > 4 || !root || root->childCount() < 4) {
            Log::error("GameControllerToolBox: nail collider \"{}\" names no stage of a nail",
                       collider.name());
            isTouched = false;
            return;
        }
        // A stage 2 collider at (2, 1) sends the hammer to (0.06, -1.6). The same spot at stage 1
        // gives (-0.27, -1.15).
        Vec2 target = Vec2(collider.transform().position()) - kHammerReach;
        if (stage == 1) target += kStageOneHead;
        strike(strikeNail(target, touchPosition, root->ref(), stage));
        return;
    }
    if (touchOn) {
        // Not for the hammer; the exit button leaves when the finger lifts.
        isTouched = false;
        if (touchOn.object && touchOn.object->compareTag("Button")) pressExit(true);
        return;
    }
    // No collider under the finger means bare wood.
    strike(strikeWood(touchPosition - kHammerReach));
}

void GameControllerToolBox::onTouchMoved(int, Vec2) {}

// Only where the touch began matters, not where it lifts. touchOn is cleared before leaving, so a
// second lift cannot leave again.
void GameControllerToolBox::onTouchEnded(int, Vec2) {
    if (!touchOn || !touchOn.object || !touchOn.object->compareTag("Button")) return;
    touchOn = {};
    pressExit(false);
    if (game) game->selectGame(Screen::Hub);
}

void GameControllerToolBox::onTouchCanceled(int, Vec2) {
    // A cancelled touch never ends: it must not leave on a later lift either.
    if (touchOn && touchOn.object && touchOn.object->compareTag("Button")) touchOn = {};
    pressExit(false);
}

void GameControllerToolBox::strike(Sequence steps) {
    if (!hammer) {
        isTouched = false;
        return;
    }
    startSequence("strike", std::move(steps));
}

// The hammer is tested again after the first tween, as it may have gone while the sequence waited.
Sequence GameControllerToolBox::swing(Vec2 target) {
    co_await tween::move(*hammer, at(target), 0.1f);
    if (hammer) co_await tween::rotate(*hammer, turnedTo(10.f), 0.1f);
}

Sequence GameControllerToolBox::strikeNail(Vec2 target, Vec2 finger, Ref<Object> nailRoot,
                                           int stage) {
    co_await swing(target);
    if (!hammer) co_return;
    playAudioClip(audioClipNailHit);
    if (fire) fire->play();
    if (stage != 4 && nailRoot) {
        // Stages count from 1 and children from 0: a stage 1 hit hides child 0 and shows child 1.
        // Stage 4 is already flush, so its strike plays in full but changes nothing.
        nailRoot->child(static_cast<std::size_t>(stage - 1))->setActive(false);
        nailRoot->child(static_cast<std::size_t>(stage))->setActive(true);
        // Counted at the blow but read only in returnHammer, so the board change waits until the
        // hammer is home.
        if (stage == 3) ++nailCounter;
    }
    co_await tween::rotate(*hammer, turnedTo(-10.f), 0.05f);
    if (!hammer) co_return;
    Vibration::InstantVibrate(kVibrateMs);
    if (stage == 3) {
        if (celebrate) {
            celebrate->transform().setPosition(at(finger));
            celebrate->play();
        }
        if (effect) effect->play();
    }
    co_await tween::rotate(*hammer, turnedTo(0.f), 0.05f);
    co_await returnHammer();
}

Sequence GameControllerToolBox::strikeWood(Vec2 target) {
    co_await swing(target);
    if (!hammer) co_return;
    playAudioClip(audioClipWoodHit);
    if (smoke) smoke->play();
    co_await tween::rotate(*hammer, turnedTo(-10.f), 0.1f);
    Vibration::InstantVibrate(kVibrateMs);
    co_await returnHammer();
}

Sequence GameControllerToolBox::returnHammer() {
    if (!hammer) co_return;
    co_await tween::move(*hammer, at(originPosHammer), 0.1f);
    isTouched = false;
    // Works by equality: startGame sets nailCounter to 0, and each nail adds one only on its step
    // from stage 3 to 4.
    if (nailCounter == nailsNumber) startSequence("restartGame", restartGame());
}

Sequence GameControllerToolBox::activeTouch() {
    co_await waitSeconds(0.2f);
    setTouch(true);
}

// Touches stay off beyond this sequence: Restart's slide turns them on again, about 2.3 s from
// here (0.8 + 1.5).
Sequence GameControllerToolBox::restartGame() {
    setTouch(false);
    co_await waitSeconds(0.8f);
    Restart();
}

void GameControllerToolBox::setTouch(bool on) {
    if (touchHandler) touchHandler->setEnabled(on);
}

void GameControllerToolBox::pressExit(bool pressed) {
    PressFeedback* feedback = exitBtn ? exitBtn->getComponent<PressFeedback>() : nullptr;
    if (!feedback) return;
    if (pressed)
        feedback->press();
    else
        feedback->release();
}
