#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ElementRecordBytes.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Little-endian bytes of a model file, appended field by field.
struct Bytes {
    std::vector<uint8_t> b;
    void raw(const void* p, size_t n) { b.insert(b.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); }
    void i32(int32_t v) { raw(&v, 4); }
    void f32(float v) { raw(&v, 4); }
    void f64(double v) { raw(&v, 8); }
    void count(uint16_t v) { raw(&v, 2); }
    void text(const char* s) {
        uint8_t n = uint8_t(std::strlen(s));
        raw(&n, 1);
        raw(s, n);
    }
    void date(double days) { i32(0), f64(days); }
    size_t size() const { return b.size(); }
};

constexpr double kJan1998Noon = 35796.5;  // 1 Jan 1998 12:00

CGLElement* NewElement(CKorvexDoc& doc, const char* name, int number) {
    auto* e = new CGLElement;
    e->SetDeviceNameEx(name, FALSE);
    e->SetElementNumberOnly(number);
    doc.AddElement(e, TRUE);
    return e;
}

std::vector<CString> Names(CKorvexDoc& doc) {
    std::vector<CString> names;
    for (CObject* o : doc.GetModelList()) names.push_back(static_cast<CGLElement*>(o)->GetName());
    return names;
}

} // namespace

TEST(ModelFile, SaveAndReadGiveTheSameModelAndBytes) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    CGLElement* a = NewElement(doc, "CONV_00001", 1);
    CGLElement* b = NewElement(doc, "CONV_00002", 2);
    NewElement(doc, "CRANE_00003", 3);
    a->SetNextDevice(b);
    b->SetPreviousDevice(a);
    doc.SetRunningNumber(3);
    doc.SelectElement(b);
    std::vector<uint8_t> first = doc.SaveToBytes();
    ASSERT_EQ(std::memcmp(first.data(), "Version Checker", 16), 0);

    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(first));
    EXPECT_EQ(Names(back), Names(doc));
    EXPECT_EQ(back.GetRunningNumber(), 3);
    EXPECT_EQ(back.GetFileVersion(), 33);
    EXPECT_FALSE(back.IsPartiallyLoaded());
    ASSERT_EQ(back.GetSelection().GetCount(), 1);
    auto* selected = static_cast<CGLElement*>(back.GetSelection().GetHead());
    EXPECT_EQ(selected->GetName(), "CONV_00002");
    auto* first2 = static_cast<CGLElement*>(back.GetModelList().GetHead());
    EXPECT_EQ(first2->GetNextDevice(), selected);
    EXPECT_EQ(back.GetStepList().GetCount(), 3);
    EXPECT_EQ(back.SaveToBytes(), first);
    EXPECT_TRUE(host.MessageBoxes().empty());
}

// A version-33 file assembled from the header table (empty model list). Byte ranges:
//   0  16 "Version Checker" + NUL       |  459  2 model name "M"
//  16   4 file version 33                |  461  4 model identifier "{X}"
//  20   4 header integer A (32)          |  465  3 model code "C1"
//  24   4 header text A "QTX"            |  468  2 object list C (empty)
//  28   4 running number counter (5)     |  470  4 run length (600)
//  32  12 simulated clock                |  474 90 floor length, width, elevation, centre x, y
//  44   9 simulated-time text            |  564 10 floor shown (int array of 2)
//  53  12 elapsed wall clock             |  574 30 floor colour red, green, blue
//  65   9 elapsed text                   |  604  4 object lists D and E (empty)
//  74   8 fixed-interval, real-time flag |  608 12 step selections 3, 4, 5
//  82  12 grid colour                    |  620 54 display colours (13 floats)
//  94   8 grid interval (2.0)            |  674  4 undo limit (50)
// 102  12 background colour              |  678  4 option integer C (1)
// 114   4 current floor (1)              |  682  5 device-library folder "lib\"
// 118  12 length, speed, time unit       |  687  2 instruction-list parameters (none)
// 130 200 stereo presets (10 x 5 floats) |  689  4 floor count (2)
// 330   2 selection (empty)              |  693 10 floor refresh flags
// 332  58 floor drawing records (2)      |  703  2 object array F (empty)
// 390  12 floor drawing files (2)        |  705  6 option integer D (7), text D "D"
// 402   8 fixed step (0.1)               |  711  4 view count (0)
// 410  12 animation, redraw, value B     |  715 18 order file data (empty)
// 422   8 maximum step (0.2)             |  733 10 product master data (empty)
// 430   2 anchor points (empty)          |  743  6 ship schedule data (empty)
// 432   4 auto-connect distance (0.5)    |  749  2 model list (empty)
// 436  11 date text                      |  751    end
// 447  12 start date-time                |
static std::vector<uint8_t> Version33Fixture() {
    Bytes f;
    f.raw("Version Checker", 16);
    f.i32(33), f.i32(32), f.text("QTX"), f.i32(5);
    f.date(kJan1998Noon), f.text("12:00:00"), f.date(kJan1998Noon - 0.5), f.text("00:00:00");
    f.i32(1), f.i32(0);
    f.f32(0.1f), f.f32(0.2f), f.f32(0.3f), f.f64(2.0), f.f32(0.4f), f.f32(0.5f), f.f32(0.6f);
    f.i32(1);
    f.i32(1), f.i32(2), f.i32(0);
    for (int i = 0; i < 50; ++i) f.f32(float(i));
    EXPECT_EQ(f.size(), 330u);
    f.count(0);
    f.i32(2);
    for (int i = 0; i < 2; ++i) f.i32(1), f.i32(0), f.f32(1), f.f32(1), f.f32(1), f.f32(1), f.text(""), f.count(0);
    f.i32(2), f.i32(2), f.i32(2);
    f.f64(0.1), f.i32(0), f.i32(1), f.i32(14), f.f64(0.2), f.count(0), f.f32(0.5f);
    f.text("01/01/1998"), f.date(kJan1998Noon - 0.5), f.text("M"), f.text("{X}"), f.text("C1"), f.count(0), f.i32(600);
    EXPECT_EQ(f.size(), 474u);
    for (auto [first, second] : {std::pair{40.0, 60.0}, {0.0, 3.0}, {0.0, 0.0}, {1.0, 2.0}, {5.0, 6.0}})
        f.count(2), f.f64(first), f.f64(second);
    f.count(2), f.i32(1), f.i32(0);
    for (int i = 0; i < 3; ++i) f.count(2), f.f32(0.7f), f.f32(0.8f);
    f.count(0), f.count(0), f.i32(3), f.i32(4), f.i32(5);
    f.count(13);
    for (int i = 0; i < 13; ++i) f.f32(0.5f);
    f.i32(50), f.i32(1), f.text("lib\\"), f.count(0), f.i32(2), f.count(2), f.i32(0), f.i32(0), f.count(0);
    f.i32(7), f.text("D"), f.i32(0);
    EXPECT_EQ(f.size(), 715u);
    f.i32(1);
    for (int i = 0; i < 7; ++i) f.count(0);
    f.i32(2), f.i32(0), f.count(0), f.count(0);
    EXPECT_EQ(f.size(), 745u);
    f.i32(1), f.count(0);
    f.count(0);
    EXPECT_EQ(f.size(), 753u);
    return f.b;
}

TEST(ModelFile, FixtureFromTheHeaderTableReadsToItsValues) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    std::vector<uint8_t> fixture = Version33Fixture();
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(fixture)) << doc.GetLoadError().c_str();
    EXPECT_EQ(doc.GetRunningNumber(), 5);
    EXPECT_EQ(doc.GetSimulationTime().Format("%Y-%m-%d %H:%M:%S"), "1998-01-01 12:00:00");
    EXPECT_EQ(doc.GetCurrentFloor(), 1);
    EXPECT_DOUBLE_EQ(doc.GetFixedStep(), 0.1);
    EXPECT_DOUBLE_EQ(doc.GetMaxStep(), 0.2);
    EXPECT_EQ(doc.GetDisplayValueB(), 14);
    EXPECT_EQ(doc.GetModelName(), "M");
    EXPECT_EQ(doc.GetModelCode(), "C1");
    EXPECT_EQ(doc.GetRunLength(), 600);
    EXPECT_EQ(doc.GetUndoLimit(), 50);
    EXPECT_EQ(doc.GetCaseMarkSetting(), 1);
    EXPECT_EQ(doc.GetFloorCount(), 2);
    EXPECT_EQ(doc.GetNewElementLayers(), 255);  // not in files from version 31 on
    EXPECT_TRUE(doc.GetModelList().IsEmpty());
    // Written back, the file is the fixture again except for the floor refresh flags (set to 1).
    std::vector<uint8_t> again = doc.SaveToBytes();
    ASSERT_EQ(again.size(), fixture.size());
    for (size_t i : {695u, 699u}) again[i] = 0;
    EXPECT_EQ(again, fixture);
}

TEST(ModelFile, Version18FileUsesTheOldRows) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    Bytes f;
    f.raw("Version Checker", 16);
    f.i32(18), f.i32(9);                                     // version, counter
    f.date(kJan1998Noon), f.text("12:00:00"), f.date(kJan1998Noon - 0.5), f.text("00:00:00");
    f.i32(0), f.i32(1);
    f.f32(0.2f), f.f32(0.3f), f.f32(0.2f), f.f32(2.5f);      // grid colour, grid interval as float32
    f.f32(0), f.f32(0), f.f32(0), f.i32(0);
    for (int floor = 0; floor < 4; ++floor) {                // four old floor records
        f.f32(10.0f + floor), f.f32(20.0f), f.f32(3.0f * floor), f.f32(0.1f), f.f32(0.2f), f.f32(0.3f);
        f.f32(1.0f), f.f32(2.0f), f.i32(floor % 2);
    }
    f.i32(0), f.i32(0), f.i32(0);                            // units
    for (int i = 0; i < 50; ++i) f.f32(0.5f);                // stereo presets
    f.count(0);                                              // selection
    f.i32(1), f.i32(2), f.i32(3);                            // three old values
    f.i32(0), f.i32(0);                                      // no floor drawing records, no files
    f.f64(0.05);                                             // fixed step
    f.i32(7);                                                // layer mask of new elements
    f.i32(1), f.i32(0), f.i32(13), f.f64(0.1);               // animation, redraw, value B, maximum step
    f.count(0), f.f32(0.2f), f.text("02/03/1999");           // anchors, auto-connect, date text
    f.f32(22.1f), f.i32(0), f.i32(0), f.i32(0), f.f32(90.0f), f.i32(0);  // six old values
    f.date(kJan1998Noon), f.text("N"), f.text("I"), f.text("C");
    f.count(0), f.i32(1200);                                 // object list C, run length
    f.count(0);                                              // model list
    f.count(0), f.count(0);                                  // two old viewpoint lists
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(f.b)) << doc.GetLoadError().c_str();
    EXPECT_EQ(doc.GetRunningNumber(), 9);
    EXPECT_EQ(doc.GetFloorCount(), 4);
    EXPECT_EQ(doc.GetNewElementLayers(), 7);
    EXPECT_EQ(doc.GetRunLength(), 1200);
    EXPECT_EQ(doc.GetModelName(), "N");
    EXPECT_EQ(doc.GetUndoLimit(), 100);  // not in version 18: the default stays
    // The re-saved file carries the floors of the old records in the current rows.
    CKorvexDoc again;
    ASSERT_TRUE(again.LoadFromBytes(doc.SaveToBytes()));
    EXPECT_EQ(again.SaveToBytes(), doc.SaveToBytes());
    EXPECT_EQ(again.GetFloorCount(), 4);
}

// A file without the signature: the model list first (one element in its legacy record), then
// the old header.
static std::vector<uint8_t> LegacyFixture() {
    CGLElement element;
    element.SetDeviceNameEx("OLD_00001", FALSE);
    CArchive list;
    list.m_bVersionHeader = false;
    list.WriteCount(1);
    list.WriteObject(&element);
    Bytes f;
    f.b = list.GetBuffer();
    EXPECT_NE(std::memcmp(f.b.data(), "Version Checker", 15), 0);
    f.i32(4);                                                // counter
    f.date(kJan1998Noon), f.text("12:00:00"), f.date(kJan1998Noon - 0.5), f.text("00:00:00");
    f.i32(1), f.i32(0), f.i32(0);                            // fixed, real time, legacy format 0
    f.f32(0.2f), f.f32(0.3f), f.f32(0.2f), f.f64(3.0), f.f32(0), f.f32(0), f.f32(0), f.i32(0);
    for (int i = 0; i < 41; ++i) f.i32(i);
    return f.b;
}

TEST(ModelFile, FileWithoutSignatureIsReadAsLegacy) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(LegacyFixture())) << doc.GetLoadError().c_str();
    EXPECT_FALSE(doc.UsesCurrentMessageLayout());
    ASSERT_EQ(doc.GetModelList().GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(doc.GetModelList().GetHead())->GetName(), "OLD_00001");
    EXPECT_EQ(doc.GetRunningNumber(), 4);
    EXPECT_EQ(doc.GetFileVersion(), 33);
    // Saving writes the current file.
    std::vector<uint8_t> saved = doc.SaveToBytes();
    EXPECT_EQ(std::memcmp(saved.data(), "Version Checker", 16), 0);
    EXPECT_TRUE(doc.UsesCurrentMessageLayout());
}

TEST(ModelFile, DamagedFileOpensInPartAndTheFirstSaveAsks) {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CLogOutputSettings logs;
    logs.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_SPECIFIED;
    logs.m_strSpecifiedLogFolder = dir.path().string().c_str();
    std::vector<uint8_t> whole;
    {
        CKorvexDoc doc;
        for (int i = 1; i <= 3; ++i) NewElement(doc, FormatString("E_%05d", i), i);
        whole = doc.SaveToBytes();
    }
    // Cut inside the third element.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 40);
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("cut.emu"), cut));

    CKorvexDoc doc;
    doc.SetLogSettings(&logs);
    ASSERT_TRUE(doc.OnOpenDocument(dir.file("cut.emu").c_str()));
    EXPECT_TRUE(doc.IsPartiallyLoaded());
    EXPECT_EQ(Names(doc), (std::vector<CString>{"E_00001", "E_00002"}));
    EXPECT_EQ(doc.GetFileVersion(), 33);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);  // the archive error
    EXPECT_NE(host.MessageBoxes()[0].text.Find("end of archive"), -1);

    // The default answer keeps the file; another path is written without asking.
    EXPECT_FALSE(doc.OnSaveDocument(dir.file("cut.emu").c_str()));
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[1].answer, IDNO);
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("cut.emu"), onDisk));
    EXPECT_EQ(onDisk, cut);
    EXPECT_TRUE(doc.OnSaveDocument(dir.file("other.emu").c_str()));
    EXPECT_EQ(host.MessageBoxes().size(), 2u);
    // Confirmed, it overwrites once and asks no more.
    host.AnswerMessageBox(IDYES);
    EXPECT_TRUE(doc.OnSaveDocument(dir.file("cut.emu").c_str()));
    EXPECT_TRUE(doc.OnSaveDocument(dir.file("cut.emu").c_str()));
    EXPECT_EQ(host.MessageBoxes().size(), 3u);
}

TEST(ModelFile, DamagedFilesNeverCrash) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    std::vector<uint8_t> whole;
    {
        CKorvexDoc doc;
        CGLElement* previous = nullptr;
        for (int i = 1; i <= 6; ++i) {
            CGLElement* e = NewElement(doc, FormatString("E_%05d", i), i);
            if (previous) {
                previous->SetNextDevice(e);
                e->SetPreviousDevice(previous);
                previous->AddControlLink1("ControlConnect1", e);
                e->AddToLinkList1(previous);
                e->SetAttribute("k", "v");
            }
            previous = e;
        }
        doc.SelectElement(previous);
        whole = doc.SaveToBytes();
    }
    std::mt19937 random(12345);
    auto check = [&](const std::vector<uint8_t>& bytes) {
        CKorvexDoc doc;
        BOOL ok = doc.LoadFromBytes(bytes);
        if (!ok) {
            EXPECT_FALSE(doc.GetLoadError().IsEmpty());
        }
        EXPECT_EQ(doc.GetFileVersion(), 33);
        doc.SaveToBytes();  // whatever was read can be written again
    };
    for (size_t cut = 0; cut < whole.size(); cut += 7) check(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> flipped = whole;
        for (int k = 0; k < 1 + i % 4; ++k) flipped[random() % flipped.size()] ^= uint8_t(1u << (random() % 8));
        check(flipped);
    }
    for (int i = 0; i < 100; ++i) {
        std::vector<uint8_t> noise(random() % 2000);
        for (uint8_t& byte : noise) byte = uint8_t(random());
        if (i % 2 && noise.size() >= 16) std::memcpy(noise.data(), "Version Checker", 16);
        check(noise);
    }
}

TEST(ModelFile, NewDocumentTakesTheFileDefaults) {
    CKorvexDoc doc;
    EXPECT_EQ(doc.GetLengthUnitCode(), 0);  // mm
    EXPECT_EQ(doc.GetDisplayValueB(), 13);
    EXPECT_EQ(doc.GetModelName(), "未定義名称");
    EXPECT_EQ(doc.GetRunLength(), 36000);
    ASSERT_EQ(doc.GetFloorCount(), 4);
    EXPECT_DOUBLE_EQ(doc.GetFloorElevation(3), 9.0);
    EXPECT_DOUBLE_EQ(doc.GetFloorElevation(4), 0.0);  // outside the floors
    doc.SetFloorCount(6);
    EXPECT_DOUBLE_EQ(doc.GetFloorElevation(5), 15.0);
    doc.SetFloorElevation(5, 2.5);
    doc.SetFloorElevation(6, 7.0);  // outside: ignored
    EXPECT_DOUBLE_EQ(doc.GetFloorElevation(5), 2.5);
    EXPECT_DOUBLE_EQ(doc.GetFloorElevation(6), 0.0);
}

TEST(ModelFile, LoadedElementsJoinTheListsAndTheNameIndex) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    std::vector<uint8_t> file;
    {
        CKorvexDoc doc;
        for (int i = 1; i <= 3; ++i) NewElement(doc, FormatString("CONV_%05d", i), i);
        doc.SetRunningNumber(3);
        doc.SelectElement(doc.FindElementByNumber(2));
        file = doc.SaveToBytes();
    }
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(file));
    CGLElement* second = doc.FindElementByName("CONV_00002");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(doc.FindElementByNumber(3)->GetName(), "CONV_00003");
    EXPECT_EQ(doc.GetCurrentElement(), second);
    // The counter read names the next element.
    CString name;
    EXPECT_EQ(doc.MakeUniqueName("CONV_", name), 4);
    EXPECT_EQ(name, "CONV_00004");
    EXPECT_TRUE(doc.IsDuplicateElement(NewElement(doc, "CONV_00001", 9)));
    // A selected element read from the file leaves the selection and the lists when removed.
    doc.RemoveElement(second, 1);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(doc.FindElementByName("CONV_00002"), nullptr);
    EXPECT_EQ(doc.GetStepList().GetCount(), 3);
    EXPECT_EQ(doc.GetModelList().GetCount(), 3);
}

TEST(ModelFile, HeaderRowsAreTheRunsSettings) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(Version33Fixture()));
    EXPECT_TRUE(doc.IsFixedInterval());
    EXPECT_FALSE(doc.IsRealTime());
    EXPECT_EQ(doc.GetStartDateTime().Format("%Y-%m-%d %H:%M:%S"), "1998-01-01 00:00:00");
    doc.OnStartStop();
    doc.Tick(0.0);
    // The fixed step 0.1 within the maximum step 0.2: one sub-step; the clock goes on from 12:00.
    EXPECT_EQ(doc.GetSubStepCount(), 1);
    EXPECT_DOUBLE_EQ(doc.GetSubStepLength(), 0.1);
    EXPECT_TRUE(doc.GetSimulationTime() == COleDateTime(kJan1998Noon) + COleDateTimeSpan(0.1 / 86400.0));
    // The run length read (600 s) ends the run.
    int ticks = 1;
    while (doc.IsRunning() && ticks < 7000) {
        doc.Tick(0.0);
        ++ticks;
    }
    EXPECT_NEAR(ticks, 6001, 2);
    // Reset puts the clock at the start date-time read.
    doc.OnReset();
    EXPECT_EQ(doc.GetSimulationTime().Format("%Y-%m-%d %H:%M:%S"), "1998-01-01 00:00:00");
}

TEST(ModelFile, CloseDeletesEveryElementThroughTheDocument) {
    CKorvexDoc doc;
    bool destroyed[4] = {};
    ScriptedElement* elements[4];
    for (int i = 0; i < 4; ++i) {
        elements[i] = new ScriptedElement(FormatString("E_%05d", i + 1), i + 1);
        elements[i]->destroyed = &destroyed[i];
    }
    for (int i = 0; i < 3; ++i) doc.AddElement(elements[i], TRUE);
    doc.SelectElement(elements[0]);
    doc.ScheduleDeletion(elements[1]);  // queued, still in the model
    doc.ScheduleDeletion(elements[3]);  // queued, never in the model
    doc.OnCloseDocument();
    for (bool d : destroyed) EXPECT_TRUE(d);
    EXPECT_TRUE(doc.IsClosing());
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_TRUE(doc.GetModelList().IsEmpty());
    EXPECT_TRUE(doc.GetStepList().IsEmpty());
    EXPECT_TRUE(doc.GetDeferredList().IsEmpty());
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(doc.FindElementByName("E_00001"), nullptr);
}

// Header text A (row 3) ending in a lone GB18030 lead byte, and Shift-JIS half-width katakana in
// option text D (row 55) and in an element's name: none of them decodes in the system code page
// (GB18030). The floor refresh flags hold 1, as a save writes them.
// The offset of the first byte where two files differ (the shorter length when one is a prefix).
static size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

static std::vector<uint8_t> UndecodableTextsFixture() {
    const std::vector<uint8_t> katakana = {0xBA, 0xDD, 0xCD, 0xDE, 0xB1};
    std::vector<uint8_t> base = Version33Fixture();
    base[695] = 1, base[699] = 1;
    Bytes f;
    f.raw(base.data(), 24);
    f.b.insert(f.b.end(), {4, 'Q', 'T', 'X', 0x81});                 // row 3
    f.raw(base.data() + 28, 709 - 28);
    f.b.push_back(uint8_t(katakana.size()));                       // row 55, text D
    f.raw(katakana.data(), katakana.size());
    f.raw(base.data() + 711, base.size() - 711 - 2);
    // The element writer always writes its two drawing objects: new classes in the first element,
    // known classes 0x8003 and 0x8005 in the second (class and object indexes: CGLElement 1, first
    // element 2, CDXFDataEntry 3, its object 4, CDXFFileEntry 5, its object 6).
    CDXFDataEntry data;
    CDXFFileEntry drawing;
    CArchive dataBytes, drawingBytes;
    dataBytes.WriteObject(&data);
    drawingBytes.WriteObject(&drawing);
    Bytes firstObjects, laterObjects;
    firstObjects.raw(dataBytes.GetBuffer().data(), dataBytes.GetBuffer().size());
    firstObjects.raw(drawingBytes.GetBuffer().data(), drawingBytes.GetBuffer().size());
    laterObjects.count(0x8003);
    laterObjects.raw(dataBytes.GetBuffer().data() + 6 + 13, dataBytes.GetBuffer().size() - 6 - 13);
    laterObjects.count(0x8005);
    laterObjects.raw(drawingBytes.GetBuffer().data() + 6 + 13, drawingBytes.GetBuffer().size() - 6 - 13);

    f.count(2);                                                    // model list
    f.count(0xFFFF), f.count(1), f.count(10), f.raw("CGLElement", 10);
    RecordValues named;
    named.drawingObjects = firstObjects.b;
    named.name.assign(katakana.begin(), katakana.end());
    named.number = 1;
    std::vector<uint8_t> record = BuildRecord(21, named);
    f.raw(record.data(), record.size());
    f.count(0x8001);                                               // a second CGLElement naming the first
    RecordValues naming;
    naming.name = "B";
    naming.number = 2;
    naming.destination.assign(katakana.begin(), katakana.end());
    naming.drawingObjects = laterObjects.b;
    record = BuildRecord(21, naming);
    f.raw(record.data(), record.size());
    return f.b;
}

TEST(ModelFile, TextsThatDoNotDecodeKeepTheirBytes) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    const std::vector<uint8_t> fixture = UndecodableTextsFixture();
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(fixture)) << doc.GetLoadError().c_str();
    ASSERT_FALSE(doc.IsPartiallyLoaded()) << doc.GetLoadError().c_str();
    ASSERT_EQ(doc.GetModelList().GetCount(), 2);
    auto* named = static_cast<CGLElement*>(doc.GetModelList().GetHead());
    auto* naming = static_cast<CGLElement*>(doc.GetModelList().GetTail());
    // Shown, the bytes that do not decode are a replacement mark; the rest reads as it decodes.
    EXPECT_EQ(fw::ShownText(named->GetName().view()), fw::FromSystem("\xBA\xDD\xCD\xDE\xB1"));
    // The name still works as a reference.
    EXPECT_EQ(doc.FindElementByName(named->GetName()), named);
    EXPECT_EQ(doc.FindElementByName(naming->GetDestination()), named);
    EXPECT_EQ(doc.FindElementByName(fw::FromSystem("\xBA\xDD\xCD\xDE\xB1")), nullptr);
    const std::vector<uint8_t> saved = doc.SaveToBytes();
    EXPECT_EQ(saved.size(), fixture.size());
    EXPECT_EQ(FirstDifference(saved, fixture), fixture.size());

    // Read again from what was saved, the reference still resolves and the bytes stay.
    CKorvexDoc again;
    ASSERT_TRUE(again.LoadFromBytes(saved));
    auto* namedAgain = static_cast<CGLElement*>(again.GetModelList().GetHead());
    auto* namingAgain = static_cast<CGLElement*>(again.GetModelList().GetTail());
    EXPECT_EQ(again.FindElementByName(namingAgain->GetDestination()), namedAgain);
    EXPECT_EQ(FirstDifference(again.SaveToBytes(), fixture), fixture.size());

    // A name the planner types anew is written in the system code page.
    namedAgain->SetDeviceNameEx(fw::ShownText(namedAgain->GetName().view()) + "X", FALSE);
    std::vector<uint8_t> edited = again.SaveToBytes();
    const std::string expectedName = fw::ToSystem(fw::FromSystem("\xBA\xDD\xCD\xDE\xB1")) + "X";
    EXPECT_EQ(expectedName, std::string("\xBA\xDD\xCD\xDE\x84\x31\xA4\x37X"));
    const std::vector<uint8_t> expectedBytes(expectedName.begin(), expectedName.end());
    EXPECT_NE(std::search(edited.begin(), edited.end(), expectedBytes.begin(), expectedBytes.end()), edited.end());
}

TEST(ModelFile, BytesAfterTheModelListOpenThePartialModelNamingTheirOffset) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    std::vector<uint8_t> trailing = Version33Fixture();
    const size_t end = trailing.size();
    trailing.insert(trailing.end(), {0, 0, 0});
    // A changed version of the product master store shifts everything after it: the model list
    // is read from the wrong place and ends before the file does.
    std::vector<uint8_t> shifted = Version33Fixture();
    ASSERT_EQ(shifted[733], 2);
    shifted[733] = 1;
    // A file without the signature ends with its header as well: an element stream, say, whose
    // first bytes read as an empty old model leaves most of its bytes unread.
    std::vector<uint8_t> legacy = LegacyFixture();
    const size_t legacyEnd = legacy.size();
    legacy.insert(legacy.end(), {1, 2, 3, 4});
    struct Case { const char* what; std::vector<uint8_t> bytes; std::string offset; };
    for (const Case& c : {Case{"trailing", trailing, "offset " + std::to_string(end)}, Case{"shifted", shifted, "offset "},
                          Case{"without signature", legacy, "4 bytes follow the model, from offset " + std::to_string(legacyEnd)}}) {
        SCOPED_TRACE(c.what);
        CKorvexDoc doc;
        EXPECT_FALSE(doc.LoadFromBytes(c.bytes));
        EXPECT_TRUE(doc.IsPartiallyLoaded());
        EXPECT_NE(doc.GetLoadError().str().find(c.offset), std::string::npos) << doc.GetLoadError().c_str();
        ASSERT_FALSE(host.MessageBoxes().empty());
    }
}

TEST(ModelFile, CurrentFloorOutsideTheFloorsBecomesTheNearestFloor) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    struct Case { int32_t stored; int loaded; };
    for (Case c : {Case{5, 1}, Case{-3, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.stored);
        std::vector<uint8_t> bytes = Version33Fixture();
        std::memcpy(bytes.data() + 114, &c.stored, 4);  // row 14; the file has two floors
        RecordingHost recording;
        CKorvexDoc doc;
        doc.SetHost(&recording);
        ASSERT_TRUE(doc.LoadFromBytes(bytes)) << doc.GetLoadError().c_str();
        EXPECT_EQ(doc.GetCurrentFloor(), c.loaded);
        if (c.stored == c.loaded) {
            EXPECT_TRUE(recording.messages.empty());
        } else {
            ASSERT_EQ(recording.messages.size(), 1u);
            EXPECT_NE(recording.messages[0].find(FormatString("current floor %d", c.stored).str()), std::string::npos)
                << recording.messages[0];
        }
        doc.SetHost(nullptr);
    }
}
