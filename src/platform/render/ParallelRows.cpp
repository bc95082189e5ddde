#include "platform/render/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Bands small enough to even out between threads, large enough to keep the hand-out cheap.
constexpr int kBandRows = 16;
constexpr int kMostThreads = 8;

struct Job {
    const std::function<void(int, int)>* body;
    int rows, bands;
    std::atomic<int> next{0}, done{0};
};

// The caller works through the bands with whichever helpers wake in time; it waits for the
// bands being done, never for a helper the system has not run yet (on a busy machine that can
// take milliseconds).
class Pool {
public:
    Pool() {
        const int n = std::clamp(int(std::thread::hardware_concurrency()), 1, kMostThreads);
        for (int i = 1; i < n; ++i) helpers_.emplace_back([this] { serve(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : helpers_) t.join();
    }
    int threads() const { return int(helpers_.size()) + 1; }

    void run(int rows, const std::function<void(int, int)>& body) {
        Job job;
        job.body = &body;
        job.rows = rows;
        job.bands = (rows + kBandRows - 1) / kBandRows;
        {
            std::lock_guard lock(mutex_);
            job_ = &job;
            ++posted_;
        }
        wake_.notify_all();
        work(job);
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return job.done == job.bands; });
        job_ = nullptr;
        idle_.wait(lock, [&] { return active_ == 0; });
    }

private:
    static void work(Job& job) {
        for (int band; (band = job.next.fetch_add(1)) < job.bands;) {
            (*job.body)(band * kBandRows, std::min(job.rows, (band + 1) * kBandRows));
            ++job.done;
        }
    }
    void serve() {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return quit_ || posted_ != seen; });
            if (quit_) return;
            seen = posted_;
            Job* job = job_;
            if (!job) continue;  // over before this thread ran
            ++active_;
            lock.unlock();
            work(*job);
            lock.lock();
            --active_;
            idle_.notify_all();
        }
    }

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    Job* job_ = nullptr;
    std::uint64_t posted_ = 0;
    int active_ = 0;
    bool quit_ = false;
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

void ParallelRows::run(int rows, const std::function<void(int, int)>& body) {
    if (rows <= 0) return;
    if (rows <= kBandRows) return body(0, rows);
    pool().run(rows, body);
}

int ParallelRows::threads() { return pool().threads(); }
