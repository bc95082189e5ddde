#pragma once
// The product's build configuration. The ad identifiers belong to the publisher's account and
// come from the settings at start-up (applySettings); everything else is fixed.
#include <string>

struct Settings;

class GameData {
public:
    GameData() = delete;

    static inline std::string ADMOB_ANDROID_APP_ID = "ca-app-pub-3940256099942544~3347511713";
    static inline std::string ADMOB_ANDROID_BANNER_ID = "ca-app-pub-3940256099942544/6300978111";
    static inline std::string ADMOB_ANDROID_INTERSTICIAL_ID =
        "ca-app-pub-3940256099942544/1033173712";
    /// Empty: no rewarded video is ever loaded.
    static inline std::string ADMOB_ANDROID_VIDEO_ID;
    static inline std::string ADMOB_IOS_BANNER_ID;
    static inline std::string ADMOB_IOS_INTERSTICIAL_ID;
    static inline std::string ADMOB_IOS_VIDEO_ID;
    static constexpr bool ADMOB_TAG_FOR_CHILD = true;
    static constexpr const char* VELMORAADS_SOURCE = "bramblecove";
    static constexpr const char* ANDROID_PACKAGE = "com.velmora.bramblecove";
    static constexpr const char* PACKAGE_ID = "com.velmora.bramblecove";
    /// TOP_LEFT of the cross-promotion panel's positions.
    static constexpr int VELMORA_PANEL_POSITION = 3;
    static constexpr bool SHOW_BANNER_ON_INIT = false;
    static constexpr int TIMES_TO_INTERSTITIAL = 2;

    /// Takes the app id and the banner and interstitial unit ids from the settings.
    static void applySettings(const Settings& settings);
};
