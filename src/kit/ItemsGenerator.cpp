/*
 * Releases a volley of item copies over time and counts their ends. play arms the volley, update
 * times the releases and calls generate until the quota is reached, and generate ties each copy's
 * end to checkComplete. Releases and ends are counted separately because items are still in flight
 * when the last one has been released.
 */
#include "kit/ItemsGenerator.h"

#include <algorithm>

#include "app/Tools.h"
#include "kit/ItemBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

int ItemsGenerator::wichSide = 0;

namespace {
const Quat kUnrotated(1.f, 0.f, 0.f, 0.f);
}

void ItemsGenerator::start() {
    timeToGenerate = 0;
    itemCounter = 0;
    destroyCounter = 0;
    shufflePositions();
}

void ItemsGenerator::update() {
    if (!isPlay) return;
    timeToGenerate += Time::deltaTime();
    if (timeToGenerate < TIME_GENERATOR) return;
    // Restarting at a random point instead of zero is what varies the gaps: a restart at 0.5
    // brings the next item after 0.25 seconds.
    timeToGenerate = Random::range(0.f, TIME_GENERATOR);
    generate();
    ++itemCounter;
    if (itemCounter == TOTAL_ITEM) isPlay = false;
}

void ItemsGenerator::play(int type, int position) {
    if (position == ORIGIN_TOP) {
        yPosition = 5;
    } else if (position == ORIGIN_BOTTOM) {
        yPosition = -5;
    }
    generatedFrom = position;
    itemCounter = 0;
    destroyCounter = 0;
    isPlay = true;
    this->type = type;
}

void ItemsGenerator::stop() { isPlay = false; }

void ItemsGenerator::reset() {
    isPlay = false;
    // The rising index relies on destruction being deferred; if children left the list at once, it
    // would skip every second one.
    for (std::size_t k = 0; k < object().childCount(); ++k) Object::destroy(object().child(k));
}

void ItemsGenerator::onCompleteCallback(GeneratorCallback completeCallback) {
    this->completeCallback = std::move(completeCallback);
}

float ItemsGenerator::playAudioClip(const std::shared_ptr<AudioClip>& audioClip) {
    if (!audioSource) audioSource = getComponent<AudioSource>();
    if (!audioSource) return 0;
    audioSource->setClip(audioClip);
    audioSource->play();
    return audioClip ? audioClip->length() : 0.f;
}

void ItemsGenerator::generate() {
    Object* item = nullptr;
    if (generatedFrom == ORIGIN_TOP || generatedFrom == ORIGIN_BOTTOM) {
        playAudioClip(audioClipIgnition);
        // The template at `type` must exist, as it is dereferenced without a check.
        const ItemBase& original = *items[type];
        const float x = static_cast<float>(Random::range(-4, 4));
        item = Object::instantiate(original.object(), {x, yPosition, 0.f}, kUnrotated, &object());
        actualItem = item->getComponent<ItemBase>();
        actualItem->setLimitY(8);
    } else {
        // The upper bound is excluded, so the side is 0 or 1 and the template index below 1 to 3.
        const int side = Random::range(0, 2);
        const ItemBase& original = *items[Random::range(1, 4)];
        const float height = positionOfFish[randomIndexPosition[i]];
        const float x = side == 1 ? 10.f : -10.f;
        item = Object::instantiate(original.object(), {x, height, 0.f}, kUnrotated, &object());
        actualItem = item->getComponent<ItemBase>();
        wichSide = side;
        if (i == 3) {
            shufflePositions();
            i = 1;
        } else {
            ++i;
        }
    }
    // The callback holds a Ref and tests it, so an end reported after the generator is gone is
    // ignored.
    Ref<ItemsGenerator> self(this);
    actualItem->setOnDestroy([self] {
        if (self) self->checkComplete();
    });
}

void ItemsGenerator::checkComplete() {
    ++destroyCounter;
    // Testing for equality reports once as the count passes six; play sets it back to zero for the
    // next volley.
    if (destroyCounter == TOTAL_ITEM && completeCallback) completeCallback();
}

void ItemsGenerator::shufflePositions() {
    std::vector<int> order = Helpers::Tools::GenerateConsecutiveNumbers(0, 4);
    Helpers::Tools::ShuffleNumbers(order);
    std::copy_n(order.begin(), randomIndexPosition.size(), randomIndexPosition.begin());
}
