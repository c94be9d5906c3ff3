#include "scratch_dir.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace tramvelo::bench {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tramvelo-bench-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeDeliveredParamFile(const std::filesystem::path& dir) {
    std::filesystem::copy_file(TRAMVELO_DELIVERED_FILE, dir / "default.txt",
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace tramvelo::bench
