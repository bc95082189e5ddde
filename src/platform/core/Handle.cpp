/*
 * Turns handles into pointers. The slot pool decides whether a handle is live, and pointers_ holds
 * the address at the same index, so a stale handle is caught by its generation before the pointer
 * is read.
 */
#include "platform/core/Handle.h"

#include "platform/core/Log.h"

#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

SlotPool HandleTable::slots_;
// Index 0 is the null handle, so a filler entry keeps both tables in step.
std::vector<void*> HandleTable::pointers_(1);
std::vector<HandleTable::LastPath> HandleTable::lastPaths_;

HandleId HandleTable::create(void* p) {
    const HandleId id = slots_.acquire();
    if (id.index == pointers_.size()) pointers_.push_back(nullptr);
    pointers_[id.index] = p;
    return id;
}

void HandleTable::bind(HandleId id, void* p) {
    if (slots_.live(id)) pointers_[id.index] = p;
}

void HandleTable::release(HandleId id) {
    if (slots_.release(id)) pointers_[id.index] = nullptr;
}

void HandleTable::noteLastPath(HandleId id, std::string path) {
    if (!slots_.live(id)) return;
    if (lastPaths_.size() <= id.index) lastPaths_.resize(id.index + 1);
    // The generation is stored too, so dead() doesn't report this path for a later user of the
    // slot.
    lastPaths_[id.index] = {id.generation, std::move(path)};
}

void HandleTable::dead(const std::type_info& type, HandleId id) {
    int status = 0;
    // The demangled name is malloc'ed, hence the free deleter; if demangling fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const char* typeName = status == 0 && name ? name.get() : type.name();
    std::string message;
    if (id.isNull()) {
        message = fmt::format("Ref<{}> dereferenced while empty", typeName);
    } else if (id.index < lastPaths_.size() && lastPaths_[id.index].generation == id.generation) {
        message =
            fmt::format("Ref<{}> dereferenced after its object was destroyed (last path '{}')",
                        typeName, lastPaths_[id.index].path);
    } else {
        message = fmt::format("Ref<{}> dereferenced after its object was destroyed", typeName);
    }
    Log::error("{}", message);
    std::fprintf(stderr, "%s\n", message.c_str());  // the log may go to a file only
    std::abort();
}
