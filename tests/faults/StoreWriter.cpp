// Writes the key/value store in a loop until it is killed: each round stores one record (a
// counter and a payload whose length follows it) and then reports the counter on stdout, so the
// killer knows the last value that was surely on disk.
#include "faults/StoreRecord.h"
#include "platform/services/KeyValueStore.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bc_store_writer STORE_FILE\n");
        return 2;
    }
    KeyValueStore store(argv[1]);
    long n = StoreRecord::counter(store.getString(StoreRecord::kKey)).value_or(0);
    while (true) {
        ++n;
        store.setString(StoreRecord::kKey, StoreRecord::make(n));
        const std::string ack = std::to_string(n) + "\n";
        if (::write(1, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) return 1;
    }
}
