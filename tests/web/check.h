#pragma once
// The web checks run under Node.js without a test framework: each failed check is printed and
// the program's exit code says whether any failed.
#include <cstdio>

namespace webcheck {

inline int& failures() {
    static int count = 0;
    return count;
}

inline void check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures();
    }
}

inline int report(const char* name) {
    std::printf("%s: %s\n", name, failures() == 0 ? "ok" : "FAILED");
    return failures() == 0 ? 0 : 1;
}

}  // namespace webcheck
