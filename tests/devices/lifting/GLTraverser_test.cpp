// The traverser: carrying loads to the sections along its rail in single and double mode, jobs
// that send the empty carriage, its record (current, older versions and the legacy layout), the
// motion profile's repairs, its sheet, pop-up and commands, reset, references and deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/AccelMotion.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/lifting/GLTraverser.h"
#include "devices/lifting/TraverserTestSupport.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/StringTable.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// One plain traverser in the test document. Output places its sections, and Arrived and Position
// report on the carriage.
class GLTraverserTest : public TraverserTest {
protected:
    void SetUp() override {
        TraverserTest::SetUp();
        traverser = Add(new CGLTraverser, "TRAVERSER_00001");
    }
    // An output section of the traverser at x along the rail.
    CGLOutputSection* Output(const char* name, float x, float length = 1.5f) {
        // The traverser is passed as the parent at construction, yet the section still has to be
        // added to the document and to the traverser's list.
        auto* section = new CGLOutputSection(x, 0.0f, 0.0f, name, 1, &doc, traverser);
        doc.AddElement(section, TRUE);
        section->SetLength(length);
        traverser->AddOutputSection(section);
        section->SetX(x);  // the traverser placed it beside the rail
        return section;
    }
    bool Arrived() { return traverser->IsStopped() != 0; }
    float Position() { return traverser->GetCarriagePosition(); }

    CGLTraverser* traverser = nullptr;
};

// Writes one element into a fresh archive. With header false the legacy layout without version
// numbers is written, and a reader must have its own flag set the same way.
std::vector<uint8_t> RecordOf(CGLElement& element, bool header = true) {
    CArchive out;
    out.m_bVersionHeader = header;
    element.Serialize(out);
    return out.TakeBuffer();
}

}  // namespace

// The load travels at once, waits aboard while the section is too short, and changes over in the
// first step after there is room.
TEST_F(GLTraverserTest, SingleModeCarriesTheLoadToItsSectionAndHandsItOverOnceThereIsRoom) {
    // No room at first: the section is shorter than the load.
    CGLOutputSection* out = Output("OUT_1", 5.0f, 0.5f);
    EXPECT_EQ(traverser->AddOutputSection(out), 0) << "already there";
    ASSERT_EQ(traverser->GetChildList2()->GetCount(), 1);
    EXPECT_EQ(out->GetParent(), traverser);
    CGLBox* a = Box("BOX_1", "OUT_1");
    CGLBox* b = Box("BOX_2", "OUT_1");
    ASSERT_TRUE(traverser->AcceptLoad(a));
    // The single place is taken; the second box is accepted at the end, when the carriage is idle
    // again.
    EXPECT_FALSE(traverser->AcceptLoad(b)) << "a second load while one is aboard";
    EXPECT_EQ(traverser->GetLoad2(), a);
    EXPECT_EQ(a->GetParent(), traverser);
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::Carrying);
    EXPECT_EQ(traverser->GetDestination(), "OUT_1");
    EXPECT_TRUE(traverser->IsMovingForward());
    ASSERT_GT(StepUntil(traverser, [&] { return Arrived(); }), 0);
    EXPECT_NEAR(Position(), 5.0f, 1e-4);
    // A further second at the section changes nothing: the carriage keeps the load and its
    // Carrying state while it waits for room.
    Step(traverser, 1.0f);
    EXPECT_EQ(traverser->GetLoad2(), a) << "the section has no room for it";
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::Carrying);
    // Lengthening the section from 0.5 to 1.5 is what makes room for the load.
    out->SetLength(1.5f);
    traverser->UpdateStep(0.05f, FALSE, nullptr);
    EXPECT_EQ(a->GetParent(), out);
    EXPECT_EQ(traverser->GetLoad2(), nullptr);
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::Idle);
    EXPECT_TRUE(traverser->AcceptLoad(b));
}

// A load with an unknown destination is accepted all the same. It then blocks the carriage in
// state 3 until something makes the traverser forget it.
TEST_F(GLTraverserTest, ALoadForNoSectionOfTheTraverserStaysAboardInState3) {
    Output("OUT_1", 5.0f);
    CGLBox* a = Box("BOX_1", "ELSEWHERE");
    ASSERT_TRUE(traverser->AcceptLoad(a));
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::NoSection);
    // The message bar says why the carriage does not travel.
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find("Destination ELSEWHERE of BOX_1 is no section of this traverser"),
              std::string::npos)
        << host.messages.back();
    Step(traverser, 5.0f);
    EXPECT_EQ(traverser->GetLoad2(), a);
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::NoSection);
    // Forgetting the load frees the carriage.
    traverser->RemoveReference(a);
    EXPECT_EQ(traverser->GetLoad2(), nullptr);
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::Idle);
}

TEST_F(GLTraverserTest, AJobSendsTheEmptyCarriageAndALoadTakenThereGoesOnToItsSection) {
    CGLOutputSection* out = Output("OUT_1", 5.0f);
    auto job = std::make_unique<CMessage>();
    // The carriage goes by this coordinate. The name S1 belongs to no section here and merely
    // becomes the destination that is reported.
    job->SetFloat("m_fXDestination", 3.0f);
    job->SetString("m_strDestinationElementName", "S1");
    traverser->AddJob(std::move(job));
    traverser->UpdateStep(0.05f, FALSE, nullptr);
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::MovedByJob);
    EXPECT_EQ(traverser->GetDestination(), "S1");
    // The job leaves the queue when the journey begins, not when it ends.
    EXPECT_TRUE(traverser->GetJobList().IsEmpty());
    ASSERT_GT(StepUntil(traverser, [&] { return Arrived(); }), 0);
    EXPECT_NEAR(Position(), 3.0f, 1e-4);
    // After arriving, the carriage stays reserved for the load it was sent for and does not go
    // back to idle.
    Step(traverser, 2.0f);
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::MovedByJob) << "waiting for a load";
    EXPECT_NEAR(Position(), 3.0f, 1e-4);
    CGLBox* a = Box("BOX_1", "OUT_1");
    // A load is accepted in this waiting state too, and its own destination replaces the job's.
    ASSERT_TRUE(traverser->AcceptLoad(a));
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::Carrying);
    ASSERT_GT(StepUntil(traverser, [&] { return a->GetParent() == out; }), 0);
    EXPECT_NEAR(Position(), 5.0f, 1e-4);
}

// The first load alone does not start the carriage. The second does, and the first load's
// destination decides where both are handed over.
TEST_F(GLTraverserTest, DoubleModeLeavesWithTheSecondLoadAndDeliversBothAtTheFirstLoadsSection) {
    CGLOutputSection* near = Output("OUT_A", 2.0f);
    CGLOutputSection* far = Output("OUT_B", 4.0f);
    // This is the switch to double mode, which IsDoubleMode reports.
    traverser->SetTrackMember(1);
    CGLBox* first = Box("BOX_1", "OUT_B");
    CGLBox* second = Box("BOX_2", "OUT_A");
    ASSERT_TRUE(traverser->AcceptLoad(first));
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::Idle);
    Step(traverser, 2.0f);
    // 0.55 is the home position, half of the default body length 1.1.
    EXPECT_NEAR(Position(), 0.55f, 1e-4) << "the carriage waits for a second load";
    ASSERT_TRUE(traverser->AcceptLoad(second));
    // The places are filled from GetLoad2 to GetLoad: the first load sits in the second place and
    // the later one in the first.
    EXPECT_EQ(traverser->GetLoad(), second);
    EXPECT_EQ(traverser->GetLoad2(), first);
    EXPECT_EQ(traverser->GetDestination(), "OUT_B");
    EXPECT_FALSE(traverser->AcceptLoad(Box("BOX_3", "OUT_A")));
    ASSERT_GT(StepUntil(traverser, [&] { return traverser->GetTraverserState() == CGLTraverser::Idle; }), 0);
    EXPECT_NEAR(Position(), 4.0f, 1e-4) << "both handed over at the first load's section";
    EXPECT_EQ(first->GetParent(), far);
    // The second load reaches OUT_A at 2.0 although the carriage stands at 4.0: the hand-over does
    // not need the carriage to be beside that section.
    EXPECT_EQ(second->GetParent(), near);
}

TEST_F(GLTraverserTest, ResetReturnsTheCarriageAndDropsTheJobs) {
    // Moves the home position to 2.0 / 2 = 1.0, away from the default 0.55, so the check at the
    // end tells the two apart.
    traverser->SetBodyLength(2.0f);
    auto job = std::make_unique<CMessage>();
    job->SetFloat("m_fXDestination", 6.0f);
    traverser->AddJob(std::move(job));
    Step(traverser, 1.0f);
    // Queued while the first job is being carried out, so there is still something in the list for
    // the reset to drop.
    traverser->AddJob(std::make_unique<CMessage>());
    ASSERT_TRUE(traverser->Reset());
    EXPECT_TRUE(traverser->GetJobList().IsEmpty());
    EXPECT_EQ(traverser->GetTraverserState(), CGLTraverser::Idle);
    EXPECT_EQ(traverser->GetDestination(), "");
    // The reset leaves the carriage not yet stopped; it settles at its home in the steps that
    // follow.
    EXPECT_FALSE(Arrived());
    Step(traverser, 2.0f);
    EXPECT_NEAR(Position(), 1.0f, 1e-5) << "half the body length, and it stays there";
}

// The setters take the values as they are and ApplyProperties replaces them. Speed and both
// accelerations must be above zero. The creep before a stop falls back to 1.0 and 0.05, the creep
// at the start to 0, which means none.
TEST_F(GLTraverserTest, TheMotionProfileRepairsValuesOutOfRange) {
    traverser->SetTraverserSpeed(0.0f);
    traverser->SetHAcceleration(-1.0f);
    traverser->SetStartAcceleration(0.0f);
    traverser->SetHSlowTime(-2.0f);
    traverser->SetHSlowLength(-2.0f);
    traverser->SetStartSlowTime(-1.0f);
    traverser->SetStartSlowLength(-1.0f);
    ASSERT_EQ(traverser->ApplyProperties(), 1);
    EXPECT_FLOAT_EQ(traverser->GetTraverserSpeed(), 0.7f);
    EXPECT_FLOAT_EQ(traverser->GetHAcceleration(), 0.4f);
    EXPECT_FLOAT_EQ(traverser->GetStartAcceleration(), 0.4f);
    EXPECT_FLOAT_EQ(traverser->GetHSlowTime(), 1.0f);
    EXPECT_FLOAT_EQ(traverser->GetHSlowLength(), 0.05f);
    EXPECT_FLOAT_EQ(traverser->GetStartSlowTime(), 0.0f);
    EXPECT_FLOAT_EQ(traverser->GetStartSlowLength(), 0.0f);
}

// ---- Records --------------------------------------------------------------------------------------

namespace {

// The traverser part of an older record: version, direction, the nine floats (rail width, body
// height, body length, base height, base length, base width, carriage, speed, body width), state.
void WriteOldTraverserPart(CArchive& ar, int version, float bodyHeight, float baseHeight) {
    // The direction is 1 and the state written last is 2, neither of them zero, so a reader that
    // slips by a field is noticed.
    ar << int32_t(version) << int32_t(1);
    // The order is part of the format. Body height and base height are parameters because the
    // conversion of older records changes them.
    for (float f : {0.1f, bodyHeight, 1.1f, baseHeight, 10.0f, 0.9f, 2.5f, 0.8f, 1.2f}) ar << f;
    ar << int32_t(2);
}

}  // namespace

TEST(GLTraverserRecord, AVersion1RecordGetsTheNewGeometryAndColour3) {
    CGLTraverser source;
    // Black is stored on purpose: the expected 0.6, 0.6, 0.2 can then come from the conversion and
    // not from the record.
    source.SetColor3(0.0f, 0.0f, 0.0f);
    CArchive ar;
    source.CGLElement::Serialize(ar);
    WriteOldTraverserPart(ar, 1, 0.3f, 0.1f);
    // An empty job list ends the record.
    ar.WriteCount(0);
    CArchive in(ar.TakeBuffer());
    CGLTraverser read;
    read.Serialize(in);
    EXPECT_FLOAT_EQ(read.GetBodyHeight(), 0.4f);
    // Compared bit for bit, since the base height is this very product: a third of the new body
    // height 0.4, in place of the stored 0.1.
    EXPECT_EQ(read.GetBaseHeight(), 0.4f * 0.33333334f);
    EXPECT_FLOAT_EQ(read.GetBaseHeight(), 0.13333334f);
    EXPECT_FLOAT_EQ(read.GetColor3Red(), 0.6f);
    EXPECT_FLOAT_EQ(read.GetColor3Green(), 0.6f);
    EXPECT_FLOAT_EQ(read.GetColor3Blue(), 0.2f);
    EXPECT_FLOAT_EQ(read.GetTraverserSpeed(), 0.8f);
    EXPECT_FLOAT_EQ(read.GetBodyWidth(), 1.2f);
    EXPECT_EQ(read.GetTraverserState(), 2);
    // Version 1 stores no motion, so it has to be set up from the carriage position 2.5 in the
    // record.
    EXPECT_NEAR(read.GetCarriagePosition(), 2.5f, 1e-6) << "the motion stands where the carriage was";
}

TEST(GLTraverserRecord, AVersion3RecordStartsAsItStops) {
    CGLTraverser source;
    CArchive ar;
    source.CGLElement::Serialize(ar);
    WriteOldTraverserPart(ar, 3, 0.3f, 0.1f);
    // This version knows stopping values alone. The same three numbers go into the motion profile
    // below, so that the two parts of the record agree.
    for (float f : {0.25f, 0.07f, 1.5f}) ar << f;  // deceleration, stop creep distance and time
    CAccelMotion motion;
    motion.SetProfile(0.8, 0.25, 0.07, 1.5);
    motion.m_dPosition = 2.5;
    motion.Serialize(ar);
    ar.WriteCount(0);
    CArchive in(ar.TakeBuffer());
    CGLTraverser read;
    // Set to something other than zero beforehand, so that the zeros expected after reading must
    // have been written by the reader.
    read.SetStartSlowTime(3.0f);
    read.SetStartSlowLength(3.0f);
    read.Serialize(in);
    EXPECT_FLOAT_EQ(read.GetHAcceleration(), 0.25f);
    // There is no starting acceleration in the record, so the deceleration 0.25 is used for both
    // ends of the journey.
    EXPECT_FLOAT_EQ(read.GetStartAcceleration(), 0.25f);
    EXPECT_FLOAT_EQ(read.GetStartSlowTime(), 0.0f);
    EXPECT_FLOAT_EQ(read.GetStartSlowLength(), 0.0f);
    EXPECT_FLOAT_EQ(read.GetBodyHeight(), 0.3f) << "only versions 1 and 2 are converted";
}

TEST(GLTraverserRecord, TheCurrentRecordKeepsEveryGroupAndItsJobs) {
    CGLTraverser a;
    a.SetDeviceNameEx("TRAVERSER_00003", FALSE);
    a.SetTrackMember(1);
    a.SetBaseLength(12.0f);
    a.SetStartAcceleration(0.3f);
    a.SetStartSlowLength(0.2f);
    a.SetHSlowTime(2.0f);
    auto job = std::make_unique<CMessage>();
    job->SetFloat("m_fXDestination", 7.0f);
    a.AddJob(std::move(job));
    const std::vector<uint8_t> first = RecordOf(a);
    // The element record is written alone to learn its length, which is where the traverser's
    // version begins.
    CArchive base;
    a.CGLElement::Serialize(base);
    const size_t at = base.TakeBuffer().size();
    // Room for the four bytes of the version, so the index below is valid.
    ASSERT_GT(first.size(), at + 4);
    EXPECT_EQ(first[at], 4) << "the version after the element record";
    CArchive in(first);
    CGLTraverser b;
    b.Serialize(in);
    EXPECT_EQ(b.IsDoubleMode(), 1);
    EXPECT_FLOAT_EQ(b.GetBaseLength(), 12.0f);
    EXPECT_FLOAT_EQ(b.GetStartAcceleration(), 0.3f);
    EXPECT_FLOAT_EQ(b.GetStartSlowLength(), 0.2f);
    EXPECT_FLOAT_EQ(b.GetHSlowTime(), 2.0f);
    ASSERT_EQ(b.GetJobList().GetCount(), 1);
    EXPECT_FLOAT_EQ(float(static_cast<CMessage*>(b.GetJobList().GetHead())->GetFloat("m_fXDestination")), 7.0f);
    // Equal bytes on writing again show that nothing was lost, including values not compared one
    // by one.
    EXPECT_EQ(RecordOf(b), first);
}

// The expected bytes are put together by hand and not by the code under test, so a changed field
// order cannot go unnoticed.
TEST(GLTraverserRecord, TheLegacyLayoutPutsTheTraverserFieldsBeforeTheElementRecord) {
    CGLTraverser a;
    a.SetDeviceNameEx("TRAVERSER_00004", FALSE);
    a.SetBodyHeight(0.6f);
    a.SetTraverserSpeed(0.9f);
    a.SetCarriagePosition(3.0f);
    // Assembled from the layout: direction, the nine floats, state, element record, jobs.
    CArchive expected;
    expected.m_bVersionHeader = false;
    expected << int32_t(0);
    for (float f : {0.1f, 0.6f, 1.1f, 0.1f, 10.0f, 0.9f, 3.0f, 0.9f, 1.1f}) expected << f;
    expected << int32_t(0);
    a.CGLElement::Serialize(expected);
    expected.WriteCount(0);
    const std::vector<uint8_t> legacy = RecordOf(a, false);
    EXPECT_EQ(legacy, expected.TakeBuffer());
    CArchive in(legacy);
    // Without a version number the data cannot tell which layout it has, so the reader must be
    // told.
    in.m_bVersionHeader = false;
    CGLTraverser b;
    b.Serialize(in);
    EXPECT_EQ(b.GetName(), "TRAVERSER_00004");
    EXPECT_FLOAT_EQ(b.GetBodyHeight(), 0.6f);
    EXPECT_FLOAT_EQ(b.GetTraverserSpeed(), 0.9f);
    EXPECT_NEAR(b.GetCarriagePosition(), 3.0f, 1e-6);
}

// ---- Parameters, sheet, pop-up and commands -------------------------------------------------------

TEST_F(GLTraverserTest, ParameterListDropsColour3AndAddsTheTraverserEntries) {
    CPtrList list;
    traverser->BuildParameterList(&list);
    std::vector<CString> names;
    // The list holds untyped pointers that the caller has to free; the names are copied out first
    // because the entries are gone after DeleteParameterList.
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
    DeleteParameterList(&list);
    for (const char* gone : {"Color3R", "Color3G", "Color3B"})
        EXPECT_EQ(std::find(names.begin(), names.end(), CString(gone)), names.end()) << gone;
    // The order counts as well as the names, as the whole tail is compared at once.
    const std::vector<CString> tail = {"DoubleMode",
                                       "Speed",
                                       "TraverserPlatformHeight",
                                       "TraverserPlatformLength",
                                       "TraverserPlatformWidth",
                                       "TraverserHeight",
                                       "TraverserLength",
                                       "TraverserWidth",
                                       "TraverserBarDiameter",
                                       "HAcceleration",
                                       "HSlowTime",
                                       "HSlowLength"};
    // Checked first, because counting back from the end of a shorter vector would be undefined.
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<CString>(names.end() - long(tail.size()), names.end()), tail);
}

TEST_F(GLTraverserTest, TheSheetEditsTheRowsAndTheAccelerationPage) {
    ASSERT_EQ(traverser->EditProperties(), 1);
    CGeneralDialog* sheet = traverser->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Traverser");
    CAccelMotionDialog* page = FindAccelMotionPage(sheet);
    ASSERT_NE(page, nullptr);
    // The six labels come from consecutive strings, 544 to 549, in the order of the fields.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(page->GetField(i).m_strLabel, LoadUiString(UINT(544 + i))) << i;
    page->GetField(2).m_fValue = 0.9f;  // acceleration
    // Field 3 ends up in HAcceleration. Zero is out of range, so applying puts 0.4 there, while
    // the 0.9 of field 2 is kept.
    page->GetField(3).m_fValue = 0.0f;  // deceleration: repaired
    EXPECT_EQ(traverser->GetSheetBuilder()->Apply(1), 1);
    EXPECT_FLOAT_EQ(traverser->GetStartAcceleration(), 0.9f);
    EXPECT_FLOAT_EQ(traverser->GetHAcceleration(), 0.4f);
    traverser->DestroyProperties();
    EXPECT_EQ(traverser->GetPropertySheet(), nullptr);
}

TEST_F(GLTraverserTest, ThePopupAndTheSectionCommandsOfTheTraverser) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    traverser->GetContextMenu(nullptr, 0, 0);
    // The previous host is restored ahead of the assertions, so a failure cannot leave a pointer
    // to the local one behind.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].title, "Traverser(12)");
    EXPECT_EQ(menus.PopupMenus()[0].ids,
              (std::vector<UINT>{32841, 32842, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));

    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    for (UINT id : {32841u, 32842u}) {
        doc.ClearSelection();
        doc.SelectElement(traverser);
        ASSERT_TRUE(commands.Execute(id)) << id;
    }
    // Inputs and outputs are kept in separate lists, the first and the second child list.
    ASSERT_EQ(traverser->GetChildList()->GetCount(), 1);
    ASSERT_EQ(traverser->GetChildList2()->GetCount(), 1);
    EXPECT_TRUE(static_cast<CGLElement*>(traverser->GetChildList()->GetHead())->IsKindOf(RUNTIME_CLASS(CGLInputSection)));
    auto* output = static_cast<CGLElement*>(traverser->GetChildList2()->GetHead());
    EXPECT_TRUE(output->IsKindOf(RUNTIME_CLASS(CGLOutputSection)));
    EXPECT_EQ(output->GetParent(), traverser);
}

// Two inputs and two outputs are added by command and must not overlap one another or the
// carriage.
TEST_F(GLTraverserTest, AddedSectionsStandApartBesideTheRailClearOfTheCarriage) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    for (UINT id : {32841u, 32841u, 32842u, 32842u}) {
        doc.ClearSelection();
        doc.SelectElement(traverser);
        ASSERT_TRUE(commands.Execute(id)) << id;
    }
    // The newest section is the head of its list.
    auto section = [&](CObList* list, int i) { return static_cast<CGLElement*>(list->GetAt(list->FindIndex(i))); };
    // Index 1 is the older of the two, since new sections go in at the head.
    CGLElement* in1 = section(traverser->GetChildList(), 1);
    CGLElement* in2 = section(traverser->GetChildList(), 0);
    CGLElement* out1 = section(traverser->GetChildList2(), 1);
    CGLElement* out2 = section(traverser->GetChildList2(), 0);
    // Inputs from the start of the rail on (the carriage's home), outputs from its end back; the
    // next section of a side one pitch (its width and 0.2) further along.
    EXPECT_FLOAT_EQ(in1->GetX(), 0.55f);
    // The pitch is 1.2 + 0.2 = 1.4, so the second input stands at 1.95. The outputs count back
    // from the rail's end: 9.45, then 8.05.
    EXPECT_FLOAT_EQ(in2->GetX(), 0.55f + 1.4f);
    EXPECT_FLOAT_EQ(out1->GetX(), 10.0f - 0.55f);
    EXPECT_FLOAT_EQ(out2->GetX(), 10.0f - 0.55f - 1.4f);
    // Across the rail (centre 0.5) beyond the carriage's half width 0.55 by half the section's length.
    for (CGLElement* in : {in1, in2}) EXPECT_FLOAT_EQ(in->GetZ(), 0.5f - 0.55f - 0.65f);
    // With the numbers put in, outputs stand at 1.7 and inputs at -0.7, on either side of the
    // rail's centre 0.5.
    for (CGLElement* out : {out1, out2}) EXPECT_FLOAT_EQ(out->GetZ(), 0.5f + 0.55f + 0.65f);
    // Where the carriage stops for each.
    EXPECT_FLOAT_EQ(traverser->GetSectionPosition(out2->GetName()), out2->GetX());
    // A section added again stays where it stands.
    in1->SetX(3.0f);
    // The 0 marks a duplicate, and placing must be skipped for it, or a section moved by hand
    // would jump back.
    EXPECT_EQ(traverser->AddInputSection(in1), 0);
    EXPECT_FLOAT_EQ(in1->GetX(), 3.0f);
}

TEST_F(GLTraverserTest, DeletingTheTraverserTakesItsSectionsAndLoadsAlong) {
    CGLOutputSection* out = Output("OUT_1", 5.0f);
    CGLBox* a = Box("BOX_1", "NOWHERE");
    ASSERT_TRUE(traverser->AcceptLoad(a));
    const int before = doc.GetModelList().GetCount();
    doc.RemoveElement(traverser, 0);
    // Three elements go: the traverser, its section and the load aboard, although that load's
    // destination was unknown.
    EXPECT_EQ(doc.GetModelList().GetCount(), before - 3);
    EXPECT_EQ(doc.FindElementByName("OUT_1"), nullptr);
    EXPECT_EQ(doc.FindElementByName("BOX_1"), nullptr);
    (void)out;
}

// ---- In/out sections 2 along a plain traverser ------------------------------------------------------

TEST_F(GLTraverserTest, InOutSectionsTurnTheLoadsTheyHandToAndFromTheTraverser) {
    auto* in = new CGLIOSection2(0.0f, 0.0f, 0.0f, "IN_1", 1, &doc);
    doc.AddElement(in, TRUE);
    in->SetMode(0);
    traverser->AddInputSection(in);
    in->SetX(2.0f);
    auto* out = new CGLIOSection2(0.0f, 0.0f, 0.0f, "OUT_1", 2, &doc);
    doc.AddElement(out, TRUE);
    out->SetMode(1);
    traverser->AddOutputSection(out);
    out->SetX(4.0f);
    auto* next = new CGLConveyer(0.0f, 0.0f, 0.0f, "STRAIGHT_CONVEYER_00001", 1, &doc);
    doc.AddElement(next, TRUE);
    next->SetLength(3.0f);
    out->SetNextDevice(next);
    // Read after the section has been added and placed, so it is the turn that the load should
    // take over.
    const float sectionTurn = in->GetYRotation();

    CGLBox* load = Box("BOX_1", "OUT_1");
    ASSERT_TRUE(in->AcceptLoad(load));
    EXPECT_TRUE(traverser->GetJobList().IsEmpty()) << "a plain traverser gets no work messages";
    // Because the section sends no work message to a plain traverser, the test has to send the
    // carriage itself.
    auto job = std::make_unique<CMessage>();
    job->SetFloat("m_fXDestination", 2.0f);
    job->SetString("m_strDestinationElementName", "IN_1");
    traverser->AddJob(std::move(job));
    auto stepAll = [&] {
        // All three are stepped at the same rate; the conveyor after them is not, as it merely has
        // to receive the load.
        traverser->UpdateStep(0.25f, FALSE, nullptr);
        in->UpdateStep(0.25f, FALSE, nullptr);
        out->UpdateStep(0.25f, FALSE, nullptr);
    };
    // Brings angles from -720 upwards into 0 to 360, so that -90 and 270 compare as equal.
    auto turned = [](float angle) { return std::fmod(angle + 720.0f, 360.0f); };
    int steps = 0;
    while (load->GetParent() != traverser && ++steps < 400) stepAll();
    // The loop also ends when its limit of 400 steps is reached, so the change of parent has to be
    // confirmed.
    ASSERT_EQ(load->GetParent(), traverser);
    EXPECT_FLOAT_EQ(turned(load->GetYRotation()), turned(sectionTurn)) << "by the section's turn";
    // Handed on from the output section: half a turn more.
    while (load->GetParent() != next && ++steps < 800) stepAll();
    // The step count runs on from the first loop, so 800 is the limit for both stages together.
    ASSERT_EQ(load->GetParent(), next);
    EXPECT_FLOAT_EQ(turned(load->GetYRotation()), turned(sectionTurn + 180.0f));
}

// A section is dragged by the world displacement under the cursor: under a turned traverser it
// moves in the traverser's frame so that in the world it follows the cursor.
TEST_F(GLTraverserTest, ASectionDraggedUnderATurnedTraverserFollowsTheCursor) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    doc.SelectElement(traverser);
    ASSERT_TRUE(commands.Execute(32841u));
    auto* section = static_cast<CGLElement*>(traverser->GetChildList()->GetHead());
    for (const float turn : {0.0f, 90.0f, 180.0f, -90.0f, 30.0f}) {
        traverser->SetYRotation(turn);
        float before[3], after[3];
        // Measured anew for each turn, since the moves of earlier rounds are not taken back.
        section->GetWorldPosition(&before[0], &before[1], &before[2]);
        section->MoveBy(1.0f, 0.0f, -0.5f);
        section->GetWorldPosition(&after[0], &after[1], &after[2]);
        EXPECT_NEAR(after[0] - before[0], 1.0f, 1e-4) << turn;
        EXPECT_NEAR(after[1] - before[1], 0.0f, 1e-4) << turn;
        EXPECT_NEAR(after[2] - before[2], -0.5f, 1e-4) << turn;
    }
}
