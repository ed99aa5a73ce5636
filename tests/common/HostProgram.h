#pragma once
// Test support: runs the headless host korvex-run (built beside the test programs) with the
// arguments, its output and errors going to files of the scratch folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "common/ScratchDir.h"

// The headless host's path, beside the test programs' folder.
inline std::string KorvexRunPath() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools" / "korvex-run").string();
}

// Answers what the program wrote to its standard output; status gets its exit code (-1 when it
// did not exit normally).
inline std::string RunHostProgram(const ScratchDir& dir, const std::string& args, int& status) {
    const std::string host = KorvexRunPath();
    const std::string command = host + " " + args + " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir.file("out.txt"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
