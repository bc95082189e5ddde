/*
 * One object plays activity, package manager and vibrator, so a test reads all results in one
 * place.
 */
#include "platform/android/FakeAndroidActivity.h"

std::shared_ptr<AndroidVibrator> FakeAndroidActivity::getSystemService(std::string_view name) {
    if (name != "vibrator") return nullptr;
    // The pointer aims at the vibrator base but shares ownership of the whole activity;
    // shared_from_this() throws when no shared_ptr owns it.
    return std::shared_ptr<AndroidVibrator>(shared_from_this(), this);
}

void FakeAndroidActivity::runOnUiThread(Runnable runnable) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(runnable));
}

std::vector<AndroidPackageInfo> FakeAndroidActivity::getInstalledPackages(int /*flags*/) {
    ++packageQueries;
    std::vector<AndroidPackageInfo> out;
    for (const auto& name : installedPackages) out.push_back({name});
    return out;
}

int FakeAndroidActivity::runUiThreadWork() {
    std::vector<Runnable> work;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so runnables run unlocked: one that posts another does not deadlock, and the
        // new one waits for the next call.
        work.swap(pending_);
    }
    for (auto& r : work) r();
    return static_cast<int>(work.size());
}

std::size_t FakeAndroidActivity::pendingUiThreadWork() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}
