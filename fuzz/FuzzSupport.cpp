/*
 * Gives a fuzz process one temporary folder as its current directory and puts input bytes into
 * files there, for code that takes file names.
 */
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {

const std::string& ScratchFolder() {
    // The initialiser runs once in a process, so later calls share the folder and a file name used
    // again replaces the earlier input.
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvex-fuzz-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char* made = ::mkdtemp(buffer.data());
        if (!made || ::chdir(made) != 0) {
            std::perror("korvex fuzz scratch folder");
            std::abort();
        }
        return std::string(made);
    }();
    return folder;
}

std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

} // namespace fuzz
