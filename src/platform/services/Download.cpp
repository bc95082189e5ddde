/*
 * The lambda's shared pointer keeps the download alive until the worker publishes its result.
 */
#include "platform/services/Download.h"

WaitUntil Download::wait() {
    return waitUntil([self = shared_from_this()] { return self->isDone(); });
}

void Download::finish(HttpResponse response) {
    response_ = std::move(response);
    done_.store(true, std::memory_order_release);
}
