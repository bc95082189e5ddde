/*
 * The callback runs inside the call, whatever paths and kind are given.
 */
#include "platform/services/AssetFetch.h"

void AssetFetch::resources(const std::vector<std::string>&, Resources::Kind, Done done) { done(); }
