// A browser page has one thread: the rows are the caller's alone.
#include "platform/render/ParallelRows.h"

void ParallelRows::run(int rows, const std::function<void(int, int)>& body) {
    if (rows > 0) body(0, rows);
}

int ParallelRows::threads() { return 1; }
