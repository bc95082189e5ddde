#pragma once
// The app model: one component on the play scene, reachable through `instance`. Created, it
// starts the shared services in a fixed order (language manager, voice table, string table,
// touch dispatcher, ad wrapper) and registers the hidden key sequence on the scene's parental
// gate; afterwards it is the facade for ads, the privacy policy and the mediation test suite.
// A second model while the first lives stays inert. The services outlive it; it does not.
//
// Scene set-up (fields set before the object wakes): `parentalControl`, the policy's UI text
// `privatePolicy` and its panel `privatePolicyModal`, the `noNetworkModal`, and
// `privatePolicyButton`. The model only opens the panels; their own close controls hide them.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>

class AndroidActivity;
class MediationTestSuite;
class UIText;

namespace Model {
class ParentalControl;
}

class MainModel : public Component {
public:
    using VelmoraAdsCallback = std::function<void()>;

    VelmoraAdsCallback onRewardedVideoCompleteCallback;
    std::shared_ptr<AndroidActivity> activity;
    Ref<Model::ParentalControl> parentalControl;
    static Ref<MainModel> instance;
    Ref<UIText> privatePolicy;
    Ref<Object> privatePolicyModal;
    Ref<Object> noNetworkModal;
    Ref<Object> privatePolicyButton;
    /// Engine time of the last ShowInterstitial.
    double offsetTimeAds = 0;

    void awake() override;

    /// The hub calls it on every activation: counts the time away into the ad wrapper.
    void ShowInterstitial();
    void showRewardedVideo();
    void onRewardedVideoComplete(const std::string& type, double amount);
    void setOnRewardedVideoCompleteCallback(VelmoraAdsCallback callback);
    void showAdmobBanner();
    void hideAdmobBanner();
    void hideBannerAdmob();
    void showBannerAdmob();
    /// Probes the network, then downloads the policy into its panel (or shows the no-network
    /// panel); both off the main thread, so nothing shows until the answer is in. Each call
    /// runs its own sequence.
    void openPrivatePolicy();
    void HandleMeditionTestSuiteDismissed();

    /// The step one ShowInterstitial gives the ad counter after `elapsed` seconds: 0 below 3 s,
    /// else the seconds rounded half to even, integer-divided by 30, plus 1.
    static int interstitialIncrement(double elapsed);

private:
    static void Init();
    Sequence loadAdmob();
    Sequence getPrivatePolicy();
    void ShowMediationTestSuite();
    /// On the Android UI thread: touches only the suite, never an engine object.
    static void runOnUiThread(MediationTestSuite& suite);
};
