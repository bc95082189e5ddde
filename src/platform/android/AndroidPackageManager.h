#pragma once
// The activity's package manager: which apps are installed on the device.
#include <string>
#include <vector>

struct AndroidPackageInfo {
    std::string packageName;
};

class AndroidPackageManager {
public:
    virtual ~AndroidPackageManager() = default;
    /// Every installed package, in the system's order. Synchronous; main thread.
    virtual std::vector<AndroidPackageInfo> getInstalledPackages(int flags) = 0;
};
