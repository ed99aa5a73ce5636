#pragma once
// Test support: runs the headless host korvex-run (built beside the test programs) with the
// arguments, its output and errors going to files of the scratch folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "common/ScratchDir.h"

// The headless host's path, beside the test programs' folder.
inline std::string KorvexRunPath() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools" / "korvex-run").string();
}

// The whole file as it stands ("" when it cannot be read).
inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The run's output without the wall-clock field (the second of each line).
inline std::string WithoutWallClock(const std::string& out) {
    std::istringstream in(out);
    std::string result;
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find(',');
        const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
        if (second != std::string::npos) line.erase(first, second - first);
        result += line + "\n";
    }
    return result;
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

// The run's clock (whole seconds of the day) of every "arrived at here." event line of the named
// device in the program's output, in order.
inline std::vector<int> DeviceArrivalSeconds(const std::string& out, const std::string& device) {
    std::vector<int> seconds;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find(" arrived at here.");
        if (end == std::string::npos || line.find("," + device + ",") == std::string::npos) continue;
        std::vector<std::string> fields;
        std::istringstream parts(line.substr(0, end));
        for (std::string f; std::getline(parts, f, ',');) fields.push_back(f);
        if (fields.size() < 3) continue;
        const std::string& time = fields[2];
        const size_t colon = time.rfind(':');
        if (colon == std::string::npos || colon < 5) continue;
        const int h = std::stoi(time.substr(colon - 5, 2)), m = std::stoi(time.substr(colon - 2, 2));
        seconds.push_back(h * 3600 + m * 60 + std::stoi(time.substr(colon + 1, 2)));
    }
    return seconds;
}
