#pragma once
// The hamster feeding game. Groups of one to three hamsters run in from the right, 1.5 s
// apart, and stand in a row; three pieces of food wait at their places. A piece dropped on a
// hungry hamster's mouth is eaten: the hamster chews, laughs and runs off to the left and a new
// piece takes the eaten one's place. When the whole group has eaten the next one comes; every ten
// fed hamsters are celebrated with particles and six fireworks first. The controller hears no
// touches itself: the pieces report to it through their callbacks.
//
// Scene set-up it relies on: three places in `positions` (the food places; their x is also where
// three hamsters stand) and two in `positions2` (where two stand; one stands at x 0); a hamster
// template as Hamster.h describes, inactive, with six laugh clips; a food template as Food.h
// describes; at least three `foodSprites` (with fewer no refill can differ from both neighbours);
// `hamsterParent` and `migajasParent` empty, and the generator's items kept elsewhere.
#include <array>
#include <memory>
#include <vector>

#include "app/MinigameBaseController.h"

class Collider2D;
class Food;
class ItemsGenerator;
class ParticleSystem;
class Sprite;

class GameControllerHamster : public MinigameBaseController {
public:
    /// The food places, 0 to 2.
    std::array<Ref<Transform>, 3> positions;
    std::array<Ref<Transform>, 2> positions2;
    Ref<Object> hamster;
    /// The hamsters on stage; a hamster's child index is its index in `mouth`.
    Ref<Transform> hamsterParent;
    /// Size of the current group, 1 to 3.
    int numberOfHamsters = 0;
    /// Hamsters of the current group that have eaten.
    int counterHamsters = 0;
    /// Hamsters fed since the game started or since the last celebration.
    int counterTotalHamsters = 0;
    std::vector<Ref<Collider2D>> mouth;
    Ref<Food> food;
    std::vector<std::shared_ptr<Sprite>> foodSprites;

private:
    int foodActive_ = 0;
    int foodInRange_ = 0;

public:
    /// Pieces held: +1 when a piece is picked up, -1 when it is let go.
    int foodActive() const { return foodActive_; }
    void setFoodActive(int value) { foodActive_ = value; }
    /// Pieces near a mouth: +1 when one comes near, -1 when it leaves.
    int foodInRange() const { return foodInRange_; }
    void setFoodInRange(int value) { foodInRange_ = value; }

    /// The whole group has arrived: food can be eaten.
    bool isReady = false;
    Ref<ParticleSystem> celebration;
    Ref<ItemsGenerator> itemsGenerator;
    Ref<Object> exitBtn;
    /// Parent of the crumbs.
    Ref<Transform> migajasParent;

    void Init() override;
    void Restart() override;
    void Exit() override;

    void princessMouthCallback(bool open);
    void princessEyesCallback(bool open);
    void princessEatCallback(Food& food);

    /// Fills every empty food place.
    void generateFood();
    void destroyHamsters();
    void destroyFood();
    void destroyMigajas();
    void destroyFirework();

    /// One group: the old one goes, food is filled in, the hamsters run in 1.5 s apart.
    Sequence generateHamsters();
    /// Destroys a faded piece and refills its place 0.2 s later.
    Sequence destroyItem(Ref<Object> foodToDestroy);

    /// The piece at place i, or nullptr when the place is empty.
    Food* foodAt(std::size_t i) const;
    /// Hamster i of the group on stage, or nullptr.
    Object* hamsterAt(std::size_t i) const;

private:
    /// A picture index for place i that none of the other two pieces shows.
    int pictureUnlikeNeighbours(std::size_t i) const;
};
