/*
 * Adds each request set to the SDK's record and raises the dismissed event synchronously when the
 * test asks.
 */
#include "platform/ads/FakeMediationTestSuite.h"

#include "platform/ads/FakeAdSdk.h"

void FakeMediationTestSuite::setAdRequest(const AdRequest& request) {
    sdk_.record("testSuite.setAdRequest");
    sdk_.recordRequest(request);
    adRequest = request;
}

void FakeMediationTestSuite::dismiss() {
    if (auto callback = onDismissed_) callback();
}
