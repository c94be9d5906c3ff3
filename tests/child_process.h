#pragma once

// Runs a piece of a test in a child process, for what must not touch the test process
// itself: a lowered file-size limit, or the identity of an ordinary user. As root, file
// permission bits do not apply, so permission faults are tried as the user "nobody".

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace child {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

inline bool isRoot() {
    return geteuid() == 0;
}

// The user that the unprivileged cases run as: nobody when the tests run as root,
// otherwise the current user, to whom permission bits already apply.
inline uid_t testUser() {
    return isRoot() ? kNobody : geteuid();
}
inline gid_t testGroup() {
    return isRoot() ? kNoGroup : getegid();
}

// Gives a path to the test user, so that it may write what the case says it may.
inline void giveToTestUser(const std::string& path) {
    if (isRoot() && ::chown(path.c_str(), kNobody, kNoGroup) != 0) {
        std::perror(path.c_str());
    }
}

struct Options {
    bool unprivileged = false; // drop to the test user, and check that root is gone
};

// Caps the size of any file this process writes; a write past it fails with EFBIG instead
// of raising SIGXFSZ. For use inside run().
inline bool limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Runs fn in a forked child and returns what it returned. A child that could not set
// itself up returns "setup failed: …"; one that died returns "child died".
inline std::string run(const Options& options, const std::function<std::string()>& fn) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "setup failed: pipe";
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        return "setup failed: fork";
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string out;
        bool ready = true;
        if (options.unprivileged && isRoot()) {
            ready = ::setgroups(0, nullptr) == 0 &&
                    ::setresgid(kNoGroup, kNoGroup, kNoGroup) == 0 &&
                    ::setresuid(kNobody, kNobody, kNobody) == 0 && ::setuid(0) != 0 &&
                    geteuid() == kNobody;
            if (!ready) {
                out = "setup failed: cannot become nobody";
            }
        }
        if (ready) {
            out = fn();
        }
        const char* p = out.data();
        std::size_t left = out.size();
        while (left > 0) {
            const ssize_t n = ::write(pipeFds[1], p, left);
            if (n <= 0) {
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0); // no destructors, no exit handlers of the parent's state
    }
    ::close(pipeFds[1]);
    std::string result;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) {
        result.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child died";
    }
    return result;
}

} // namespace child
