// Every example, run for 300 s and saved by korvex-run, is a file the Windows program reads: each
// element record begins with the element part's version 21, the records of the table below carry
// the version their layout gives, and nothing but this program's block follows the model list.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/ExampleModel.h"
#include "common/ExampleModelList.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/WrittenRecordVersion.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The versions the records of these classes write, after the element part.
const std::map<std::string, int> kRecordVersions = {
    {"CGLInputSection", 11},
    {"CGLSorterInputSection", 11},
    {"CGLOutputSection", 9},
    {"CGLSorterOutputSection", 9},
    {"CGLIOSection", 4},
    {"CGLPalletSource", 24},
    {"CGLStockProductSource", 1},
    {"CPradolBox", 1},
    {"CGLInstructionListMan", 49},
    {"CGLShippingControlerForQelvorin", 5},
};

TEST(ExampleRecordVersions, EveryExampleSavedAfterARunWritesTheRecordsInTheirVersions) {
    ScratchDir dir;
    CopyExampleDataFiles(dir.path().string());
    std::map<std::string, int> seen;
    for (const std::string& name : StandaloneExampleModels()) {
        SCOPED_TRACE(name);
        const std::string model = dir.file(name);
        std::filesystem::copy_file(ExampleModelPath(name), model, std::filesystem::copy_options::overwrite_existing);
        int status = -1;
        const std::string out =
            RunHostProgram(dir, model + " --seconds 300 --quiet --save " + dir.file("saved.emu"), status);
        ASSERT_EQ(status, 0) << out;

        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(CString(dir.file("saved.emu").c_str())));
        ASSERT_FALSE(doc.IsPartiallyLoaded()) << doc.GetLoadError().c_str();
        for (CObject* o : doc.GetModelList()) {
            auto* e = static_cast<CGLElement*>(o);
            const std::string cls = e->GetRuntimeClass()->m_lpszClassName;
            const auto [base, own] = WrittenRecordVersions(doc, e);
            EXPECT_EQ(base, 21) << cls << " " << e->GetName().c_str();
            auto wanted = kRecordVersions.find(cls);
            if (wanted == kRecordVersions.end()) continue;
            ++seen[cls];
            EXPECT_EQ(own, wanted->second) << cls << " " << e->GetName().c_str();
        }
        doc.OnCloseDocument();
    }
    // The examples hold records of the table (a table no example reaches would check nothing).
    EXPECT_GE(seen.size(), 4u);
}

} // namespace
