#include "params/temporary_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tramvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMark = ".tmp-";
constexpr std::size_t kHexDigits = 16;

// A seed for the names; the clock where the system has no random device to offer, since
// std::random_device may throw and a save must not.
std::uint64_t seed() noexcept {
    try {
        return std::random_device{}();
    } catch (...) {
        return static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

// A name no other writer uses: 64 random bits in hexadecimal.
fs::path temporaryName(const fs::path& target) {
    static thread_local std::mt19937_64 random{seed()};
    constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t bits = random();
    std::string suffix(kMark);
    suffix.resize(kMark.size() + kHexDigits);
    for (std::size_t i = suffix.size(); i-- > kMark.size(); bits >>= 4) {
        suffix[i] = kHex[bits & 0xf];
    }
    fs::path tmp = target;
    tmp += suffix;
    return tmp;
}

bool sameFile(const struct stat& a, const struct stat& b) noexcept {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name still leads to the file open on fd: a sweeper may have removed it
// between its creation and our lock.
bool stillNamed(const fs::path& path, int fd) noexcept {
    struct stat byName {};
    struct stat byFd {};
    return ::lstat(path.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && sameFile(byName, byFd);
}

// Removes one leftover if no writer holds it. The lock taken here keeps a writer that
// created it a moment ago from using it: that writer finds the name gone and starts anew.
void removeIfStale(const fs::path& path) noexcept {
    // Never through a link, never blocking on a pipe that has our name.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | kFlags));
    if (!fd && errno == EACCES) {
        fd.reset(::open(path.c_str(), O_WRONLY | kFlags));
    }
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return; // a running writer holds it, or the file system has no locks
    }
    if (stillNamed(path, fd.get())) {
        ::unlink(path.c_str());
    }
}

} // namespace

std::variant<TemporaryFile, int> createTemporaryBeside(const fs::path& target) {
    int err = EEXIST;
    for (int attempt = 0; attempt < 8; ++attempt) {
        fs::path path = temporaryName(target);
        UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd) {
            err = errno;
            if (err == EEXIST) {
                continue;
            }
            return err;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                continue; // a sweeper holds it and removes it: take another name
            }
            // A file system without locks: write unlocked, and no sweep will take it.
        } else if (!stillNamed(path, fd.get())) {
            continue; // swept before we held it
        }
        return TemporaryFile{std::move(fd), std::move(path)};
    }
    return err;
}

std::variant<Replacement, ReplaceRefusal> beginReplacement(const fs::path& file) {
    auto followed = followLinks(file);
    if (const int* err = std::get_if<int>(&followed)) {
        return ReplaceRefusal{ReplaceStep::FollowLinks, *err, {}};
    }
    LinkTarget& target = std::get<LinkTarget>(followed);
    if (target.exists) {
        if (!S_ISREG(target.st.st_mode)) {
            return ReplaceRefusal{ReplaceStep::NotRegular, 0, target.path};
        }
        // O_RDWR, as fopen's "r+" asks for it: writable, without truncating it.
        if (!UniqueFd(::open(target.path.c_str(), O_RDWR | O_CLOEXEC))) {
            return ReplaceRefusal{ReplaceStep::WriteRefused, errno, target.path};
        }
    }
    auto created = createTemporaryBeside(target.path);
    if (const int* err = std::get_if<int>(&created)) {
        return ReplaceRefusal{ReplaceStep::CreateBeside, *err, target.path};
    }
    return Replacement{std::move(target), std::get<TemporaryFile>(std::move(created))};
}

std::optional<int> finishReplacement(Replacement& r) noexcept {
    if (r.target.exists) {
        // The owner first: chown clears the set-user-ID and set-group-ID bits, so the
        // permission bits come after it, and after the last write, which clears them too.
        // Both best effort, as for any new file.
        const struct stat& old = r.target.st;
        const int fd = r.temporary.fd.get();
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            (void)::fchown(fd, old.st_uid, old.st_gid);
        }
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    if (::rename(r.temporary.path.c_str(), r.target.path.c_str()) != 0) {
        const int err = errno;
        abandonReplacement(r);
        return err;
    }
    r.temporary.fd.reset(); // the lock, held until the new file has its name
    r.temporary.path.clear();
    return std::nullopt;
}

void abandonReplacement(Replacement& r) noexcept {
    r.temporary.fd.reset();
    if (!r.temporary.path.empty()) {
        ::unlink(r.temporary.path.c_str());
        r.temporary.path.clear();
    }
}

bool isTemporaryName(const fs::path& target, std::string_view name) {
    const fs::path file = target.filename();
    const std::string_view base = file.native();
    if (name.size() != base.size() + kMark.size() + kHexDigits || !name.starts_with(base) ||
        name.substr(base.size(), kMark.size()) != kMark) {
        return false;
    }
    for (char c : name.substr(base.size() + kMark.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

void removeStaleTemporaries(const fs::path& target) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (isTemporaryName(target, path.filename().native())) {
            removeIfStale(path);
        }
    }
}

} // namespace tramvelo
