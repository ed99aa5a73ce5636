#pragma once
// A data file a model names, written where the model looks for it: beside the model, or in the
// data folder while it is not saved yet (never in the folder the test works in).
#include <filesystem>
#include <string>

#include "common/FileBytes.h"
#include "core/doc/ModelFolder.h"

inline void WriteModelFile(const CKorvexDoc* document, const std::string& name, const std::string& bytes) {
    const std::filesystem::path path(ModelFilePath(document, CString(name.c_str())).c_str());
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path.string(), bytes);
}
