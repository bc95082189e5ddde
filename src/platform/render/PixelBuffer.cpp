#include "platform/render/PixelBuffer.h"

#include <sys/mman.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {
// Below this malloc's heaps are the cheaper home, and what stays behind is small.
constexpr std::size_t kMapAtLeast = 128 * 1024;

// Unmapping takes the pages back from every thread of the process and costs about a tenth of a
// millisecond a megabyte, so a screen's worth of pictures going at once would hold up a frame:
// it happens on a thread of its own. Never destroyed, so buffers may go at any time, to the
// process's end.
class Unmapper {
public:
    static Unmapper& get() {
        static Unmapper* u = new Unmapper;
        return *u;
    }
    void unmap(void* p, std::size_t bytes) {
        {
            std::lock_guard lock(mutex_);
            queue_.emplace_back(p, bytes);
        }
        wake_.notify_one();
    }

private:
    Unmapper() {
        std::thread([this] { serve(); }).detach();
    }
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty(); });
            std::vector<std::pair<void*, std::size_t>> batch;
            batch.swap(queue_);
            lock.unlock();
            for (auto [p, bytes] : batch) munmap(p, bytes);
            lock.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::pair<void*, std::size_t>> queue_;
};
}  // namespace

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this == &other) return *this;
    release();
    data_ = other.data_;
    size_ = other.size_;
    mapped_ = other.mapped_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.mapped_ = false;
    return *this;
}

void PixelBuffer::resize(std::size_t bytes) {
    release();
    if (bytes == 0) return;
    if (bytes >= kMapAtLeast) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<std::uint8_t*>(p);
        mapped_ = true;
    } else {
        data_ = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
        if (!data_) throw std::bad_alloc();
    }
    size_ = bytes;
}

void PixelBuffer::release() {
    if (!data_) return;
    if (mapped_) {
#ifdef __EMSCRIPTEN__
        munmap(data_, size_);  // a page has no thread to hand it to, and no pages to take back
#else
        Unmapper::get().unmap(data_, size_);
#endif
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}
