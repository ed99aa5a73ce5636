#pragma once
// Runs the headless host built beside the test program with the arguments, its output and
// errors going to files of the scratch folder; answers what it printed and sets its exit status.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "common/ScratchDir.h"

inline std::string RunHostProgram(const ScratchDir& dir, const std::string& args, int& status) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
    const std::string command = host + " " + args + " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir.file("out.txt"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
