/*
 * Runs an action through the scene's parental gate, handing over the callbacks before the panel
 * opens.
 */
#include "kit/Gate.h"

#include "app/MainModel.h"
#include "gate/ParentalControl.h"
#include "platform/core/Log.h"

void kit::behindTheGate(std::function<void()> unlocked) {
    MainModel* model = MainModel::instance.get();
    Model::ParentalControl* gate = model ? model->parentalControl.get() : nullptr;
    if (!gate) {
        Log::error("no parental gate; the adults' button does nothing");
        return;
    }
    // Leaving here drops the new action and keeps the callbacks of the opening under way.
    if (gate->isOpen()) return;
    gate->addCompleteCallback(std::move(unlocked));
    gate->addCloseCallback({});
    gate->openUnlockPanel();
}
