/*
 * Forwards loading to the HouseAd state machine and keeps visibility as a separate flag, so a
 * banner hidden before or during a load stays hidden once that load ends.
 */
#include "platform/ads/DesktopBannerView.h"

#include "platform/core/Log.h"

DesktopBannerView::DesktopBannerView(std::string adUnitId, AdSize size, Position position,
                                     DesktopAdsConfig config, MainThreadQueue& mainThread)
    : adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      config_(std::move(config)),
      house_("banner", mainThread) {}

void DesktopBannerView::loadAd(const AdRequest& request) {
    house_.load(request, adUnitId_, config_);
}

void DesktopBannerView::show() {
    // A destroyed banner keeps its last flag and logs nothing.
    if (house_.destroyed()) return;
    hidden_ = false;
    Log::debug("Ads: banner shown");
}

void DesktopBannerView::hide() {
    if (house_.destroyed()) return;
    hidden_ = true;
    Log::debug("Ads: banner hidden");
}
