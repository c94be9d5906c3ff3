#include "startup_runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tramvelo::bench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

std::optional<ProcessRun> runStartup(const std::filesystem::path& program,
                                     const std::filesystem::path& workingDir,
                                     double timeoutSeconds) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return std::nullopt;
    }
    // Everything the child needs is prepared before the clock starts.
    const std::string programText = program.string();
    const std::string dirText = workingDir.string();
    const std::string fdVar = "TRAMVELO_FIRST_PAINT_FD=" + std::to_string(fds[1]);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "TRAMVELO_FIRST_PAINT_FD=", 24) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back(const_cast<char*>(fdVar.c_str()));
    env.push_back(nullptr);

    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::fcntl(fds[1], F_SETFD, 0);
        if (::chdir(dirText.c_str()) != 0) {
            ::_exit(126);
        }
        char* const argv[] = {const_cast<char*>(programText.c_str()), nullptr};
        ::execve(argv[0], argv, env.data());
        ::_exit(127);
    }
    ::close(fds[1]);

    ProcessRun run;
    bool painted = false;
    pollfd pfd{fds[0], POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(timeoutSeconds * 1000));
    if (ready == 1) {
        char byte = 0;
        painted = ::read(fds[0], &byte, 1) == 1;
        run.firstPaintSeconds = secondsSince(start);
    }
    ::close(fds[0]);
    if (!painted) {
        ::kill(pid, SIGKILL);
    }

    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exitSeconds = secondsSince(start);
    run.maxRssKiB = usage.ru_maxrss;

    if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: %s (status %d)\n", programText.c_str(),
                     painted ? "failed after its first paint" : "no first paint", status);
        return std::nullopt;
    }
    return run;
}

} // namespace tramvelo::bench
