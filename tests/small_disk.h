#pragma once

// A disk that can be filled up: a small tmpfs, and the means to use up its blocks or inodes.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mount.h>

namespace disk {

// A tmpfs mounted on dir for the life of the object, when the machine allows it (root with
// CAP_SYS_ADMIN, as in CI); otherwise mounted is false and why says what the system said.
struct Tmpfs {
    std::filesystem::path dir;
    bool mounted = false;
    std::string why;
    Tmpfs(std::filesystem::path where, const char* options) : dir(std::move(where)) {
        std::filesystem::create_directory(dir);
        mounted =
            ::mount("tramvelo-test", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
        if (!mounted) {
            why = std::strerror(errno);
        }
    }
    ~Tmpfs() {
        if (mounted) {
            ::umount2(dir.c_str(), MNT_DETACH);
        }
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;
};

// Writes dir/filler until no block is left. Returns the bytes it took.
inline std::size_t fillBlocks(const std::filesystem::path& dir) {
    std::FILE* f = std::fopen((dir / "filler").c_str(), "wb");
    if (!f) {
        return 0;
    }
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::size_t written = 0;
    const std::string chunk(4096, 'x');
    while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size()) {
        written += chunk.size();
    }
    while (std::fputc('x', f) != EOF) { // the last partial block
        ++written;
    }
    std::fclose(f);
    return written;
}

// Creates empty files dir/filler0, filler1… until no inode is left. Returns how many.
inline std::size_t fillInodes(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for (;; ++n) {
        std::FILE* f = std::fopen((dir / ("filler" + std::to_string(n))).c_str(), "wbx");
        if (!f) {
            return n;
        }
        std::fclose(f);
    }
}

} // namespace disk
