#pragma once
// A banner for one ad unit with a fixed size and screen position. A loaded banner is on screen
// unless hidden; hide() and show() keep the same banner and its loaded ad.
// Main thread only.
#include "platform/ads/AdSize.h"

#include <string>

class AdRequest;

class BannerView {
public:
    enum class Position { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

    virtual ~BannerView() = default;

    virtual const std::string& adUnitId() const = 0;
    virtual AdSize size() const = 0;
    virtual Position position() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Takes the banner off screen for good; later calls do nothing.
    virtual void destroy() = 0;
};
