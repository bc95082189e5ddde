/*
 * Keeps a throwing item from ending the process, as an exception leaving a thread's function
 * would; empty functions are skipped.
 */
#include "platform/android/UiThread.h"

#include "platform/core/Log.h"

#include <exception>

void UiThread::run(const std::function<void()>& work) {
    try {
        if (work) work();
    } catch (const std::exception& e) {
        Log::error("UI thread: runnable failed: {}", e.what());
    } catch (...) {
        Log::error("UI thread: runnable failed");
    }
}
