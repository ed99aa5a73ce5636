// korvex-run keeps a pallet source's picking pattern: the whole pattern record travels inside the
// source's record through a run, a save and an open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/CraneFlowModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/picking/PickingPatternInfo.h"

namespace {

// Compares a picking pattern by its raw bytes across a run and a reopen. The pattern is first
// serialized alone, which gives the byte run to look for. A document holding the pattern is then
// saved, run by the host program and saved again. That run of bytes has to appear unbroken in the
// file the program wrote and in what a newly opened document saves, so neither check needs to know
// where the source's record lies in the file.
std::vector<uint8_t> PatternBytes(CPickingPatternInfo& p) {
    CArchive out;
    p.Serialize(out);
    return out.GetBuffer();
}

bool Holds(const std::vector<uint8_t>& file, const std::vector<uint8_t>& part) {
    return std::search(file.begin(), file.end(), part.begin(), part.end()) != file.end();
}

TEST(KorvexRunPickingPattern, APalletSourceKeepsItsWholePatternThroughARunASaveAndAnOpen) {
    ScratchDir dir;
    CPickingPatternInfo pattern;
    pattern.m_strPatternID = "P1";
    pattern.m_strComment = "night";
    pattern.m_nProcessUnit = 1;
    pattern.m_nBatchStart = 2;
    pattern.m_nColID = 7;
    pattern.m_Sections[0].m_nSortKey1 = 1;
    pattern.m_Sections[0].m_nSortKey2 = 5;
    pattern.m_Sections[9].m_nArrangeRule = 3;
    pattern.m_nMultiJob = 1;
    pattern.m_nBatchEnd = 1;
    const std::vector<uint8_t> expected = PatternBytes(pattern);
    ASSERT_EQ(expected.size(), 349u);  // the comment adds its five characters to the 344
    {
        // The block closes this document and its UI host before the program runs, so the reopening
        // below starts from nothing but the file.
        CKorvexDoc doc;
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        int number = 0;
        CGLPalletSource* source = AddCraneFlowSource(doc, number);
        // A heap copy is handed over, so the local pattern stays apart from the document.
        source->SetPickingPattern(new CPickingPatternInfo(pattern));
        doc.SetRunningNumber(number);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("in.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    // Starts at -1 so that a run which never reports a status fails the check for 0.
    int status = -1;
    RunHostProgram(dir, dir.file("in.emu") + " --seconds 1 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    const std::string saved = ReadBytes(dir.file("after.emu"));
    EXPECT_TRUE(Holds(std::vector<uint8_t>(saved.begin(), saved.end()), expected));

    // Opened again, the source writes the same pattern into its record.
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    ASSERT_NE(DynamicDownCast<CGLPalletSource>(after.FindElementByName("PALLET_SOURCE_00001")), nullptr);
    EXPECT_TRUE(Holds(after.SaveToBytes(), expected));
    after.OnCloseDocument();
}

}  // namespace
