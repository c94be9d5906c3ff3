#include "scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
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
    std::ofstream out(dir / "default.txt", std::ios::binary | std::ios::trunc);
    out << "300,500,1500\r\n400,30\r\n";
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + (dir / "default.txt").string());
    }
}

} // namespace tramvelo::bench
