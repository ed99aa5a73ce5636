// The cross conveyors' model: construction and settings-file defaults, lanes and thresholds, the
// class records of both classes and a saved model read back.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CrossTestSupport.h"
#include "common/SettingsFile.h"
#include "core/ElementLoadTracker.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"

namespace {

// Binary mode keeps the file's line ends as they are, so carriage returns reach the caller. A file
// that can't be opened gives an empty string, which the searches for section headers then report
// as not found.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A class record of version v with distinct values; fields later versions added are left out as
// the crossing's record gates them. headOn: the head-on crossing's layout.
std::vector<uint8_t> CrossRecord(int v, bool headOn, float rotationAngle = 45.0f) {
    // The write order is the layout itself: the record has no field names, so a value moved or
    // left out here shifts everything read after it. The values mostly differ from one another so
    // that a shifted read shows up in the getters.
    CArchive ar;
    ar << int32_t(v);
    ar << int32_t(0) << int32_t(0);                                   // no messages
    ar << int32_t(0) << 2.4f << int32_t(2) << int32_t(0);              // legs, branch length, forms
    ar << int32_t(1) << 0.25f << int32_t(1) << int32_t(2) << 0.05f;    // turn delay .. gap
    ar << int32_t(1) << 90.0f << int32_t(1) << -90.0f << int32_t(1) << rotationAngle << int32_t(2);
    ar.WriteCount(0);                                                  // merge queue
    ar << int32_t(1) << int32_t(2) << int32_t(4);                      // avoid wait, end check, station 1
    ar << CString("B2") << int32_t(1) << CString("DEST") << int32_t(1);
    ar.WriteCount(0);                                                  // merge-2 feeders
    // The head-on layout has these fields from version 1 on, the crossing's only from version 2.
    // The first number is station 2; the six floats are the red, green and blue parts of colours 4
    // and 5, so colour 5's blue is 0.6.
    if (headOn || v >= 2) {
        ar << int32_t(6) << int32_t(7);
        for (float c : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}) ar << c;
    }
    // Versions 3 and 4 of the crossing come out alike apart from the version number, so a
    // difference after reading them comes from how the reader treats the version.
    if (!headOn && v >= 3) ar.WriteCount(0);                           // lane 3
    return ar.TakeBuffer();
}

} // namespace

using CrossModelTest = CrossTest;

TEST_F(CrossModelTest, HeadOnCrossingWritesBothSectionsWhenTheSettingsFileIsMissing) {
    // The constructor consults the settings file only while Ctrl is up, so the key has to be
    // released before the object is made. CtrlHeldSkipsTheSettingsFile leaves this call out and
    // expects no file.
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLCrossConveyer2 c; }
    const std::string text = ReadText(SettingsFile());
    // The closing bracket belongs to the search text: without it the first search would also match
    // the head-on section's header.
    const size_t first = text.find("[CrossConveyer]"), second = text.find("[CrossConveyer2]");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // Values are compared as text, so the number format counts too: 48 has to be written with six
    // decimals.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "CrossConveyer", "Color_1_Red", ""), CString("204"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "CrossConveyer", "Color_1_Blue", ""), CString("76"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "CrossConveyer", "Speed", ""), CString("48.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "CrossConveyer2", "BranchRotation", ""), CString("FALSE"));
    // The keys of a section in their order.
    std::vector<std::string> keys;
    // Reading starts at the second header, which works because that section was just shown to come
    // after the crossing's own.
    std::istringstream lines(text.substr(second));
    std::string line;
    // The header has to be consumed first, since the loop below stops at a line that begins with a
    // bracket and would otherwise collect nothing.
    std::getline(lines, line);  // the section header
    while (std::getline(lines, line) && !line.empty() && line[0] != '[') keys.push_back(line.substr(0, line.find('=')));
    std::vector<std::string> expected = {"Speed", "Length", "Height", "Width", "BranchLength", "BranchRotation"};
    // Five colours with three parts each give 15 keys between the six dimension keys and the five
    // closing ones, 26 in all.
    for (int n = 1; n <= 5; ++n)
        for (const char* c : {"Red", "Green", "Blue"}) expected.push_back("Color_" + std::to_string(n) + "_" + c);
    for (const char* k : {"Form_1", "Form_2", "Form_3", "Arrow", "Legs"}) expected.push_back(k);
    for (std::string& k : keys)
        if (!k.empty() && k.back() == '\r') k.pop_back();
    // Comparing whole vectors makes a missing, extra or reordered key fail, not just a wrong name.
    EXPECT_EQ(keys, expected);
}

TEST_F(CrossModelTest, CtrlHeldSkipsTheSettingsFile) {
    { CGLCrossConveyer2 c; }
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(CrossModelTest, DimensionsReadFromTheSettingsFileMoveTheThresholds) {
    m_host.SetKeyHeld(UiKey::Control, false);
    // The keys must be in the file before the crossing is constructed, because that is when they
    // are read.
    fw::WriteProfileString(SettingsFile(), "CrossConveyer", "Length", "3.0");
    fw::WriteProfileString(SettingsFile(), "CrossConveyer", "BranchLength", "2.4");
    fw::WriteProfileString(SettingsFile(), "CrossConveyer", "Width", "0.6");
    CGLCrossConveyer c;
    // The threshold is half the lane's line less half the width: 3.0 / 2 - 0.6 / 2 = 1.2 on the
    // main line and 2.4 / 2 - 0.3 = 0.9 on the branch line. No ComputeGeometry call is made here,
    // so construction has to derive these after reading the file.
    EXPECT_FLOAT_EQ(c.GetThreshold(0), 1.2f);
    EXPECT_FLOAT_EQ(c.GetThreshold(2), 0.9f);
    EXPECT_FLOAT_EQ(c.GetLaneEnd(0), 1.5f);
}

TEST_F(CrossModelTest, ThresholdsAndLaneEnds) {
    CGLCrossConveyer c;
    c.SetLength(3.0f);
    c.SetBranchLength(2.4f);
    c.SetWidth(0.6f);
    c.ComputeGeometry();
    // Lanes 0 and 1 take their values from the length, lanes 2 and 3 from the branch length.
    const float thresholds[4] = {1.2f, 1.2f, 0.9f, 0.9f}, ends[4] = {1.5f, 1.5f, 1.2f, 1.2f};
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_FLOAT_EQ(c.GetThreshold(lane), thresholds[lane]) << lane;
        EXPECT_FLOAT_EQ(c.GetLaneEnd(lane), ends[lane]) << lane;
    }
    // Section mode with one load per entry: halfway between the outer end and the square.
    c.SetSectionMode(1);
    c.ComputeGeometry();
    // Half of the full thresholds: 1.2 / 2 = 0.6 and 0.9 / 2 = 0.45.
    EXPECT_FLOAT_EQ(c.GetThreshold(0), 0.6f);
    EXPECT_FLOAT_EQ(c.GetThreshold(3), 0.45f);
    c.SetSectionCapacity(2);
    c.ComputeGeometry();
    // Section mode is still on, but a capacity of two ends the halving, so the threshold is back
    // at 1.5 - 0.3 = 1.2.
    EXPECT_FLOAT_EQ(c.GetThreshold(0), 1.2f);
}

TEST_F(CrossModelTest, HeadOnCrossingIsNoKindOfTheCrossing) {
    CGLCrossConveyer2 c2;
    CGLCrossConveyer c;
    // Runtime class checks for the crossing therefore miss the head-on one, even though it offers
    // the same methods in C++. Code that means both has to test for both classes.
    EXPECT_FALSE(c2.IsKindOf(RUNTIME_CLASS(CGLCrossConveyer)));
    EXPECT_TRUE(c2.IsKindOf(RUNTIME_CLASS(CGLElement)));
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CGLCrossConveyer)));
    EXPECT_FLOAT_EQ(c2.GetBranchRotationAngle(), 90.0f);
    EXPECT_FLOAT_EQ(c.GetBranchRotationAngle(), 0.0f);
    // Both are made by name, as the model file and the add-device commands make them.
    for (const char* name : {"CGLCrossConveyer", "CGLCrossConveyer2"}) {
        const CRuntimeClass* rc = CRuntimeClass::FromName(name);
        ASSERT_NE(rc, nullptr) << name;
        // CreateObject hands over a new object, which the unique_ptr deletes at the end of each
        // pass.
        std::unique_ptr<CObject> made(rc->CreateObject());
        EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, name);
    }
}

TEST_F(CrossModelTest, OldRecordsOfTheCrossing) {
    CGLCrossConveyer c;
    // A starting position other than zero shows that reading shifts z relative to where the device
    // stands: 2.0 + 0.4 / 2 = 2.2.
    c.SetPosition(1.0f, 0.0f, 2.0f);
    CArchive in(CrossRecord(1, false));
    c.SerializeRecord(in, false);
    // Being exactly at the end proves that the reader asked for none of the fields version 1 lacks
    // and left none of its own behind.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(c.GetBranchLength(), 2.4f);
    EXPECT_EQ(c.GetStationNo1(), 4);
    EXPECT_EQ(c.GetStationNo2(), 98);  // not in version 1
    // Station 2 and colours 4 and 5 keep their defaults, as the record holds nothing for them.
    EXPECT_FLOAT_EQ(c.GetColor4Blue(), 0.9f);
    EXPECT_FLOAT_EQ(c.GetColor5Green(), 0.9f);
    EXPECT_FLOAT_EQ(c.GetBranchRotationAngle(), 45.0f);
    EXPECT_FLOAT_EQ(c.GetZ(), 2.2f);  // half the width towards +z
    // The threshold follows the branch length just read: 2.4 / 2 - 0.4 / 2 = 1.0.
    EXPECT_FLOAT_EQ(c.GetThreshold(2), 1.0f);

    CGLCrossConveyer c3;
    CArchive in3(CrossRecord(3, false));
    c3.SerializeRecord(in3, false);
    EXPECT_TRUE(in3.IsAtEnd());
    EXPECT_EQ(c3.GetStationNo2(), 6);
    EXPECT_FLOAT_EQ(c3.GetColor5Blue(), 0.6f);
    // Version 3 is still moved by half the width; version 4 below is the first that keeps its
    // position.
    EXPECT_FLOAT_EQ(c3.GetZ(), 0.2f);

    CGLCrossConveyer c4;
    CArchive in4(CrossRecord(4, false));
    c4.SerializeRecord(in4, false);
    EXPECT_FLOAT_EQ(c4.GetZ(), 0.0f);
}

TEST_F(CrossModelTest, OldRecordsOfTheHeadOnCrossing) {
    struct Case {
        int version;
        // Each record holds an angle of 45, but version 1 has to end up with 90, the head-on
        // default. The shift in z stops at version 3 here, one version earlier than for the
        // crossing.
        float angle, z;
    } cases[] = {{1, 90.0f, 0.2f}, {2, 45.0f, 0.2f}, {3, 45.0f, 0.0f}};
    for (const Case& k : cases) {
        CGLCrossConveyer2 c;
        CArchive in(CrossRecord(k.version, true, 45.0f));
        c.SerializeRecord(in, true);
        EXPECT_TRUE(in.IsAtEnd()) << k.version;
        EXPECT_FLOAT_EQ(c.GetBranchRotationAngle(), k.angle) << k.version;
        EXPECT_FLOAT_EQ(c.GetZ(), k.z) << k.version;
        EXPECT_EQ(c.GetStationNo2(), 6) << k.version;
    }
}

TEST_F(CrossModelTest, WrittenRecordsHaveTheirVersionAndLayout) {
    CGLCrossConveyer c;
    CGLCrossConveyer2 c2;
    CArchive a, b;
    c.SerializeRecord(a, false);
    c2.SerializeRecord(b, true);
    std::vector<uint8_t> ca = a.TakeBuffer(), cb = b.TakeBuffer();
    // The record opens with the version as a 32-bit integer, low byte first, so the first byte
    // alone shows it.
    EXPECT_EQ(ca[0], 4);
    EXPECT_EQ(cb[0], 3);
    // The head-on record has no lane-3 list: two bytes (its empty count) less.
    EXPECT_EQ(ca.size(), cb.size() + 2);
    // Every field read back as written.
    CGLCrossConveyer back;
    CArchive in(ca);
    back.SerializeRecord(in, false);
    EXPECT_TRUE(in.IsAtEnd());
    CArchive again;
    back.SerializeRecord(again, false);
    // Comparing the bytes of a second write also covers fields that have no getter.
    EXPECT_EQ(again.TakeBuffer(), ca);
}

TEST_F(CrossModelTest, SavedModelKeepsLanesFeedersAndSettings) {
    CGLConveyer* in1 = AddConveyor("IN1");
    CGLCrossConveyer* c = AddCross();
    CGLConveyer* in2 = SecondEntryFeeder(c);
    ConnectElements(in1, c, 0, 0, 0);
    c->SetStationNo2(7);
    c->SetBranch2Purpose("P*");
    CGLBox* onLane0 = AddBox("B0", 0.4f);
    CGLBox* onLane3 = AddBox("B3", 0.4f);
    ASSERT_TRUE(Offer(c, onLane0, in1));
    // Lane 3 is an exit lane that no entry feeds directly, so the load is put there by hand; list,
    // parent and position are all set, as for a carried load.
    c->Lane(3).AddTail(onLane3);
    onLane3->SetParent(c);
    onLane3->SetX(0.5f);

    CKorvexDoc other;
    // The second document builds its own objects, so everything below is looked up or compared by
    // name instead of by pointer.
    ASSERT_TRUE(other.LoadFromBytes(m_doc.SaveToBytes()));
    auto* c2 = static_cast<CGLCrossConveyer*>(other.FindElementByName(c->GetName()));
    ASSERT_NE(c2, nullptr);
    ASSERT_EQ(c2->Lane(0).GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(c2->Lane(0).GetHead())->GetName(), CString("B0"));
    ASSERT_EQ(c2->Lane(3).GetCount(), 1);
    EXPECT_FLOAT_EQ(static_cast<CGLElement*>(c2->Lane(3).GetHead())->GetX(), 0.5f);
    ASSERT_EQ(c2->GetSecondEntryFeeders().GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(c2->GetSecondEntryFeeders().GetHead())->GetName(), in2->GetName());
    // The ordinary feeder must stay the previous device and not turn up among the second entry's
    // feeders, whose count above is one.
    EXPECT_EQ(c2->GetPreviousDevice()->GetName(), in1->GetName());
    EXPECT_EQ(c2->GetStationNo2(), 7);
    EXPECT_EQ(c2->GetBranch2Purpose(), CString("P*"));
}

// The head-on crossing's record has no branch-2 lane: loads on it come back carried by the device
// but on no lane, and are put onto that lane again, front first.
TEST_F(CrossModelTest, HeadOnCrossingGetsItsBranch2LoadsBackAfterReading) {
    auto* c = AddCross<CGLCrossConveyer2>();
    CGLBox* rear = AddBox("REAR", 0.3f);
    CGLBox* front = AddBox("FRONT", 0.3f);
    // The rear load is appended first on purpose: the list order is wrong before saving, so the
    // order after reading can only come from the positions, 0.8 ahead of 0.2.
    for (CGLBox* b : {rear, front}) {
        c->Lane(3).AddTail(b);
        b->SetParent(c);
    }
    rear->SetX(0.2f);
    front->SetX(0.8f);

    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(m_doc.SaveToBytes()));
    auto* back = static_cast<CGLCrossConveyer2*>(other.FindElementByName(c->GetName()));
    ASSERT_NE(back, nullptr);
    // A count of two also rules out a load being put back twice.
    ASSERT_EQ(back->Lane(3).GetCount(), 2);
    EXPECT_EQ(static_cast<CGLElement*>(back->Lane(3).GetHead())->GetName(), CString("FRONT"));
    EXPECT_EQ(static_cast<CGLElement*>(back->Lane(3).GetTail())->GetName(), CString("REAR"));
    // And they move on again.
    back->UpdateStep(0.05f, FALSE, nullptr);
    EXPECT_GT(static_cast<CGLElement*>(back->Lane(3).GetHead())->GetX(), 0.8f);
}

// After a damaged model load the crossing forgets the elements the load deleted again, also in
// its own lists.
TEST_F(CrossModelTest, ForgetsElementsADamagedLoadDeleted) {
    CGLCrossConveyer* c = AddCross();
    CGLConveyer* f = SecondEntryFeeder(c);
    CGLBox* queued = AddBox("Q");
    CGLBox* onLane3 = AddBox("L3");
    c->Lane(3).AddTail(onLane3);
    // Each of the three lists now holds one element, the feeder having been listed by
    // SecondEntryFeeder.
    c->GetMergeQueue().AddTail(queued);
    {
        CElementLoadTracker tracker;
        for (CGLElement* e : {static_cast<CGLElement*>(f), static_cast<CGLElement*>(queued),
                              static_cast<CGLElement*>(onLane3)}) {
            // The elements are only reported as created and destroyed; they stay alive in the
            // document. The crossing thus has to go by the tracker's word, as after a real load
            // the pointers would dangle and must not be followed.
            tracker.NoteCreated(e);
            tracker.NoteDestroyed(e);
        }
        c->DropDeletedReferences(tracker);
    }
    EXPECT_TRUE(c->Lane(3).IsEmpty());
    EXPECT_TRUE(c->GetMergeQueue().IsEmpty());
    EXPECT_TRUE(c->GetSecondEntryFeeders().IsEmpty());
}
