#include "sections/atomic_output.h"

#include "params/file_error.h"
#include "params/link_target.h"
#include "params/temporary_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tramvelo {
namespace {

namespace fs = std::filesystem;

// What failed on the file and why, once: "Access denied" where the user may not, with the
// system's reason where it says more than that.
std::string failure(const fs::path& file, const std::string& what, int err) {
    if (err == EACCES) {
        return file.string() + ": Access denied: " + what;
    }
    if (err == EPERM || err == EROFS) {
        return file.string() + ": Access denied: " + what + " (" + systemReason(err) + ")";
    }
    return file.string() + ": " + what + ": " + systemReason(err);
}

} // namespace

std::variant<AtomicOutput, std::string> AtomicOutput::create(const fs::path& file) {
    AtomicOutput out;
    out.name_ = file;

    // A character device or a pipe (/dev/null, /dev/fd/3, a named pipe) is written straight
    // to: there is nothing to replace, and it may have no folder to hold a file beside it.
    // stat follows the kernel's own links too, such as /proc/self/fd/1 to a pipe.
    struct stat device {};
    if (::stat(file.c_str(), &device) == 0 &&
        (S_ISCHR(device.st_mode) || S_ISFIFO(device.st_mode))) {
        errno = 0;
        out.file_.reset(std::fopen(file.c_str(), "wb"));
        if (!out.file_) {
            return failure(file, "cannot write it", errno);
        }
        std::setvbuf(out.file_.get(), nullptr, _IONBF, 0);
        return out;
    }

    // Replace the file at the end of a chain of links, also one that does not exist yet,
    // and keep the links.
    auto followed = followLinks(file);
    if (const int* err = std::get_if<int>(&followed)) {
        return failure(file, "cannot reach it", *err);
    }
    const LinkTarget& target = std::get<LinkTarget>(followed);
    out.target_ = target.path;
    if (target.exists) {
        if (!S_ISREG(target.st.st_mode)) {
            return file.string() + ": not a regular file";
        }
        if (const auto refused = writeRefusal(target.path)) {
            return failure(file, "cannot write it", *refused);
        }
        out.replaced_ = target.st;
    }
    // Named and locked as the parameter file's temporaries: never an existing file. The
    // stream writes through a second descriptor, so that closing it reports a late write
    // error while the lock stays until the rename.
    auto created = createTemporaryBeside(out.target_);
    int err = 0;
    if (const int* failed = std::get_if<int>(&created)) {
        err = *failed;
    } else {
        TemporaryFile& tmp = std::get<TemporaryFile>(created);
        out.temporary_ = std::move(tmp.path);
        out.lock_ = std::move(tmp.fd);
        errno = 0;
        const int writer = ::dup(out.lock_.get());
        if (writer >= 0) {
            out.file_.reset(::fdopen(writer, "wb"));
            if (!out.file_) {
                err = errno;
                ::close(writer);
            }
        } else {
            err = errno;
        }
    }
    if (!out.file_) {
        out.discard();
        const std::string where = target.path == file ? "it" : target.path.string();
        return failure(file, "cannot create a file beside " + where, err != 0 ? err : EIO);
    }
    std::setvbuf(out.file_.get(), nullptr, _IONBF, 0);
    return out;
}

AtomicOutput::AtomicOutput(AtomicOutput&& other) noexcept
    : name_(std::move(other.name_)), target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)), lock_(std::move(other.lock_)),
      file_(std::move(other.file_)), replaced_(other.replaced_) {
    other.temporary_.clear(); // the new file is this one's to remove now
}

AtomicOutput::~AtomicOutput() {
    discard();
}

void AtomicOutput::discard() noexcept {
    file_.reset();
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
        temporary_.clear();
    }
    lock_.reset();
}

std::optional<std::string> AtomicOutput::commit() {
    errno = 0;
    const int closed = std::fclose(file_.release());
    const int err = errno;
    if (closed != 0) {
        discard();
        return name_.string() + ": " + systemReason(err != 0 ? err : EIO);
    }
    if (temporary_.empty()) {
        return std::nullopt; // written straight to a device or a pipe
    }
    if (replaced_) {
        keepOwnerAndMode(lock_.get(), *replaced_);
    }
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    if (ec) {
        discard();
        return failure(name_, replaced_ ? "cannot replace it" : "cannot create it", ec.value());
    }
    temporary_.clear();
    lock_.reset();
    return std::nullopt;
}

} // namespace tramvelo
