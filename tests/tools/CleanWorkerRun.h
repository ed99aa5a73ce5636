#pragma once
// A korvex-run of a worker model in the scratch folder that must end cleanly: status 0, and no
// device or command error in what it wrote to its error output. Answers what it printed.
#include <gtest/gtest.h>

#include <string>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"

inline std::string RunWorkerModelCleanly(ScratchDir& dir, const std::string& arguments) {
    int status = -1;
    const std::string out = RunHostProgram(dir, arguments, status);
    const std::string err = ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err.find("DEVICE ERROR"), std::string::npos) << err;
    EXPECT_EQ(err.find("Command error"), std::string::npos) << err;
    return out;
}
