#pragma once
// The activity that hosts the game. Game code keeps the handle (shared_ptr) as long as it likes.
#include <functional>
#include <memory>
#include <string_view>

class AndroidPackageManager;
class AndroidVibrator;

class AndroidActivity {
public:
    using Runnable = std::function<void()>;

    virtual ~AndroidActivity() = default;
    /// Lives as long as the activity.
    virtual AndroidPackageManager& getPackageManager() = 0;
    /// The system service of that name: "vibrator" gives the vibrator; other names give nullptr.
    virtual std::shared_ptr<AndroidVibrator> getSystemService(std::string_view name) = 0;
    /// Queues `runnable` to run on the activity's UI thread, never on the calling thread. It must
    /// not touch engine objects; to reach them, post to the engine's MainThreadQueue.
    virtual void runOnUiThread(Runnable runnable) = 0;
};
