/*
 * Replaces the built-in Android ad identifiers; it must run before MainModel passes them to Admob.
 */
#include "app/GameData.h"

#include "platform/services/Settings.h"

void GameData::applySettings(const Settings& settings) {
    ADMOB_ANDROID_APP_ID = settings.adAppId;
    ADMOB_ANDROID_BANNER_ID = settings.adBannerId;
    ADMOB_ANDROID_INTERSTICIAL_ID = settings.adInterstitialId;
}
