// Writing the parameter file: saveData's atomic replace against one open, write and close.

#include "params/param_file.h"
#include "scratch_dir.h"

#include <array>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using tramvelo::ParamValues;
using tramvelo::bench::ScratchDir;

// Two sets of values that alternate, as when a user types a digit and deletes it again.
const std::array<ParamValues, 2> kValues{
    ParamValues{300.0, 500.0, 1500.0, 400.0, 30.0},
    ParamValues{3005.0, 500.0, 1500.0, 400.0, 30.0},
};

void fail(benchmark::State& state, const char* what) {
    state.SkipWithError(what);
}

void saveOurs(benchmark::State& state) {
    ScratchDir dir;
    tramvelo::bench::writeDeliveredParamFile(dir.path());
    const std::filesystem::path file = dir.path() / tramvelo::kParamFileName;
    std::size_t i = 0;
    for (auto _ : state) {
        if (tramvelo::saveData(kValues[i++ & 1], file)) {
            return fail(state, "saveData failed");
        }
    }
}

// The floor: the same bytes, already formatted, into the file in place.
void saveFloor(benchmark::State& state) {
    ScratchDir dir;
    tramvelo::bench::writeDeliveredParamFile(dir.path());
    const std::string file = (dir.path() / tramvelo::kParamFileName).string();
    const std::array<std::string, 2> bytes{tramvelo::paramFileText(kValues[0]),
                                           tramvelo::paramFileText(kValues[1])};
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = bytes[i++ & 1];
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()) ||
            ::close(fd) != 0) {
            return fail(state, "write failed");
        }
    }
}

// Not what saveData does: the atomic replace made durable, with the new file's data and
// the directory entry flushed to the disk before and after the rename. Shown so that the
// price of adding it is known.
void saveDurable(benchmark::State& state) {
    ScratchDir dir;
    tramvelo::bench::writeDeliveredParamFile(dir.path());
    const std::string file = (dir.path() / tramvelo::kParamFileName).string();
    const std::string tmp = file + ".tmp";
    const std::array<std::string, 2> bytes{tramvelo::paramFileText(kValues[0]),
                                           tramvelo::paramFileText(kValues[1])};
    const int dirFd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = bytes[i++ & 1];
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()) ||
            ::fdatasync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), file.c_str()) != 0 ||
            ::fsync(dirFd) != 0) {
            return fail(state, "durable write failed");
        }
    }
    ::close(dirFd);
}

BENCHMARK(saveOurs)->Name("save/ours")->UseRealTime();
BENCHMARK(saveFloor)->Name("save/floor")->UseRealTime();
BENCHMARK(saveDurable)->Name("save/durable")->UseRealTime();

} // namespace
