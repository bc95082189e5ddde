#pragma once
// Releases volleys of exactly six items, one at a time at a random rhythm (gaps of 0 to 0.75 s),
// from the top, the bottom or the sides, and tells a listener when all six have ended.
//
// Items are copies of the `items` templates, made children of the generator; each reports its
// end to the generator. Templates must not be children of the generator (reset() destroys
// those). Needs an AudioSource on the generator's object for the launch sound.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

class AudioClip;
class AudioSource;
class ItemBase;

class ItemsGenerator : public Component {
public:
    using GeneratorCallback = std::function<void()>;

    static constexpr short ITEM_FIREWORK = 0;
    static constexpr short ITEM_FISH = 1;
    static constexpr short ITEM_FISH_RED = 2;
    static constexpr short ITEM_FISH_YELLOW = 3;
    static constexpr short ORIGIN_TOP = 0;
    static constexpr short ORIGIN_BOTTOM = 1;
    static constexpr short ORIGIN_RIGHT_AND_LEFT = 2;

    void start() override;
    void update() override;

    /// Starts a volley of `type` items from `position`; a volley under way starts over.
    /// From the sides, `type` is ignored (a fish of any colour).
    void play(int type, int position);
    /// No more items in this volley; those out fly on, and no completion is reported.
    void stop();
    /// Stops and destroys the items in flight (they do not report their end).
    void reset();
    void onCompleteCallback(GeneratorCallback completeCallback);
    /// Plays the clip on the generator's source; its length in seconds (0 without a source).
    float playAudioClip(const std::shared_ptr<AudioClip>& audioClip);
    /// Creates one item now.
    void generate();

private:
    static constexpr float TIME_GENERATOR = 0.75f;
    static constexpr short TOTAL_ITEM = 6;

protected:
    GeneratorCallback completeCallback;

public:
    /// By item constant: the firework, the fish, the red fish, the yellow fish.
    std::vector<Ref<ItemBase>> items;

private:
    Ref<ItemBase> actualItem;
    float timeToGenerate = 0;
    bool isPlay = false;
    short itemCounter = 0;
    /// Ends reported since the last play (ends of an earlier volley's items count too).
    short destroyCounter = 0;
    int type = 0;
    float yPosition = 0;
    int generatedFrom = 0;

protected:
    Ref<AudioSource> audioSource;

public:
    std::shared_ptr<AudioClip> audioClipIgnition;
    /// Side of the last side-entering item of any generator: 1 right, 0 left.
    static int wichSide;

private:
    void checkComplete();
    /// A fresh shuffle of 0..3.
    void shufflePositions();

    std::array<int, 4> randomIndexPosition{0, 1, 2, 3};
    std::array<float, 4> positionOfFish{1.6f, 0.0f, -1.6f, -3.2f};
    int i = 0;
};
