// Preloaded into the program (LD_PRELOAD), this kills it the moment a save would rename
// its new file over the old one: a crash at the worst time, after the writing and before
// the rename. Any other rename goes through.

#include <csignal>
#include <cstring>
#include <dlfcn.h>

extern "C" int rename(const char* from, const char* to) {
    if (std::strstr(from, ".tmp-") != nullptr) {
        std::raise(SIGKILL);
    }
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}
