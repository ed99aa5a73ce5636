// korvex-run with a line through a DXF translater: the pallets leave it at the part size showing
// its drawing, reach the sink, and the model saved mid-run opens again with them.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <sstream>
#include <string>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/general/GLDXFTranslater.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"

namespace {

// A flat square of 1000 x 1000 mm in colour 1.
const char kSquare[] =
    "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n1\n62\n1\n"
    "10\n-500\n20\n-500\n30\n0\n11\n500\n21\n-500\n31\n0\n12\n500\n22\n500\n32\n0\n13\n-500\n23\n500\n33\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// Pallet source (every 10 s, 0.4 long) -> A (2 m) -> translater (part 0.5 x 0.5 x 0.5, the
// square) -> B (2 m) -> part sink, at 0.5 m/s.
void BuildTranslaterModel(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    int number = 0;
    auto add = [&](CGLElement* e, const char* prefix, float x) {
        e->SetDeviceNameEx(FormatString("%s%05d", prefix, ++number), FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, 0.0f, 0.0f);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
    };
    auto* source = new CGLPalletSource;
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    add(source, "PALLET_SOURCE_", -4.0f);
    auto conveyor = [&](float x) {
        auto* c = new CGLConveyer(x, 0.0f, 0.0f, "", 0, &doc);
        c->SetLength(2.0f);
        c->SetSpeed(0.5f);
        add(c, "STRAIGHT_CONVEYER_", x);
        return c;
    };
    CGLConveyer* a = conveyor(-2.0f);
    auto* translater = new CGLDXFTranslater;
    add(translater, "DXF_TRANSLATER_", 0.0f);
    WriteBytes("square.dxf", kSquare);
    translater->GetDxfData()->m_strFileName = "square.dxf";
    translater->GetDxfData()->m_bShow = 1;
    translater->ApplyProperties();
    CGLConveyer* b = conveyor(0.5f);
    auto* sink = new CGLPartSink;
    add(sink, "PART_SINK_", 3.0f);
    ConnectElements(source, a, 0, 0, 0);
    a->SetNextDevice(translater);
    translater->SetNextDevice(b);
    ConnectElements(b, sink, 0, 0, 0);
}

}  // namespace

TEST(KorvexRunDXFTranslater, PalletsPassTheTranslaterAtThePartSizeAndTheSavedModelOpens) {
    ScratchDir dir;
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    {
        CKorvexDoc doc;
        BuildTranslaterModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("line.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out =
        RunHostProgram(dir, dir.file("line.emu") + " --seconds 125 --step 0.0625 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    int made = 0, reached = 0;
    const size_t at = out.find("seconds, ");
    ASSERT_NE(at, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "seconds, %d loads made, %d reached a sink", &made, &reached), 2) << out;
    EXPECT_GE(reached, 10) << out;
    int passed = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("DXF_TRANSLATER_00003") != std::string::npos && line.find(" arrived at here.") != std::string::npos)
            ++passed;
    EXPECT_GE(passed, reached) << out;

    // Saved mid-run: the pallets on B show the translater's drawing at the part size.
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* translater = DynamicDownCast<CGLDXFTranslater>(after.FindElementByName("DXF_TRANSLATER_00003"));
    auto* b = DynamicDownCast<CGLConveyer>(after.FindElementByName("STRAIGHT_CONVEYER_00004"));
    ASSERT_TRUE(translater && b);
    EXPECT_TRUE(translater->IsDrawingOn());
    int shown = 0;
    for (CObject* o : *b->GetChildList()) {
        auto* pallet = DynamicDownCast<CGLPallet>(o);
        if (!pallet) continue;
        EXPECT_EQ(pallet->GetDxfData(), translater->GetDxfData());
        EXPECT_FLOAT_EQ(pallet->GetLength(), 0.5f);
        ++shown;
    }
    EXPECT_GE(shown, 1);
    after.OnCloseDocument();
}
