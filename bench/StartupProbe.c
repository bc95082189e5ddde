// Preloaded (LD_PRELOAD) into the programs the start-up benchmark spawns, the game and the bare
// SDL program alike: after the first SDL_RenderPresent returns, it writes one line to the file
// descriptor named by BC_FIRST_FRAME_FD, "<CLOCK_MONOTONIC ns> <peak RSS kB> <shared libraries>",
// and stays out of the way from then on.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*Present)(void*);

// Distinct shared-object files mapped now.
static int sharedLibraries(void) {
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps) return -1;
    enum { kMax = 512 };
    static char seen[kMax][256];
    int count = 0;
    char line[512];
    while (fgets(line, sizeof line, maps)) {
        const char* path = strchr(line, '/');
        if (!path || !strstr(path, ".so")) continue;
        char file[256];
        snprintf(file, sizeof file, "%s", path);
        file[strcspn(file, "\n")] = 0;
        int known = 0;
        for (int i = 0; i < count && !known; ++i) known = strcmp(seen[i], file) == 0;
        if (!known && count < kMax) strcpy(seen[count++], file);
    }
    fclose(maps);
    return count;
}

static long peakRssKb(void) {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    long kb = -1;
    char line[256];
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    fclose(status);
    return kb;
}

void SDL_RenderPresent(void* renderer) {
    static Present real;
    static int reported;
    if (!real) {
        void* symbol = dlsym(RTLD_NEXT, "SDL_RenderPresent");
        memcpy(&real, &symbol, sizeof real);  // POSIX's way from an object to a function pointer
    }
    real(renderer);
    if (reported) return;
    reported = 1;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = getenv("BC_FIRST_FRAME_FD");
    if (!fd) return;
    const long peak = peakRssKb();
    dprintf(atoi(fd), "%lld %ld %d\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, peak,
            sharedLibraries());
}
