/*
 * Scripts the rewarded video, which has no destroyed state and needs a new load for each showing.
 * Load, show and close check the flags first, while reward() and leaveApplication() fire whatever
 * the state.
 */
#include "platform/ads/FakeRewardedVideoAd.h"

#include "platform/ads/FakeAdSdk.h"

void FakeRewardedVideoAd::loadAd(const AdRequest& request, const std::string& unitId) {
    sdk_.record("rewardedVideo.loadAd");
    sdk_.recordRequest(request);
    lastRequest = request;
    // adUnitId keeps naming the video on screen, while lastRequest already holds the ignored
    // request.
    if (onScreen) return;
    adUnitId = unitId;
    ++loadCount;
    loaded = sdk_.loadsSucceedAtOnce;
    loading = !loaded;
}

void FakeRewardedVideoAd::show() {
    sdk_.record("rewardedVideo.show");
    if (!loaded) return;
    loaded = false;
    onScreen = true;
    ++showCount;
}

void FakeRewardedVideoAd::completeLoad() {
    if (!loading) return;
    loading = false;
    loaded = true;
}

void FakeRewardedVideoAd::failLoad(const std::string& message) {
    if (!loading) return;
    loading = false;
    if (auto callback = onFailedToLoad_) callback(message);
}

void FakeRewardedVideoAd::reward(const std::string& type, double amount) {
    // Calling a copy lets the handler replace itself while it runs.
    if (auto callback = onRewarded_) callback(type, amount);
}

void FakeRewardedVideoAd::close() {
    if (!onScreen) return;
    onScreen = false;
    if (auto callback = onClosed_) callback();
}

void FakeRewardedVideoAd::leaveApplication() {
    if (auto callback = onLeftApplication_) callback();
}
