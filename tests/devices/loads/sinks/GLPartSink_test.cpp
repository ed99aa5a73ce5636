// The part sink: stacking the loads it takes, removing the top one per interval, the count in the
// log line, its reset, take-out points, record and stored defaults.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/DxfSquare.h"
#include "common/FileBytes.h"
#include "common/SettingsFile.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

class PartSinkTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    RecordingHost host;
    CKorvexDoc doc;
    CGLPartSink* sink = nullptr;
    int boxes = 0;

    void SetUp() override {
        doc.SetHost(&host);
        sink = new CGLPartSink;
        doc.AddElement(sink, TRUE);
        sink->SetDeviceNameEx("PART_SINK_00001", FALSE);
        sink->SetElementNumberOnly(1);
        sink->Reset();
    }
    CGLBox* Box(float height = 0.2f) {
        ++boxes;
        auto* box = new CGLBox(0, 0, 0, FormatString("BOX_%05d", boxes), "b", 100 + boxes, 0.3f, height, 0.4f, 1, 1, 1,
                               nullptr);
        doc.AddElement(box, TRUE);
        return box;
    }
    bool IsDeferred(CGLElement* e) const { return doc.GetDeferredList().Find(e) != nullptr; }
};

TEST_F(PartSinkTest, TheFirstRemovalComesAfterOneIntervalFromReset) {
    CGLBox* late = nullptr;
    for (int step = 1; step <= 5; ++step) {
        if (step == 4) late = Box();
        sink->UpdateStep(1.0f, FALSE, nullptr);
        if (step == 4) {
            ASSERT_TRUE(sink->AcceptLoad(late));
        }
        EXPECT_EQ(IsDeferred(late), step == 5) << step;
    }
    EXPECT_EQ(sink->GetElapsed(), 0.0f);
    // Still counted until the document deletes it.
    EXPECT_EQ(sink->GetLoadCount(), 1);
}

TEST_F(PartSinkTest, SleptPassesLeaveTheTimerWhereTheStepsWouldHaveLeftIt) {
    // The timer of a sink that slept is caught up at once: to the last bit where the sink's own
    // step, one sub-step at a time, would have left it (restarts included), from a timer at rest
    // and from one part-way, over a period and over thousands of them.
    struct Case {
        float interval, dt;
    };
    const Case cases[] = {{5.0f, 0.1f},  {0.3f, 0.1f},     {60.0f, 0.1f},   {0.0f, 0.1f},  {1e-3f, 0.1f},
                          {7.0f, 1.0f / 60}, {5.0f, 0.05f}, {2.5f, 0.0625f}, {4.0f, 0.02f}, {1e9f, 0.1f},
                          // Long periods, whose sums stray from k dt by up to a step and more.
                          {60.0f, 1.0f / 60}, {300.0f, 0.1f}, {400.0f, 0.1f}};
    const long long warmUps[] = {0, 17};
    const long long passes[] = {0, 1, 49, 50, 51, 1000, 36000};
    auto* stepped = new CGLPartSink;
    doc.AddElement(stepped, TRUE);
    for (const Case& c : cases)
        for (long long warmUp : warmUps)
            for (long long n : passes) {
                sink->Reset();
                stepped->Reset();
                sink->SetInterval(c.interval);
                stepped->SetInterval(c.interval);
                for (long long i = 0; i < warmUp + n; ++i) stepped->UpdateStep(c.dt, FALSE, nullptr);
                sink->CatchUpIdleSteps(c.dt, warmUp);
                sink->CatchUpIdleSteps(c.dt, n);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(sink->GetElapsed()),
                          std::bit_cast<std::uint32_t>(stepped->GetElapsed()))
                    << "interval " << c.interval << " dt " << c.dt << " after " << warmUp << " + " << n << ": "
                    << sink->GetElapsed() << " != " << stepped->GetElapsed();
            }
}

TEST_F(PartSinkTest, SinksOfManyIntervalsCaughtUpInTurnEachEndWhereTheirOwnStepsWould) {
    // More intervals than the thread keeps periods of, asked in turn with one that comes back
    // between them: each catch-up still follows its own sink's interval to the last bit.
    auto* other = new CGLPartSink;
    auto* steppedOther = new CGLPartSink;
    auto* stepped = new CGLPartSink;
    for (CGLPartSink* s : {other, steppedOther, stepped}) doc.AddElement(s, TRUE);
    for (int k = 0; k < 150; ++k) {
        const float interval = 0.5f + 0.25f * float(k);
        const long long n = 37 + 3 * k;
        SCOPED_TRACE(testing::Message() << "interval " << interval << " after " << n);
        for (CGLPartSink* s : {sink, stepped, other, steppedOther}) s->Reset();
        sink->SetInterval(interval);
        stepped->SetInterval(interval);
        other->SetInterval(5.0f);
        steppedOther->SetInterval(5.0f);
        for (long long i = 0; i < n; ++i) {
            stepped->UpdateStep(0.1f, FALSE, nullptr);
            steppedOther->UpdateStep(0.1f, FALSE, nullptr);
        }
        sink->CatchUpIdleSteps(0.1f, n / 2);
        other->CatchUpIdleSteps(0.1f, n / 2);
        sink->CatchUpIdleSteps(0.1f, n - n / 2);
        other->CatchUpIdleSteps(0.1f, n - n / 2);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(sink->GetElapsed()), std::bit_cast<std::uint32_t>(stepped->GetElapsed()));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(other->GetElapsed()),
                  std::bit_cast<std::uint32_t>(steppedOther->GetElapsed()));
    }
}

TEST_F(PartSinkTest, ATimerLeftPartWayByAnotherIntervalIsCaughtUpAsTheStepsWouldHaveDoneIt) {
    // The interval changed while the timer ran: the timer stands where the new interval's own
    // steps from a restart never lead (or, by chance, where they do), and the catch-up still ends
    // to the last bit where the steps would have left it.
    struct Case {
        float before, after;
        int warmUp;
    };
    const Case cases[] = {{5.0f, 1.0f, 30}, {5.0f, 7.0f, 23}, {0.3f, 5.0f, 2}, {5.0f, 2.5f, 10}, {60.0f, 5.0f, 49}};
    auto* stepped = new CGLPartSink;
    doc.AddElement(stepped, TRUE);
    for (const Case& c : cases)
        for (long long n : {1LL, 49LL, 50LL, 1000LL}) {
            SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after << " after " << c.warmUp << ", " << n);
            for (CGLPartSink* s : {sink, stepped}) {
                s->Reset();
                s->SetInterval(c.before);
                for (int i = 0; i < c.warmUp; ++i) s->UpdateStep(0.1f, FALSE, nullptr);
                s->SetInterval(c.after);
            }
            for (long long i = 0; i < n; ++i) stepped->UpdateStep(0.1f, FALSE, nullptr);
            sink->CatchUpIdleSteps(0.1f, n);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(sink->GetElapsed()), std::bit_cast<std::uint32_t>(stepped->GetElapsed()))
                << sink->GetElapsed() << " != " << stepped->GetElapsed();
        }
}

TEST_F(PartSinkTest, TheQuietSubStepsAreThoseTheStepsTakeBeforeTheTimerRestarts) {
    // Counted at once from wherever the timer stands (at rest, part-way, past an interval made
    // shorter): the sink's own steps leave the timer short of the interval in that many sub-steps
    // and restart it in the next one.
    struct Case {
        float interval, dt;
        int warmUp;
        float intervalAfter;
    };
    const Case cases[] = {{5.0f, 0.1f, 0, 5.0f},     {5.0f, 0.1f, 23, 5.0f},       {5.0f, 0.1f, 67, 5.0f},
                          {0.3f, 0.1f, 0, 0.3f},     {60.0f, 0.1f, 17, 60.0f},     {7.0f, 1.0f / 60, 0, 7.0f},
                          {4.0f, 0.02f, 50, 4.0f},   {2.5f, 0.0625f, 3, 2.5f},     {0.0f, 0.1f, 0, 0.0f},
                          {5.0f, 0.1f, 30, 1.0f},    {1e-3f, 0.1f, 1, 1e-3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " dt " << c.dt << " after " << c.warmUp);
        sink->Reset();
        sink->SetInterval(c.interval);
        for (int i = 0; i < c.warmUp; ++i) sink->UpdateStep(c.dt, FALSE, nullptr);
        sink->SetInterval(c.intervalAfter);
        const long long quiet = sink->SubStepsBeforeTakingOut(c.dt);
        for (long long i = 0; i < quiet; ++i) {
            sink->UpdateStep(c.dt, FALSE, nullptr);
            ASSERT_NE(sink->GetElapsed(), 0.0f) << "restarted in quiet sub-step " << i;
        }
        sink->UpdateStep(c.dt, FALSE, nullptr);
        EXPECT_EQ(sink->GetElapsed(), 0.0f);
    }
    // A timer whose sums stop short of the interval: the most a sink sleeps.
    sink->Reset();
    sink->SetInterval(1e9f);
    EXPECT_EQ(sink->SubStepsBeforeTakingOut(0.1f), 1 << 20);
}

TEST_F(PartSinkTest, LoadsStackAndTheNextLoadTakesTheRemovedLoadsPlace) {
    CGLBox* a = Box();
    CGLBox* b = Box();
    CGLBox* c = Box();
    for (CGLBox* box : {a, b, c}) sink->AcceptLoad(box);
    EXPECT_EQ(a->GetY(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetY(), 0.2f);
    EXPECT_FLOAT_EQ(c->GetY(), 0.4f);
    EXPECT_EQ(c->GetParent(), sink);
    EXPECT_FLOAT_EQ(sink->GetStackY(), 0.6f);

    float remain = sink->GetRemainLength();
    sink->SetInterval(1.0f);
    sink->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_TRUE(IsDeferred(c));
    EXPECT_FALSE(IsDeferred(b));
    EXPECT_FLOAT_EQ(sink->GetStackY(), 0.4f);
    EXPECT_FLOAT_EQ(sink->GetRemainLength(), remain + 0.3f);

    CGLBox* d = Box();
    sink->AcceptLoad(d);
    EXPECT_FLOAT_EQ(d->GetY(), 0.4f);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), "PART_SINK_00001,BOX_00004 arrived at here.");
}

TEST_F(PartSinkTest, ALimitedSinkReportsNoSpaceOnceFullButStillTakesALoad) {
    EXPECT_EQ(sink->GetEntrySpace(nullptr, nullptr), 3.4028235e38f);
    sink->SetLimitFlag(1);
    sink->AcceptLoad(Box(1.0f));
    EXPECT_GT(sink->GetEntrySpace(nullptr, nullptr), 0.0f);
    sink->AcceptLoad(Box(0.7f));
    EXPECT_EQ(sink->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_EQ(sink->AcceptLoad(Box()), 1);
    EXPECT_EQ(sink->GetLoadCount(), 3);
}

TEST_F(PartSinkTest, TheCountGoesIntoTheLogLine) {
    for (int i = 0; i < 4; ++i) sink->AcceptLoad(Box());
    CString before = doc.GetLogLine();
    sink->UpdateStep(0.1f, TRUE, nullptr);
    EXPECT_EQ(doc.GetLogLine(), before);  // switch off

    sink->SetLogChildCount(1);
    sink->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(doc.GetLogLine(), before);  // not a log step
    sink->UpdateStep(0.1f, TRUE, nullptr);
    EXPECT_EQ(doc.GetLogLine(), before + "PART_SINK_00001_BOX_COUNT,4,");

    // Powered off: neither removal nor count.
    sink->SetPower(0);
    sink->SetInterval(0.1f);
    EXPECT_EQ(sink->UpdateStep(1.0f, TRUE, nullptr), 0);
    EXPECT_EQ(doc.GetLogLine(), before + "PART_SINK_00001_BOX_COUNT,4,");
    EXPECT_TRUE(doc.GetDeferredList().IsEmpty());
}

TEST_F(PartSinkTest, ResetRemovesTheLoadsAtOnce) {
    CGLBox* a = Box();
    const CString name = a->GetName();  // the deleted load's block may hold another by then
    sink->AcceptLoad(a);
    sink->AcceptLoad(Box());
    sink->SetDestination("GATE");
    sink->UpdateStep(2.0f, FALSE, nullptr);
    EXPECT_EQ(sink->Reset(), 1);
    EXPECT_EQ(sink->GetLoadCount(), 0);
    EXPECT_EQ(doc.FindElementByName(name), nullptr);
    EXPECT_EQ(doc.GetModelList().GetCount(), 1);
    EXPECT_EQ(sink->GetStackY(), 0.0f);
    EXPECT_EQ(sink->GetElapsed(), 0.0f);
    EXPECT_EQ(sink->GetRemainLength(), 1.0f);
    EXPECT_EQ(sink->GetDestination(), CString());
}

TEST_F(PartSinkTest, RemovingTheSinkRemovesItsLoads) {
    sink->AcceptLoad(Box());
    sink->AcceptLoad(Box());
    EXPECT_EQ(doc.GetModelList().GetCount(), 3);
    doc.RemoveElement(sink, 0);
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
}

TEST_F(PartSinkTest, TakeOutPointsFollowThePlacement) {
    sink->SetPosition(10.0f, 0.0f, 20.0f);
    struct {
        int direction;
        float x, z;
    } cases[] = {{0, 10.5f, 20.5f}, {1, 10.0f, 20.5f}, {2, 10.5f, 20.0f}, {3, 11.0f, 20.5f}, {4, 10.5f, 21.0f}};
    for (const auto& c : cases) {
        sink->SetTakeOutDirection(c.direction);
        float x = 0, y = 1, z = 0;
        sink->GetCenterPosition(&x, &y, &z);
        EXPECT_FLOAT_EQ(x, c.x) << c.direction;
        EXPECT_FLOAT_EQ(y, 0.0f) << c.direction;
        EXPECT_FLOAT_EQ(z, c.z) << c.direction;
        sink->CycleTakeOutDirection();
        EXPECT_EQ(sink->GetTakeOutDirection(), (c.direction + 1) % 5);
    }
    // Turned a quarter about y, the +x side point lies on the z axis of the world.
    sink->SetRotation(0.0f, 90.0f, 0.0f);
    sink->SetTakeOutDirection(2);
    float x = 0, y = 0, z = 0;
    sink->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 10.0f, 1e-5);
    EXPECT_NEAR(z, 19.5f, 1e-5);
}

TEST_F(PartSinkTest, RecordLayoutAndRoundTrip) {
    sink->SetInterval(7.5f);
    sink->SetLimitFlag(1);
    sink->SetJobRequestGroup("G1");
    sink->SetTakeOutDirection(3);
    sink->SetTakeOut(1);
    CArchive out;
    sink->Serialize(out);
    // The element's base record comes first, then the sink's own fields.
    CArchive expected;
    sink->CGLElement::Serialize(expected);
    expected << int32_t(3) << 0.0f << 0.0f << 0.0f << 1.0f << 1.0f << 1.0f << 7.5f << 0.0f << int32_t(1) << CString("G1")
             << int32_t(3) << int32_t(1);
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    CGLPartSink loaded;
    CArchive in(out.GetBuffer());
    in.m_pDocument = &doc;
    loaded.Serialize(in);
    EXPECT_EQ(loaded.GetDocument(), &doc);
    EXPECT_EQ(loaded.GetInterval(), 7.5f);
    EXPECT_EQ(loaded.GetLimitFlag(), 1);
    EXPECT_EQ(loaded.GetJobText(), CString("G1"));
    EXPECT_EQ(loaded.GetTakeOutDirection(), 3);
    EXPECT_EQ(loaded.GetTakeOut(), 1);

    // A first-version record ends after the limit flag.
    CArchive v1;
    CGLPartSink().CGLElement::Serialize(v1);
    v1 << int32_t(1) << 0.1f << 0.2f << 0.3f << 1.0f << 1.0f << 1.0f << 9.0f << 2.0f << int32_t(0);
    CGLPartSink old;
    CArchive inOld(v1.GetBuffer());
    old.Serialize(inOld);
    EXPECT_EQ(old.GetInterval(), 9.0f);
    EXPECT_EQ(old.GetElapsed(), 2.0f);
    EXPECT_EQ(old.GetJobText(), CString());
    EXPECT_EQ(old.GetTakeOutDirection(), 0);
}

TEST_F(PartSinkTest, FilesWithoutTheVersionHeaderHoldTheSinkFieldsBeforeTheElement) {
    doc.SetVersionHeader(FALSE);
    doc.SetFileVersion(1);
    sink->SetInterval(6.0f);
    sink->SetLimitFlag(1);
    sink->SetJobRequestGroup("G1");  // not part of this layout
    CArchive out;
    out.m_pDocument = &doc;
    sink->Serialize(out);
    CArchive expected;
    expected.m_pDocument = &doc;
    expected << 0.0f << 0.0f << 0.0f << 1.0f << 1.0f << 1.0f << 6.0f << 0.0f << int32_t(1);
    sink->CGLElement::Serialize(expected);
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    // A fixture of that layout: the nine values are read over the defaults, the element after them.
    CArchive fixture;
    fixture.m_pDocument = &doc;
    fixture << 0.1f << 0.2f << 0.3f << 0.5f << 1.5f << 0.6f << 9.0f << 2.0f << int32_t(1);
    sink->CGLElement::Serialize(fixture);
    CGLPartSink loaded;
    CArchive in(fixture.GetBuffer());
    in.m_pDocument = &doc;
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetDocument(), &doc);
    EXPECT_EQ(loaded.GetName(), CString("PART_SINK_00001"));
    EXPECT_EQ(loaded.GetInterval(), 9.0f);
    EXPECT_EQ(loaded.GetElapsed(), 2.0f);
    EXPECT_EQ(loaded.GetLimitFlag(), 1);
    EXPECT_EQ(loaded.GetJobText(), CString());
    EXPECT_FLOAT_EQ(loaded.GetHeight(), 1.7f);  // from the defaults, kept by the element record
    doc.SetVersionHeader(TRUE);
}

TEST_F(PartSinkTest, PropertySheetRowsOpenOnceAndApplyWritesBack) {
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    doc.SetUnitCodes(0, 0, 0);  // mm
    sink->SetInterval(7.5f);
    sink->SetLimitFlag(1);
    sink->SetJobRequestGroup("G2");
    sink->SetLogChildCount(1);
    ASSERT_EQ(sink->EditProperties(), 1);
    CGeneralDialog* sheet = sink->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Part Sink");
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed1Label, "消灭时间(秒)");
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 7.5f);  // seconds, whatever the units
    EXPECT_EQ(sheet->m_generalPage.m_bLimit, 1);
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[2], 1700.0f);  // height
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[1], "颜色");
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[9], "G2");
    EXPECT_EQ(sheet->m_dataLogPage.m_strLogLabel, "部件消灭器箱数");
    EXPECT_EQ(sheet->m_dataLogPage.m_bLogShown, 1);
    EXPECT_EQ(sheet->m_dataLogPage.m_bLogVariable, 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    EXPECT_EQ(sink->EditProperties(), 1);
    EXPECT_EQ(sink->GetPropertySheet(), sheet);

    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(sink->GetInterval(), 7.5f);
    EXPECT_FLOAT_EQ(sink->GetHeight(), 1.7f);
    EXPECT_EQ(sink->GetJobText(), CString("G2"));
    EXPECT_EQ(sink->GetLogChildCount(), 1);  // the log page is no tab: the switch stays as it was
    sink->DestroyProperties();
}

TEST_F(PartSinkTest, ADrawingFileChosenOnTheSheetIsReadIntoTheSink) {
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    WriteBytes(scratch.file("square.dxf"), kRedSquareDxf);
    ASSERT_EQ(sink->EditProperties(), 1);
    CGeneralDialog* sheet = sink->GetPropertySheet();
    CGeneralDialogPage1& general = sheet->m_generalPage;
    EXPECT_EQ(general.m_bDXFShown, 1);
    EXPECT_EQ(general.IsDXFChosen(), 0);
    ui.AnswerFile(CString(scratch.file("square.dxf").c_str()));
    ASSERT_TRUE(general.UserClick(CGeneralDialogPage1::IDC_DXF_FILE));
    EXPECT_EQ(general.IsDXFChosen(), 1);
    EXPECT_EQ(sheet->OnOKButton(), 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    ASSERT_NE(sink->GetDxfData(), nullptr);
    EXPECT_TRUE(sink->GetDxfData()->HasDrawing());
    EXPECT_FALSE(sink->GetDxfData()->m_listGroups.IsEmpty());

    // Switched off on the sheet, the drawing is emptied.
    ASSERT_EQ(sink->EditProperties(), 1);
    sheet = sink->GetPropertySheet();
    EXPECT_EQ(sheet->m_generalPage.IsDXFChosen(), 1);
    ASSERT_TRUE(sheet->m_generalPage.UserClick(CGeneralDialogPage1::IDC_DXF_FILE));
    EXPECT_EQ(sheet->OnOKButton(), 1);
    EXPECT_FALSE(sink->GetDxfData()->HasDrawing());
    EXPECT_TRUE(sink->GetDxfData()->m_listGroups.IsEmpty());
}

TEST_F(PartSinkTest, APalletLiesFlatWithItsLoadsOnItsDeck) {
    auto* pallet = new CGLPallet;
    pallet->SetDocument(&doc);
    doc.AddElement(pallet, TRUE);
    pallet->SetDimensions(1.2f, 1.0f, 1.0f);
    pallet->SetLoadOffsetY(0.4f);
    ASSERT_TRUE(sink->AcceptLoad(pallet));
    EXPECT_FLOAT_EQ(sink->GetStackY(), 0.1f);
    EXPECT_EQ(pallet->GetLoadOffsetY(), 0.0f);
}

TEST_F(PartSinkTest, DefaultsInTheSettingsFile) {
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSink", "Limit", ""), CString("FALSE"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSink", "ProcessTime", ""), CString("5.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSink", "Height", ""), CString("1.700000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSink", "Color_1_Red", ""), CString("142"));

    fw::WriteProfileString(SettingsFile(), "PartSink", "Limit", "TRUE");
    fw::WriteProfileString(SettingsFile(), "PartSink", "ProcessTime", "12.5");
    CGLPartSink read;
    EXPECT_EQ(read.GetLimitFlag(), 1);
    EXPECT_EQ(read.GetInterval(), 12.5f);
}

} // namespace

#include <GL/gl.h>

#include "common/GlTestContext.h"
#include "gfx/ElementStateFlags.h"
#include "devices/loads/sources/GLPalletIDManager.h"

namespace {

GLint ModelviewDepth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

// Drawing with loads, the take-out arrow in every direction and the manager's box leaves the
// matrix stack as it found it.
TEST_F(PartSinkTest, DrawingKeepsTheMatrixStackBalanced) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    sink->AcceptLoad(Box());
    sink->AcceptLoad(Box());
    sink->SetTakeOut(1);
    GLint depth = ModelviewDepth();
    for (int direction = 0; direction < 5; ++direction) {
        sink->SetTakeOutDirection(direction);
        sink->Draw(nullptr, 1, 1);
        EXPECT_EQ(ModelviewDepth(), depth) << direction;
    }
    CGLPalletIDManager manager;
    manager.Draw(nullptr, 0, 1);
    EXPECT_EQ(ModelviewDepth(), depth);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A translucent sink leaves its body to the translucent pass, unless every device is to be drawn
// at once; its loads are drawn once, in the normal pass.
TEST_F(PartSinkTest, ATranslucentSinkDrawsItsBodyWhenEveryDeviceIsDrawn) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    sink->SetTransparency(1, 0.5f);
    auto polygons = [&] {
        gl->ResetToPlanView(2.0);
        size_t n = 0;
        for (const FeedbackPrimitive& p : CaptureFeedback([&] { sink->Draw(nullptr, 1, 1); }))
            n += p.kind == FeedbackPrimitive::Polygon ? 1 : 0;
        return n;
    };
    const size_t deferred = polygons();
    doc.SetDisplayValueB(int(kDisplayAllDevices));
    const size_t all = polygons();
    EXPECT_GT(all, deferred);
    doc.SetDisplayValueB(0);
    sink->SetTransparency(0, 1.0f);
    EXPECT_EQ(polygons(), all);  // an opaque sink draws the same
    gl->Reset();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PartSinkTest, ThePopupOfTheElementMenuTurnsTheTakeOutMarker) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    menus.AnswerPopupMenu(33653);  // change the take-out direction: the sink's own item
    sink->GetContextMenu(nullptr, 0, 0);
    menus.AnswerPopupMenu(33707);
    sink->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_EQ(menus.PopupMenus()[0].title, CString("part sink"));
    EXPECT_EQ(menus.PopupMenus()[0].ids,
              (std::vector<UINT>{32778, 32793, 32794, 32830, 32781, 32837, 32777, 33707, 33653}));
    EXPECT_EQ(sink->GetTakeOutDirection(), 1);
    EXPECT_EQ(sink->GetTakeOut(), 1);
}

} // namespace
