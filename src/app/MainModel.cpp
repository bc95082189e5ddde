/*
 * Starts the app's shared services and then passes requests on to them, for ads, the policy text
 * and the mediation test suite. awake sets the instance before Init, because Init reaches the
 * model only through it. Callbacks handed to the suite, the gate and the ad wrapper hold a Ref and
 * test it first, so they do nothing once the model is gone. The ad calls look the wrapper up each
 * time and are dropped while there is none.
 */
#include "app/MainModel.h"

#include "ads/Admob.h"
#include "app/GameData.h"
#include "app/Tools.h"
#include "audio/SoundEffects.h"
#include "gate/ParentalControl.h"
#include "input/TouchHandlerExtended.h"
#include "localisation/MultilanguageManager.h"
#include "localisation/MultilanguageSounds.h"
#include "localisation/MultilanguageStrings.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/MediationTestSuite.h"
#include "platform/android/AndroidActivity.h"
#include "platform/android/AndroidBridge.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/core/Time.h"
#include "platform/services/Download.h"
#include "platform/services/Http.h"
#include "platform/services/Platform.h"
#include "platform/ui/UIText.h"

#include <cmath>

Ref<MainModel> MainModel::instance;

void MainModel::awake() {
    if (instance) return;  // the live model stays; this one is inert
    instance = this;
    Init();
}

void MainModel::Init() {
    MainModel& model = *instance;
    Model::MultilanguageManager::Init();
    MultilanguageSounds::Init();
    MultilanguageStrings::Init();
    TouchHandlerExtended::Init();
    Model::SoundEffects::Init();
    model.startSequence("loadAdmob", model.loadAdmob());

    MediationTestSuite& suite = Platform::current().ads().mediationTestSuite();
    // The suite's own loads are ad requests of this app too: child-directed, as every one is.
    suite.setAdRequest(
        AdRequest::Builder().tagForChildDirectedTreatment(GameData::ADMOB_TAG_FOR_CHILD).build());
    suite.setOnDismissed([ref = Ref<MainModel>(&model)] {
        if (ref) ref->HandleMeditionTestSuiteDismissed();
    });
    model.activity = Platform::current().android().currentActivity();

    SecretAction secret;
    const auto& keys = Platform::current().settings().hiddenKeySequence;
    // Copies only as many keys as both sides hold: a longer setting is cut at the size of
    // secretCode, a shorter one leaves the remaining entries at their defaults.
    for (std::size_t i = 0; i < keys.size() && i < secret.secretCode.size(); ++i)
        secret.secretCode[i] = keys[i] + 1;  // the gate records key + 1
    secret.secretActionCallback = [ref = Ref<MainModel>(&model)] {
        if (ref) ref->ShowMediationTestSuite();
    };
    if (Model::ParentalControl* gate = model.parentalControl.get()) {
        gate->addSecretAction(std::move(secret));
    } else {
        Log::warn("app model: no parental gate; the hidden key sequence is not registered");
    }
}

Sequence MainModel::loadAdmob() {
    Admob::Init({GameData::ADMOB_ANDROID_BANNER_ID, GameData::ADMOB_ANDROID_INTERSTICIAL_ID,
                 GameData::ADMOB_ANDROID_VIDEO_ID, GameData::ADMOB_IOS_BANNER_ID,
                 GameData::ADMOB_IOS_INTERSTICIAL_ID, GameData::ADMOB_IOS_VIDEO_ID,
                 GameData::ADMOB_TAG_FOR_CHILD, GameData::SHOW_BANNER_ON_INIT});
    // The instance is used untested from here on, so Admob::Init must have set it by the time it
    // returns.
    Admob::instance->setTimesToShowInterstitial(GameData::TIMES_TO_INTERSTITIAL);
    Admob::instance->setOnAdRewardedCallback(
        [ref = Ref<MainModel>(this)](const std::string& type, double amount) {
            if (ref) ref->onRewardedVideoComplete(type, amount);
        });
    co_await nextFrame();
}

// The step grows by one for each full 30 rounded seconds: 3 gives 0 + 1 = 1, 29.4 rounds to 29 and
// still gives 1, 29.5 rounds to the even 30 and gives 2, and 60 gives 3.
int MainModel::interstitialIncrement(double elapsed) {
    if (elapsed < 3.0) return 0;
    // nearbyint under the default rounding mode: halves go to the even neighbour.
    const long rounded = std::lrint(elapsed);
    return static_cast<int>(rounded / 30 + 1);
}

void MainModel::ShowInterstitial() {
    const double now = Time::time();
    const double elapsed = now - offsetTimeAds;
    // Stored before the step is tested, so a call that counts nothing still restarts the measure.
    // From an offset of 0, calls at 10, 12 and 14 seconds see 10, 2 and 2 elapsed, and only the
    // first reaches the wrapper.
    offsetTimeAds = now;
    const int increment = interstitialIncrement(elapsed);
    if (increment == 0) return;
    if (Admob* admob = Admob::instance.get()) admob->ShowInterstitial(increment);
}

void MainModel::showRewardedVideo() {
    if (Admob* admob = Admob::instance.get()) admob->ShowRewardBasedVideo();
}

void MainModel::onRewardedVideoComplete(const std::string&, double) {
    if (onRewardedVideoCompleteCallback) onRewardedVideoCompleteCallback();
}

void MainModel::setOnRewardedVideoCompleteCallback(VelmoraAdsCallback callback) {
    onRewardedVideoCompleteCallback = std::move(callback);
}

void MainModel::showAdmobBanner() {
    if (Admob* admob = Admob::instance.get()) admob->ShowBanner();
}
void MainModel::hideAdmobBanner() {
    if (Admob* admob = Admob::instance.get()) admob->HideBanner();
}
void MainModel::hideBannerAdmob() {
    if (Admob* admob = Admob::instance.get()) admob->hideBannerAdmob();
}
void MainModel::showBannerAdmob() {
    if (Admob* admob = Admob::instance.get()) admob->showBannerAdmob();
}

void MainModel::openPrivatePolicy() { startSequence("getPrivatePolicy", getPrivatePolicy()); }

Sequence MainModel::getPrivatePolicy() {
    // The probe writes through a reference to this local, which lives in the coroutine's frame and
    // so stays valid across the co_await.
    bool online = false;
    co_await Helpers::Tools::internetNetworkAvailable(online);
    if (!online) {
        if (Object* panel = noNetworkModal.get()) panel->setActive(true);
        co_return;
    }
    const Settings& settings = Platform::current().settings();
    std::shared_ptr<Download> download =
        Platform::current().http().get(settings.serverBaseUrl + settings.privacyPolicyPath);
    co_await download->wait();
    // Remains the shown text when the download fails or is not UTF-8: the panel opens either way,
    // and the reason goes only to the log.
    std::string text = "Error";
    if (!download->ok()) {
        Log::warn("privacy policy download failed: {}", safeText(download->error()));
    } else if (!isUtf8(download->text())) {
        Log::warn("privacy policy is not UTF-8 text");
    } else {
        text = download->text();
    }
    if (UIText* label = privatePolicy.get()) label->setText(std::move(text));
    if (Object* panel = privatePolicyModal.get()) panel->setActive(true);
}

void MainModel::ShowMediationTestSuite() {
    if (!activity) {
        Log::error("mediation test suite: no Android activity");
        return;
    }
    MediationTestSuite& suite = Platform::current().ads().mediationTestSuite();
    // The lambda may run after this function has returned, so the suite it holds by reference has
    // to live until then.
    activity->runOnUiThread([&suite] { runOnUiThread(suite); });
}

void MainModel::runOnUiThread(MediationTestSuite& suite) { suite.show(); }

void MainModel::HandleMeditionTestSuiteDismissed() {
    Log::info("HandleMeditionTestSuiteDismissed event");
}
