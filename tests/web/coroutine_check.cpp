// The web toolchain compiles and runs coroutines the way the engine's sequences use them:
// nested frames resumed by symmetric transfer, an exception carried out of a frame and caught,
// and a frame destroyed while suspended releasing its locals. Runs under Node.js.
#include <coroutine>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "check.h"

namespace {

using webcheck::check;

struct Task {
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;
        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto next = h.promise().continuation) return next;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    ~Task() {
        if (handle) handle.destroy();
    }

    bool await_ready() const noexcept { return handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle.promise().continuation = parent;
        return handle;
    }
    void await_resume() {
        if (handle.promise().exception) std::rethrow_exception(handle.promise().exception);
    }

    Handle handle;
};

// Parks the frame until the test resumes it, as a wait for the next frame does.
std::coroutine_handle<> parked;
struct Park {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { parked = h; }
    void await_resume() const noexcept {}
};

struct Tracked {
    int* alive;
    explicit Tracked(int* counter) : alive(counter) { ++*alive; }
    ~Tracked() { --*alive; }
};

Task child(std::string& log) {
    log += "child ";
    co_await Park{};
    log += "child-resumed ";
}

Task parent(std::string& log) {
    log += "parent ";
    co_await child(log);
    log += "parent-after ";
}

Task failing() {
    co_await Park{};
    throw std::runtime_error("thrown in a frame");
}

Task catching(std::string& caught) {
    try {
        co_await failing();
    } catch (const std::runtime_error& error) {
        caught = error.what();
    }
}

Task holding(int* alive) {
    Tracked local(alive);
    co_await Park{};
}

}  // namespace

int main() {
    {
        std::string log;
        Task task = parent(log);
        task.handle.resume();
        check(log == "parent child ", "a nested frame runs to its first wait");
        parked.resume();
        check(log == "parent child child-resumed parent-after ",
              "the nested frame's end resumes its parent");
        check(task.handle.done(), "the parent ran to its end");
    }
    {
        std::string caught;
        Task task = catching(caught);
        task.handle.resume();
        parked.resume();
        check(caught == "thrown in a frame", "an exception from a nested frame is caught");
    }
    {
        int alive = 0;
        {
            Task task = holding(&alive);
            task.handle.resume();
            check(alive == 1, "the suspended frame holds its local");
        }
        check(alive == 0, "destroying a suspended frame releases its locals");
    }
    return webcheck::report("coroutines");
}
