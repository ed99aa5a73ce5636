#pragma once
// Test support: an example model of the source tree is the model a test builds in code. Set
// KORVEX_WRITE_EXAMPLES=1 to write the example anew after a deliberate change of the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FirstFlowModel.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ExecutablePath.h"

// Adds the element to the document under the name, with the next running number, at (x, 0, z).
inline CGLElement* AddNumberedElement(CKorvexDoc& doc, int& number, CGLElement* e, const char* name, float x,
                                      float z) {
    e->SetDeviceNameEx(name, FALSE);
    e->SetElementNumberOnly(++number);
    e->SetPosition(x, 0.0f, z);
    doc.AddElement(e, TRUE);
    return e;
}

// The bytes of a model built into an empty document by build, saved as the program saves it.
template <class Build>
std::vector<uint8_t> SavedModelBytes(Build build) {
    CKorvexDoc doc;
    build(doc);
    std::vector<uint8_t> bytes = doc.SaveToBytes();
    doc.OnCloseDocument();
    return bytes;
}

// The example's path: examples/<name> of the source tree.
inline std::string ExampleModelPath(const std::string& name) { return SourceTreeFolder() + "/examples/" + name; }

inline void ExpectExampleIsModel(const std::string& name, const std::vector<uint8_t>& built) {
    ASSERT_FALSE(SourceTreeFolder().empty());
    // A model that names the folder of the program that built it differs on every other machine
    // (a new document's device library lies beside the program: set it to the plain folder name).
    const std::string programFolder = GetExecutableDirectory().str();
    ASSERT_TRUE(programFolder.empty() || std::search(built.begin(), built.end(), programFolder.begin(),
                                                     programFolder.end()) == built.end())
        << "the model names the test program's folder " << programFolder;
    const std::string path = ExampleModelPath(name);
    if (std::getenv("KORVEX_WRITE_EXAMPLES")) {
        std::filesystem::create_directories(SourceTreeFolder() + "/examples");
        ASSERT_TRUE(fw::WriteFileBytes(path, built));
    }
    std::vector<uint8_t> example;
    ASSERT_TRUE(fw::ReadFileBytes(path, example)) << path;
    EXPECT_EQ(example, built) << "set KORVEX_WRITE_EXAMPLES=1 and run this test to write the example anew";
}
