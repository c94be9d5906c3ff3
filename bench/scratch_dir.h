#pragma once

#include <filesystem>

namespace tramvelo::bench {

// A fresh directory under the system's temporary directory, removed with everything in it
// when this goes out of scope.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

// Copies the delivered parameter file, assets/default.txt, into dir.
void writeDeliveredParamFile(const std::filesystem::path& dir);

} // namespace tramvelo::bench
