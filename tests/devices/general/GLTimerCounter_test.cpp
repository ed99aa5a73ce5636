/*
 * Exercises a counting device from its stored defaults through to its drawing. Constructing a
 * device reads its section of the settings file and fills in what is missing, so the defaults
 * tests prepare the file first and then build a new object to see the effect. The counting test
 * links a recording device to the counter and compares the values UpdateStep hands over. The
 * record test writes the counter to an archive, reads it back into another counter and unties the
 * linked devices by hand. The drawing test overrides the box call to capture positions instead of
 * pixels.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/InstanceCounters.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/general/GLPositionMover.h"
#include "devices/general/GLTimerCounter.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "core/ParameterList.h"
#include "propsheet/GeneralDialog.h"

namespace {

class TimerCounterTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost host;
    // The scope holds a reference to host, so host must be declared above it: members are
    // destroyed in reverse order, and the scope then ends while its host still exists.
    ScopedUiHost scope{host};
};

// A device that keeps the values a counter hands it.
class ValueSink : public CGLElement {
public:
    explicit ValueSink(const char* name) { SetDeviceNameEx(name, FALSE); }
    // Repeated values are kept too, so a test can tell a step that sent the same count again from
    // a step that sent nothing.
    void SetAnimationValue(int value) override { values.push_back(value); }
    std::vector<int> values;
};

TEST_F(TimerCounterTest, TheFirstCounterWritesItsSectionAndLaterOnesReadIt) {
    { CGLTimerCounter first; }
    // The comparison is byte for byte, which pins the key order, the CRLF line ends and the six
    // decimals as well as the values.
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[TimerCounter]\r\nLength=1.000000\r\nHeight=0.300000\r\nWidth=0.100000\r\n"
              "Color_1_Red=204\r\nColor_1_Green=127\r\nColor_1_Blue=0\r\n");

    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "TimerCounter", "Length", "2.5"));
    // The file is read during construction, so a new temporary is built after each change to it.
    EXPECT_FLOAT_EQ(CGLTimerCounter().GetLength(), 2.5f);

    // -1 counts as missing: the counter keeps its length and the key is written again.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "TimerCounter", "Length", "-1.000000"));
    // This construction also rewrites the key, so the file check that follows depends on it having
    // run.
    EXPECT_FLOAT_EQ(CGLTimerCounter().GetLength(), 1.0f);
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "TimerCounter", "Length", ""), CString("1.000000"));

    // Ctrl held: built-in values, the file untouched.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "TimerCounter", "Width", "0.7"));
    // Taken after 0.7 is stored: the held counter must show 0.1, proving it did not read the file,
    // and leave these bytes alone, proving it did not write either.
    const std::string before = ReadBytes(SettingsFile());
    host.SetKeyHeld(UiKey::Control, true);
    CGLTimerCounter held;
    EXPECT_FLOAT_EQ(held.GetWidth(), 0.1f);
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
}

TEST_F(TimerCounterTest, TheMakeDefaultCommandWritesEverySelectedDevicesKind) {
    CKorvexDoc doc;
    CCommandTable table;
    doc.AddDocumentCommands(table);
    // Both devices are handed to the document by AddElement; the test does not delete them itself
    // and closes the document at the end.
    auto* conveyor = new CGLConveyer;
    auto* counter = new CGLTimerCounter;
    conveyor->SetDeviceNameEx("C1", FALSE);
    counter->SetDeviceNameEx("T1", FALSE);
    doc.AddElement(conveyor, TRUE);
    doc.AddElement(counter, TRUE);
    conveyor->SetSpeed(1.0f);
    counter->SetLength(3.0f);

    // Nothing selected: the file stays as it is.
    const std::string before = ReadBytes(SettingsFile());
    // The command stays enabled with an empty selection, so executing it must cope with having no
    // device to write.
    EXPECT_TRUE(table.Update(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS).m_bEnabled);
    EXPECT_TRUE(table.Execute(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS));
    EXPECT_EQ(ReadBytes(SettingsFile()), before);

    doc.SelectElement(conveyor);
    // The second selection adds to the first: one Execute has to update both sections.
    doc.SelectElement(counter);
    EXPECT_TRUE(table.Execute(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS));
    // Speed is stored at 60 times its value in memory, so 1.0 becomes 60.000000, while the
    // counter's length of 3.0 is stored unscaled.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Conveyer", "Speed", ""), CString("60.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "TimerCounter", "Length", ""), CString("3.000000"));
    doc.OnCloseDocument();
}

TEST_F(TimerCounterTest, AStoredMinusOneColourIsRewrittenFromANewConveyor) {
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Conveyer", "Color_1_Red", "-1"));
    CGLConveyer conveyor;
    // The expected text comes from the live colour, scaled to 255 and cut to a whole number: a
    // component of 0.5 gives 127.5 and is stored as 127.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Conveyer", "Color_1_Red", ""),
              FormatString("%d", int(conveyor.GetColor1Red() * 255.0f)));
}

TEST_F(TimerCounterTest, StepsCountUpToTheResetCountAndStartAgain) {
    struct Case {
        int perSecond, resetCount;
        float step;
        int steps;
        std::vector<int> expected;
    };
    // The count is the accumulated time multiplied by the rate, cut to a whole number. At 2 per
    // second a step of 0.5 adds one; after 10 the time starts again, so the next value is 1, not 0
    // or 11. With a reset count of -1 there is no restart here: times 0.5, 1.0, 1.5, 2.0 and 2.5
    // give 0, 1, 1, 2, 2. Steps of 0.5 are exact in binary, so rounding cannot push a product just
    // below a whole number.
    const Case cases[] = {
        {2, 10, 0.5f, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}},
        {2, 0, 0.5f, 3, {1, 1, 1}},  // restarts every step: int(2 x dt)
        {1, -1, 0.5f, 5, {0, 1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        // A new counter and sink for each case keep time and values from carrying over.
        CGLTimerCounter counter;
        ValueSink sink("SINK");
        counter.AddNamedLink2(&sink);
        counter.SetCountPerSec(c.perSecond);
        counter.SetResetCount(c.resetCount);
        for (int i = 0; i < c.steps; ++i) EXPECT_EQ(counter.UpdateStep(c.step, FALSE, nullptr), 1);
        EXPECT_EQ(sink.values, c.expected) << c.perSecond << "/" << c.resetCount;
    }

    // Switched off nothing moves; a reset keeps the time.
    CGLTimerCounter counter;
    ValueSink sink("SINK");
    counter.AddNamedLink2(&sink);
    counter.UpdateStep(1.5f, FALSE, nullptr);
    counter.SetPower(0);
    EXPECT_EQ(counter.UpdateStep(1.0f, FALSE, nullptr), 0);
    // Still one entry: 1.5 seconds at the initial rate gave 1, and the step without power sent
    // nothing, not even the old value again.
    EXPECT_EQ(sink.values, std::vector<int>{1});
    EXPECT_FLOAT_EQ(counter.GetAccumulatedTime(), 1.5f);
    EXPECT_EQ(counter.Reset(), 1);
    EXPECT_FLOAT_EQ(counter.GetAccumulatedTime(), 1.5f);
}

TEST_F(TimerCounterTest, TheRecordHoldsTheCountsTheTimeAndTheLinks) {
    CGLTimerCounter counter;
    CGLPositionMover mover;
    mover.SetDeviceNameEx("MOVER", FALSE);
    ValueSink unknown("UNKNOWN");
    counter.AddNamedLink2(&mover);
    counter.AddNamedLink2(&unknown);
    counter.SetCountPerSec(2);
    counter.SetResetCount(10);
    counter.SetAccumulatedTime(3.0f);

    CArchive out;
    counter.Serialize(out);
    CArchive base;
    // The qualified call bypasses the override and writes the base part alone; its size tells
    // where the counter's own fields begin.
    counter.CGLElement::Serialize(base);
    std::vector<uint8_t> bytes = out.GetBuffer();
    const std::vector<uint8_t> baseBytes = base.GetBuffer();
    // Must stop the test on failure, since the slice below takes 20 bytes past the base part. The
    // size is strictly greater because the linked device follows those bytes.
    ASSERT_GT(bytes.size(), baseBytes.size() + 20);
    EXPECT_TRUE(std::equal(baseBytes.begin(), baseBytes.end(), bytes.begin()));
    const std::vector<uint8_t> own(bytes.begin() + long(baseBytes.size()), bytes.begin() + long(baseBytes.size()) + 20);
    // Five little-endian 32-bit fields: format number 1, rate 2, reset count 10, the time 3.0 as a
    // float (0x40400000) and the link count 1.
    EXPECT_EQ(own, (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0x40, 0x40, 1, 0, 0, 0}));
    EXPECT_EQ(counter.GetNamedLinks2().GetCount(), 1);  // "UNKNOWN" is dropped

    CGLTimerCounter loaded;
    CArchive in(bytes);
    loaded.Serialize(in);
    // Reading must consume exactly what writing produced; leftover bytes would mean the two
    // directions disagree on the layout.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetCountPerSec(), 2);
    EXPECT_EQ(loaded.GetResetCount(), 10);
    EXPECT_FLOAT_EQ(loaded.GetAccumulatedTime(), 3.0f);
    ASSERT_EQ(loaded.GetNamedLinks2().GetCount(), 1);
    void* linked = nullptr;
    ASSERT_TRUE(loaded.GetNamedLinks2().Lookup("MOVER", linked));
    auto* readMover = static_cast<CGLElement*>(linked);
    EXPECT_TRUE(readMover->IsKindOf(RUNTIME_CLASS(CGLPositionMover)));
    // The device read is told that the counter links to it.
    EXPECT_EQ(readMover->GetNamedLinks2().GetCount(), 1);
    // The two devices point at each other, and no document owns the one that was read. Both link
    // lists are emptied before the delete, so loaded keeps no pointer to a deleted device.
    loaded.GetNamedLinks2().RemoveAll();
    readMover->GetNamedLinks2().RemoveAll();
    delete readMover;

    // The old layout: no format number; read over the initial values.
    CArchive old;
    // The flag changes the layout, so the writer, the base archive used for the offset and the
    // reader below all need the same setting.
    old.m_bVersionHeader = false;
    counter.Serialize(old);
    CArchive oldBase;
    oldBase.m_bVersionHeader = false;
    counter.CGLElement::Serialize(oldBase);
    // The first own byte is now the rate, 2, where the newer layout has its format number, 1.
    EXPECT_EQ(old.GetBuffer()[oldBase.GetBuffer().size()], 2);
    CGLTimerCounter fromOld;
    CArchive inOld(old.GetBuffer());
    inOld.m_bVersionHeader = false;
    fromOld.Serialize(inOld);
    EXPECT_TRUE(inOld.IsAtEnd());
    EXPECT_EQ(fromOld.GetResetCount(), 10);
    void* oldLinked = nullptr;
    ASSERT_TRUE(fromOld.GetNamedLinks2().Lookup("MOVER", oldLinked));
    fromOld.GetNamedLinks2().RemoveAll();
    static_cast<CGLElement*>(oldLinked)->GetNamedLinks2().RemoveAll();
    delete static_cast<CGLElement*>(oldLinked);
    // The mover was declared after the counter and is destroyed before it, so the link is removed
    // while both still exist.
    counter.GetNamedLinks2().RemoveAll();
}

TEST_F(TimerCounterTest, SheetParametersAndCreation) {
    CGLTimerCounter counter;
    ASSERT_EQ(counter.EditProperties(), 1);
    CGeneralDialog* sheet = counter.GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "TimerCounter");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[1], "数目/秒");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[2], "计数最大值");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[3], "计数值");
    EXPECT_TRUE(host.MessageBoxes().empty());
    // Index 1 is the field labelled as the rate above; the edited number reaches the counter
    // through OnApplyButton.
    sheet->m_parameterPage.m_nParam[1] = 4;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(counter.GetCountPerSec(), 4);
    counter.DestroyProperties();

    CPtrList list;
    counter.BuildParameterList(&list);
    EXPECT_NE(FindParameter(&list, "CountPerSec"), nullptr);
    // The odd spelling is the parameter's actual key; a corrected one would not match this lookup.
    EXPECT_NE(FindParameter(&list, "AccumrationTime"), nullptr);
    for (const char* gone : {"Color2R", "Color2G", "Color2B"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    DeleteParameterList(&list);

    // Restarts the numbering, so the expected names do not depend on devices created earlier in
    // the same process.
    ResetInstanceCounters();
    CGLElement* first = counter.CreateInstance();
    CGLElement* second = counter.CreateInstance();
    EXPECT_EQ(first->GetName(), CString("TIMER_COUNTER_00001"));
    EXPECT_EQ(second->GetName(), CString("TIMER_COUNTER_00002"));
    EXPECT_EQ(second->GetElementNumber(), 2);
    delete first;
    delete second;
    // Creatable by its runtime class, as the model file and the add-device commands make it.
    CObject* made = RUNTIME_CLASS(CGLTimerCounter)->CreateObject();
    ASSERT_NE(made, nullptr);
    delete made;
}

// Keeps the x of the drawing origin at every box the counter draws.
class BoxSpyCounter : public CGLTimerCounter {
public:
    void DrawCornerBox(float x, float y, float z, int solid) override {
        // OpenGL returns the matrix column by column, so element 12 is the x translation.
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        boxes.push_back({m[12], x});
    }
    std::vector<std::pair<float, float>> boxes;  // origin x, length
};

TEST_F(TimerCounterTest, DrawsThreeBoxesInARow) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    BoxSpyCounter counter;
    counter.Draw(nullptr, 1, 1);
    ASSERT_EQ(counter.boxes.size(), 3u);
    // A length of 1.0 is split into three boxes of 1/3 with gaps of 0.02, so origins lie 0.35333
    // apart: 0, 0.35333, 0.70667. The figures here are rounded to four decimals, hence the wider
    // tolerance for origins than for lengths.
    const float expectedX[3] = {0.0f, 0.3533f, 0.7067f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(counter.boxes[i].first, expectedX[i], 1e-4);
        EXPECT_NEAR(counter.boxes[i].second, 1.0f / 3.0f, 1e-6);
    }
}

}  // namespace
