// The section conveyor's model: construction and settings-file defaults, modes and the settings
// check, the class record of every version, snapshots and copies of the side feeders, the
// connection bookkeeping, and the add-device command.
#include <memory>

#include "SectionTestSupport.h"
#include "common/DocTestSupport.h"
#include "common/SettingsFile.h"
#include "core/ElementSnapshot.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"

namespace {

// A class record of version v with recognisable values; what later versions added is left out.
std::vector<uint8_t> SectionRecord(int v) {
    CArchive ar;
    // The version number leads the record, since the layout of everything after it depends on it.
    // RecordsOfEveryVersion finds it again in the first byte of a written record.
    ar << int32_t(v);
    ar << int32_t(0) << int32_t(0);                                            // no messages
    // Read back from these, draw style is 1, belt type 2, delay 1 and gap 0.05. The order of the
    // fields is the format itself, so a value moved here shifts the meaning of all that follow.
    ar << int32_t(0) << int32_t(1) << int32_t(2) << int32_t(1) << 0.25f << 0.05f;  // legs .. gap
    ar << int32_t(7) << 1.5f << int32_t(8) << 2.5f << int32_t(9) << 3.5f;      // reserved
    ar << int32_t(1) << 4.5f;                                                  // branch rotation, reserved
    ar << int32_t(2) << int32_t(3) << int32_t(1);                              // priority, avoid, end evaluation
    ar << int32_t(4) << int32_t(5) << int32_t(6);                              // station indexes
    // Each rule is followed by its regex flag, for numbers 1 to 3, with the barcode rules first
    // and the destination rules after them. So GetBarcodeRule(3) gives "C1" and GetDestRegex(2)
    // gives 1.
    ar << CString("A1") << int32_t(1) << CString("B1") << int32_t(0) << CString("C1") << int32_t(1);
    ar << CString("DA") << int32_t(0) << CString("DB") << int32_t(1) << CString("DC") << int32_t(0);
    ar << int32_t(3);                                                          // default exit
    // Both lists are empty, so the record refers to no other element and a section that belongs to
    // no document can read it.
    ar.WriteCount(0);                                                          // side feeders 1
    ar.WriteCount(0);                                                          // side feeders 2
    if (v >= 2)
        for (float c : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}) ar << c;
    // Versions 4 and 5 differ only in the version number. Version 3 ends after the six colour
    // values.
    if (v >= 4) ar << int32_t(1) << int32_t(1) << int32_t(0) << 0.0f << 2.0f;  // stopwatch with a limit
    return ar.TakeBuffer();
}

} // namespace

using SectionModelTest = SectionTest;
using S = CGLSectionConveyer;

// Nothing in the body presses Ctrl: the test relies on the fixture holding it, and the next test
// has to release it first.
TEST_F(SectionModelTest, ANewSectionWithCtrlHeldHasItsBuiltInDefaults) {
    CGLSectionConveyer s;
    EXPECT_FLOAT_EQ(s.GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(s.GetWidth(), 0.4f);
    EXPECT_FLOAT_EQ(s.GetHeight(), 0.7f);
    EXPECT_FLOAT_EQ(s.GetSpeed(), 0.8f);
    EXPECT_EQ(s.GetForm(), CGLSectionConveyer::kCross1);
    EXPECT_FLOAT_EQ(s.GetFloatMember(), 1.0f);
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(s.GetStationIndex(b), 98);
        EXPECT_EQ(s.GetBarcodeRule(b), "barcode001");
        EXPECT_EQ(s.GetBarcodeRegex(b), 0);
        EXPECT_EQ(s.GetDestRule(b), "");
    }
    EXPECT_EQ(s.GetDefaultExit(), 1);
    EXPECT_FLOAT_EQ(s.GetColor4Blue(), 0.9f);
    EXPECT_FLOAT_EQ(s.GetColor5Green(), 0.9f);
    // No mode is chosen until the after-create hook.
    EXPECT_EQ(s.GetMode(), nullptr);
    s.AfterCreate();
    ASSERT_NE(s.GetMode(), nullptr);
    EXPECT_EQ(s.GetMode()->GetNumber(), 0);
    // The expected thickness is the default width times a factor: 0.4 * 0.06666667 is about
    // 0.0267. It is checked after the hook has run.
    EXPECT_FLOAT_EQ(s.GetRailThickness(), 0.4f * 0.06666667f);
    EXPECT_FLOAT_EQ(s.GetArrowHeight(), 0.07f);
}

TEST_F(SectionModelTest, WithoutASettingsFileTheSectionIsWrittenWithTheBuiltInDefaults) {
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLSectionConveyer s; }
    const char* kFile = SettingsFile();
    // The fallback "?" matches none of the expected values, so a key that was never written fails
    // its check.
    auto key = [&](const char* name) { return fw::ReadProfileString(kFile, "SectionConveyer", name, "?"); };
    // The file holds the speed per minute while the member holds it per second: 0.8 * 60 = 48.
    EXPECT_EQ(key("Speed"), "48.000000");
    EXPECT_EQ(key("Length"), "1.000000");
    EXPECT_EQ(key("Color_1_Red"), "204");
    EXPECT_EQ(key("Color_1_Green"), "153");
    EXPECT_EQ(key("Color_1_Blue"), "76");
    // Colours are stored on a scale of 0 to 255 with the fraction dropped: the default 0.9 gives
    // 229.5, written as 229. In the other direction, the 255 stored below reads back as 1.0.
    EXPECT_EQ(key("Color_4_Blue"), "229");
    // The file counts modes from 1: the built-in mode 0 is written as 1.
    for (const char* form : {"Form_1", "Form_2", "Form_3"}) EXPECT_EQ(key(form), "1") << form;
    EXPECT_EQ(key("Legs"), "TRUE");
    EXPECT_EQ(key("Arrow"), "TRUE");
    EXPECT_EQ(key("BranchRotation"), "FALSE");

    // The next section reads them: a mode stored there comes with it, chosen by the hook.
    fw::WriteProfileString(kFile, "SectionConveyer", "Form_1", "6");
    fw::WriteProfileString(kFile, "SectionConveyer", "Color_5_Red", "255");
    CGLSectionConveyer s;
    EXPECT_EQ(s.GetForm(), CGLSectionConveyer::kTripleMerge);
    EXPECT_FLOAT_EQ(s.GetColor5Red(), 1.0f);
    EXPECT_EQ(s.GetMode(), nullptr);
    s.AfterCreate();
    EXPECT_EQ(s.GetMode()->GetNumber(), CGLSectionConveyer::kTripleMerge);
}

TEST_F(SectionModelTest, ModesGiveTheirEntryInformationAndAFormOutsideTheModesKeepsTheLastOne) {
    // The row index is the mode number, and each row holds the two values GetEntryInfo must
    // deliver through its pointers. Mode 5, for example, must give 2 and 0.
    const int pairs[9][2] = {{1, 1}, {1, 1}, {1, 0}, {1, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 1}, {0, 1}};
    CGLSectionConveyer* s = AddSection();
    for (int mode = 0; mode < 9; ++mode) {
        s->SetForm(mode);
        s->ApplyMode();
        // No row contains -1, so a call that left either value untouched would be noticed.
        int a = -1, b = -1;
        EXPECT_TRUE(s->GetEntryInfo(&a, &b));
        EXPECT_EQ(a, pairs[mode][0]) << mode;
        EXPECT_EQ(b, pairs[mode][1]) << mode;
        EXPECT_EQ(s->GetMode()->GetNumber(), mode);
    }
    s->SetForm(2);
    s->ApplyMode();
    // A form code 9 from a file selects nothing new.
    s->SetForm(9);
    // Reading a record also chooses the mode from the form already set, which is how the fresh
    // section in RecordsOfEveryVersion gets one. Code 9 lies beyond modes 0 to 8, so mode 2 with
    // its pair 1, 0 must survive the reading.
    CArchive in(SectionRecord(5));
    s->SerializeRecord(in);
    EXPECT_EQ(s->GetMode()->GetNumber(), 2);
    int a = -1, b = -1;
    s->GetEntryInfo(&a, &b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(SectionModelTest, RecordsOfEveryVersion) {
    // Version 5: every field read, and written back byte for byte.
    {
        CGLSectionConveyer s;
        // The position is set before reading because old records move the section along z. Version
        // 5 must leave the 2.0 alone.
        s.SetPosition(1.0f, 0.0f, 2.0f);
        const std::vector<uint8_t> bytes = SectionRecord(5);
        CArchive in(bytes);
        s.SerializeRecord(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(s.GetDrawStyle(), 1);
        EXPECT_EQ(s.GetBeltType(), 2);
        EXPECT_EQ(s.GetDelay(), 1);
        EXPECT_FLOAT_EQ(s.GetGap(), 0.05f);
        EXPECT_EQ(s.GetBranchRotation(), 1);
        EXPECT_EQ(s.GetMergePriority(), 2);
        EXPECT_EQ(s.GetAvoidWait(), 3);
        EXPECT_EQ(s.GetEndEvaluation(), 1);
        EXPECT_EQ(s.GetStationIndex(3), 6);
        EXPECT_EQ(s.GetBarcodeRule(3), "C1");
        EXPECT_EQ(s.GetDestRegex(2), 1);
        EXPECT_EQ(s.GetDefaultExit(), 3);
        EXPECT_FLOAT_EQ(s.GetColor5Blue(), 0.6f);
        EXPECT_TRUE(s.GetTimer().m_bHasLimit);
        EXPECT_FLOAT_EQ(s.GetTimer().m_fLimit, 2.0f);
        EXPECT_FLOAT_EQ(s.GetZ(), 2.0f);
        ASSERT_NE(s.GetMode(), nullptr);
        // SerializeRecord works in both directions: an archive built from bytes is read, one built
        // without them is written to.
        CArchive out;
        s.SerializeRecord(out);
        EXPECT_EQ(out.TakeBuffer(), bytes);
    }
    struct Case {
        int version;
        // Versions 1 and 2 are moved by half the width when read: 2.0 + 0.4 / 2 = 2.2. From
        // version 3 on, z is kept.
        float z;            // from 2.0 with width 0.4
        // A version 1 record has no colours, so the constructor's value stays. The later ones
        // bring 0.6, the last of the six.
        float color5Blue;   // 0.4 is the default
    } cases[] = {{1, 2.2f, 0.4f}, {2, 2.2f, 0.6f}, {3, 2.0f, 0.6f}, {4, 2.0f, 0.6f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version);
        CGLSectionConveyer s;
        s.SetPosition(1.0f, 0.0f, 2.0f);
        CArchive in(SectionRecord(k.version));
        s.SerializeRecord(in);
        // Version 3 has no stopwatch: reading one would run past the end.
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_FLOAT_EQ(s.GetZ(), k.z);
        EXPECT_FLOAT_EQ(s.GetColor5Blue(), k.color5Blue);
        EXPECT_EQ(s.GetTimer().m_bHasLimit, k.version >= 4);
        // Written again, it is version 5.
        CArchive out;
        s.SerializeRecord(out);
        // The low byte of the version comes first, so one byte is enough to tell the number.
        EXPECT_EQ(out.TakeBuffer()[0], 5);
    }
}

TEST_F(SectionModelTest, ASavedModelKeepsTheSideFeedersTheLoadAndTheSettings) {
    CGLSectionConveyer* s = AddSection(CGLSectionConveyer::kTripleMerge);
    CGLConveyer* main = AddConveyor("MAIN");
    CGLConveyer* side1 = AddConveyor("SIDE1");
    CGLConveyer* side2 = AddConveyor("SIDE2");
    // The fourth argument selects the entry: 0 is the main one, whose feeder becomes the previous
    // device, while 1 and 2 file the feeder in the first or second side list. The third selects
    // the exit of the feeding device.
    ASSERT_EQ(ConnectElements(main, s, 0, 0, 0), 1);
    ASSERT_EQ(ConnectElements(side1, s, 0, 1, 0), 1);
    ASSERT_EQ(ConnectElements(side2, s, 0, 2, 0), 1);
    s->SetBarcodeRule(2, "X*", 1);
    CGLBox* box = AddBox("BOX");
    ASSERT_TRUE(Offer(s, box, side2));
    // The load is moved by hand to a recognisable place, so the check after loading shows that its
    // own position was saved.
    box->SetX(0.3f);

    CKorvexDoc other;
    // The copy has its own elements, so the feeders are compared by name and not by pointer.
    ASSERT_TRUE(other.LoadFromBytes(m_doc.SaveToBytes()));
    auto* back = static_cast<CGLSectionConveyer*>(other.FindElementByName(s->GetName()));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetMode(), nullptr);
    EXPECT_EQ(back->GetMode()->GetNumber(), CGLSectionConveyer::kTripleMerge);
    ASSERT_EQ(back->GetSideFeeders1().GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(back->GetSideFeeders1().GetHead())->GetName(), "SIDE1");
    ASSERT_EQ(back->GetSideFeeders2().GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(back->GetSideFeeders2().GetHead())->GetName(), "SIDE2");
    EXPECT_EQ(back->GetPreviousDevice()->GetName(), "MAIN");
    EXPECT_EQ(back->GetBarcodeRule(2), "X*");
    ASSERT_NE(back->GetCarriedLoad(), nullptr);
    EXPECT_FLOAT_EQ(back->GetCarriedLoad()->GetX(), 0.3f);
    other.OnCloseDocument();
}

TEST_F(SectionModelTest, ACopyCarriesOnlyTheSideFeedersInsideTheCopiedSet) {
    CGLSectionConveyer* s = AddSection(CGLSectionConveyer::kTripleMerge);
    CGLConveyer* inside = AddConveyor("INSIDE");
    CGLConveyer* outside = AddConveyor("OUTSIDE");
    ConnectElements(inside, s, 0, 1, 0);
    ConnectElements(outside, s, 0, 2, 0);
    CObList set;
    set.AddTail(s);
    set.AddTail(inside);
    // The mask affects writing only: the next record leaves out feeders that are not in the set,
    // here OUTSIDE, while the section's lists keep them.
    s->MaskExternalConnections(&set);
    CArchive copy;
    s->SerializeRecord(copy);
    // The same record as that of a section fed by the inside feeder alone.
    s->SetWriteMask(0);
    s->RemoveSideFeeder(outside);
    CArchive alone;
    s->SerializeRecord(alone);
    EXPECT_EQ(copy.TakeBuffer(), alone.TakeBuffer());
    // The live lists stay as they were.
    EXPECT_EQ(s->GetSideFeeders1().GetCount(), 1);
}

TEST_F(SectionModelTest, RestoringASnapshotTwiceReturnsTheSideListsToTheirFirstState) {
    CGLSectionConveyer* s = AddSection(CGLSectionConveyer::kTripleMerge);
    CGLConveyer* a = AddConveyor("A");
    CGLConveyer* b = AddConveyor("B");
    ConnectElements(a, s, 0, 1, 0);
    std::unique_ptr<CElementSnapshot> snapshot(s->CreateSnapshot());
    s->FillSnapshot(snapshot.get());
    s->RemoveSideFeeder(a);
    ConnectElements(b, s, 0, 2, 0);
    // Restoring swaps: the section takes the stored lists and the snapshot keeps the ones it
    // replaced. The first call therefore brings back A in list 1, and the second brings back B in
    // list 2, as undo and redo need.
    s->RestoreSnapshot(snapshot.get());
    ASSERT_EQ(s->GetSideFeeders1().GetCount(), 1);
    EXPECT_EQ(s->GetSideFeeders1().GetHead(), a);
    EXPECT_TRUE(s->GetSideFeeders2().IsEmpty());
    s->RestoreSnapshot(snapshot.get());
    EXPECT_TRUE(s->GetSideFeeders1().IsEmpty());
    ASSERT_EQ(s->GetSideFeeders2().GetCount(), 1);
    EXPECT_EQ(s->GetSideFeeders2().GetHead(), b);
    // A deleted feeder leaves the snapshot.
    snapshot->RemoveReferencesTo(b);
    s->RestoreSnapshot(snapshot.get());
    EXPECT_TRUE(s->GetSideFeeders2().IsEmpty());
}

TEST_F(SectionModelTest, FeedersOfTheSideEntriesAreRecordedAndForgotten) {
    CGLSectionConveyer* s = AddSection(CGLSectionConveyer::kCross1);
    CGLConveyer* side = AddConveyor("SIDE");
    ASSERT_EQ(ConnectElements(side, s, 0, 1, 0), 1);
    EXPECT_EQ(s->IsFeedingDevice(side), 1);
    EXPECT_EQ(side->GetNextDevice(), s);
    // A side feeder points to the section as its next device, but the section's previous device is
    // reserved for the main entry.
    EXPECT_EQ(s->GetPreviousDevice(), nullptr);
    // The general disconnect routine takes it off the side list and out of the requests.
    CGLBox* box = AddBox("BOX");
    // Asking for space is more than a query: it also files an entry request for the box, which the
    // disconnect below must clear.
    s->GetEntrySpace(side, box);
    ASSERT_EQ(s->GetEntryRequests().GetCount(), 1);
    EXPECT_EQ(DisconnectBothWays(side, s), 1);
    EXPECT_TRUE(s->GetSideFeeders1().IsEmpty());
    EXPECT_TRUE(s->GetEntryRequests().IsEmpty());
    EXPECT_EQ(side->GetNextDevice(), nullptr);
    // A branch section has no side entry.
    CGLSectionConveyer* branch = AddSection(CGLSectionConveyer::kTBranch);
    // The refused connection must leave the feeder free, since the same exit is connected to the
    // main entry right after.
    EXPECT_EQ(ConnectElements(side, branch, 0, 1, 0), 0);
    EXPECT_EQ(ConnectElements(side, branch, 0, 0, 0), 1);
    EXPECT_EQ(branch->GetPreviousDevice(), side);
    // Deleting a side feeder leaves nothing behind on the section.
    ConnectElements(side, s, 0, 1, 0);
    m_doc.RemoveElement(side, TRUE);
    EXPECT_TRUE(s->GetSideFeeders1().IsEmpty());
}

TEST_F(SectionModelTest, TheAddDeviceCommandPlacesASectionInItsMode) {
    RecordingHost host;
    m_doc.SetHost(&host);
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    EXPECT_TRUE(commands.Update(33634).m_bEnabled);
    const int before = m_doc.GetModelList().GetCount();
    commands.Execute(33634);
    m_doc.OnPlacementClick();
    ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1);
    auto* s = DynamicDownCast<CGLSectionConveyer>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetName().Left(17), "SECTION_CONVEYER_");
    ASSERT_NE(s->GetMode(), nullptr);
    EXPECT_EQ(s->GetMode()->GetNumber(), 0);
    // The host is a local object and the document outlives it, so it has to be detached before the
    // test returns.
    m_doc.SetHost(nullptr);
}

TEST_F(SectionModelTest, ADeletedSectionCutsItsSideFeedersAndTakesItsLoadAlong) {
    S* s = AddSection(S::kTripleMerge);
    CGLConveyer* side1 = AddConveyor("SIDE1");
    CGLConveyer* side2 = AddConveyor("SIDE2");
    ConnectElements(side1, s, 0, 1, 0);
    // Exit 1 stores the link in the feeder's branch next device, so deleting the section has to
    // clear a different member here than for SIDE1.
    ConnectElements(side2, s, 1, 2, 0);  // through its branch exit
    ASSERT_EQ(side2->GetBranchNextDevice(), s);
    CGLBox* box = AddBox("BOX");
    ASSERT_TRUE(Offer(s, box, side1));
    const int before = m_doc.GetModelList().GetCount();
    // The fixture's list holds a plain pointer to the section, so it is taken out before the
    // section is deleted.
    std::erase(m_steppers, s);
    m_doc.RemoveElement(s, TRUE);
    // Two elements go, the section and the box it carries. Both side conveyors stay in the
    // document with their links cleared.
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before - 2);
    EXPECT_EQ(side1->GetNextDevice(), nullptr);
    EXPECT_EQ(side2->GetBranchNextDevice(), nullptr);
    EXPECT_EQ(m_doc.FindElementByName("BOX"), nullptr);
}
