#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

void AtomicFile::makeDurable(const std::filesystem::path& file) {
    // The rename itself is durable only once the folder is synced.
    std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}
