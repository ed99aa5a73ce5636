// The merge conveyor's model: settings-file defaults of the three layouts, the merge, stop and
// sensor points, its model-file record (current and older versions, copies), undo snapshots of the
// feeder lists, and the add-device commands that place it.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "MergeTestSupport.h"
#include "common/DocTestSupport.h"
#include "common/SettingsFile.h"
#include "core/ElementSnapshot.h"
#include "core/doc/AddDeviceTable.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoManager.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"

namespace {

// Binary mode keeps the "\r\n" line ends as stored. A file that cannot be opened gives an empty
// string, so the searches on it find nothing instead of failing here.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of one section of a settings file, up to the next section.
std::string Section(const std::string& text, const std::string& name) {
    // The opening bracket is part of the search, so "MergeConveyer" does not stop at
    // "[R_MergeConveyer]" or "[L_MergeConveyer]", which end in the same letters.
    const size_t at = text.find("[" + name + "]");
    if (at == std::string::npos) return {};
    // Starting one past the header keeps the search off the section's own bracket. With no later
    // header the section runs to the end of the text.
    const size_t end = text.find("\n[", at + 1);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Values a test may vary before building a record. The arrays run main, branch, second branch,
// which is not the order the record stores them in.
struct RecordFields {
    int form = 2;  // version 1 only
    float stop[3] = {0.05f, -0.1f, -0.15f};     // main, branch, second branch
    float sensor[3] = {-0.3f, -0.25f, -0.35f};
};

// The class record item by item as its table gives it, for any version.
std::vector<uint8_t> MergeRecord(int v, const RecordFields& f = {}) {
    // Each item needs its exact type, int32_t or float, because the record has no field tags: one
    // item of another size would shift everything after it.
    CArchive ar;
    ar << int32_t(v);
    // Up to version 1 two extra items stand in front of the common part. Later versions add theirs
    // at the end, so the version number has to come first for a reader to know where the common
    // part begins.
    if (v <= 1) ar << 0.5f << int32_t(f.form);                       // speed, form
    ar << int32_t(0);                                                 // 2 legs
    ar << int32_t(0) << int32_t(0);                                   // 3, 4 no messages
    ar << int32_t(1) << -90.0f << int32_t(1) << 90.0f;                // 5-8 rotations at the entries
    // Stops go branch first, sensors go main first. With the defaults the four floats are -0.1,
    // 0.05, -0.3, -0.25.
    ar << f.stop[1] << f.stop[0] << f.sensor[0] << f.sensor[1];       // 9-12
    // A nonzero filler: the byte-for-byte test passes only if the reader keeps this value and
    // writes it back.
    ar << int32_t(77);                                                // 13 reserved
    ar << int32_t(1) << 45.0f << 1.5f << 60.0f;                       // 14-17
    ar << int32_t(3) << int32_t(2) << 0.6f;                           // 18-20 layout, priority, entry space
    for (int i = 0; i < 4; ++i) ar.WriteCount(0);                     // 21-24 arrival order, feeders
    if (v >= 2) {
        ar << int32_t(2) << int32_t(0) << 0.25f << int32_t(1);        // 25-28
        ar << int32_t(3) << int32_t(1) << 0.05f << int32_t(0);        // 29-32
    }
    if (v >= 3) ar.WriteCount(0);                                     // 33 second branch loads
    if (v >= 4) ar << 0.1f << 0.2f << 0.3f;                           // 34-36 colour 4
    // The conditions add up, so a version 8 record holds all the tails from version 2 on. Version
    // 5 has no tail of its own: its bytes differ from version 4 in the leading number alone,
    // though the two are converted differently on reading.
    if (v >= 6) ar << 1.25f << 0.75f;                                 // 37, 38
    if (v >= 7) ar << 1.1f;                                           // 39
    if (v >= 8) ar << f.stop[2] << f.sensor[2];                       // 40, 41
    return ar.TakeBuffer();
}

// Clicks in a view land at (1.5, -2.0) on the floor.
class PlacementTestHost : public RecordingHost {
public:
    // Returning true reports a hit on the floor. The placement test expects the new element at
    // exactly this x and z.
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 1.5f, z = -2.0f;
        return true;
    }
};

} // namespace

using MergeModelTest = MergeTest;

TEST_F(MergeModelTest, EachLayoutWritesItsSectionWhenTheSettingsFileIsMissing) {
    // The constructor's handling of the settings file depends on this key, so its state is set
    // before the first element is made.
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLMergeConveyer triple(0, 0, 0, "T", 1, CGLMergeConveyer::kTriple, nullptr); }
    std::string text = ReadFile(SettingsFile());
    const std::string t = Section(text, "MergeConveyer");
    for (const char* key : {"Speed=48.000000", "Form_1=1", "BranchLength2=", "R_StopPosition=", "L_StopPosition=",
                            "R_SensorPosition=", "L_SensorPosition=", "Color_3_Red=", "Color_4_Red=229",
                            "Color_1_Red=204"})
        EXPECT_NE(t.find(key), std::string::npos) << key;
    // The triple layout names its branch points with R_ and L_ keys, the single-branch layouts
    // with Branch_ keys. The two sets must not mix.
    EXPECT_EQ(t.find("Branch_StopPosition"), std::string::npos);

    // Removed again so that the right layout also starts from a missing file and has to write its
    // own section.
    std::remove(SettingsFile());
    { CGLMergeConveyer right(0, 0, 0, "R", 1, CGLMergeConveyer::kRight, nullptr); }
    text = ReadFile(SettingsFile());
    const std::string r = Section(text, "R_MergeConveyer");
    for (const char* key : {"Speed=48.000000", "Branch_StopPosition=", "Branch_SensorPosition=", "BranchAngle=",
                            "Legs=TRUE"})
        EXPECT_NE(r.find(key), std::string::npos) << key;
    for (const char* key : {"Color_3_Red", "BranchLength2", "R_StopPosition"})
        EXPECT_EQ(r.find(key), std::string::npos) << key;

    // A stored value is read back into a new element; Ctrl held leaves the file alone.
    std::ofstream(SettingsFile()) << "[L_MergeConveyer]\r\nBranchLength=2.5\r\nStartLength=0.5\r\n";
    CGLMergeConveyer left(0, 0, 0, "L", 1, CGLMergeConveyer::kLeft, nullptr);
    EXPECT_FLOAT_EQ(left.GetBranchLength(), 2.5f);
    // The length is start plus end: 0.5 from the file and 1.0 for the end, which the file does not
    // give and which therefore keeps its default.
    EXPECT_FLOAT_EQ(left.GetLength(), 1.5f);
    EXPECT_FLOAT_EQ(left.GetMergePointRotationAngle(), -90.0f);
    // The key goes down before the file is removed and the element built. Otherwise the
    // constructor would write the section again and the last check would fail.
    m_host.SetKeyHeld(UiKey::Control, true);
    std::remove(SettingsFile());
    { CGLMergeConveyer held(0, 0, 0, "H", 1, CGLMergeConveyer::kRight, nullptr); }
    EXPECT_FALSE(std::ifstream(SettingsFile()).good());
}

TEST_F(MergeModelTest, StopAndSensorPointsFollowTheAngleAndWidth) {
    // The expected clearance equals -(width / 2) / tan(angle / 2): for 60 degrees and 0.4 that is
    // -0.2 / tan(30) = -0.3464102, for 90 degrees -0.2 / tan(45) = -0.2. The branch sensors lie
    // 0.2 further back. A main stop position of 0.5 or 0.3 does not push the main stop past the
    // clearance, but brings the main sensor up to the same point.
    struct Case {
        float angle, width, mainStop;
        float clearance, stopOffset, sensorOffset, mainStopOffset, mainSensorOffset;
    } cases[] = {
        {60.0f, 0.4f, 0.0f, -0.3464102f, -0.3464102f, -0.5464102f, -0.3464102f, -0.5464102f},
        {60.0f, 0.4f, 0.5f, -0.3464102f, -0.3464102f, -0.5464102f, -0.3464102f, -0.3464102f},
        {90.0f, 0.4f, 0.0f, -0.2f, -0.2f, -0.4f, -0.2f, -0.4f},
        {90.0f, 0.4f, 0.3f, -0.2f, -0.2f, -0.4f, -0.2f, -0.2f},
    };
    for (const Case& k : cases) {
        // The sum tells the rows apart in a failure message: 60, 60.5, 90 and 90.3.
        SCOPED_TRACE(k.angle + k.mainStop);
        CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
        m->SetMergeAngle(k.angle);
        m->SetWidth(k.width);
        m->SetMainStopPosition(k.mainStop);
        // Called after the three setters, so the offsets are worked out from the row's values and
        // not from the defaults.
        m->UpdateGeometry();
        EXPECT_NEAR(m->GetClearance(), k.clearance, 1e-6);
        for (int line : {CGLMergeConveyer::kBranchLine, CGLMergeConveyer::kBranch2Line}) {
            EXPECT_NEAR(m->GetStopOffset(line), k.stopOffset, 1e-6);
            EXPECT_NEAR(m->GetSensorOffset(line), k.sensorOffset, 1e-6);
        }
        EXPECT_NEAR(m->GetStopOffset(CGLMergeConveyer::kMainLine), k.mainStopOffset, 1e-6);
        EXPECT_NEAR(m->GetSensorOffset(CGLMergeConveyer::kMainLine), k.mainSensorOffset, 1e-6);
        // Offsets count from the merge point, stop points from the start of the line. The default
        // start length is 1.0, so the first row gives 1.0 - 0.3464 = 0.6536.
        EXPECT_NEAR(m->StopPoint(CGLMergeConveyer::kMainLine), 1.0f + k.mainStopOffset, 1e-6);
    }
}

TEST_F(MergeModelTest, AnAngleOutsideOneToNinetyKeepsTheGeometryFinite) {
    // At 0 the tangent of the half angle is zero and a plain division by it would give infinity;
    // 180 and -30 lie beyond the other end and below zero.
    for (float angle : {0.0f, 180.0f, -30.0f}) {
        CGLMergeConveyer* m = AddMerge();
        m->SetMergeAngle(angle);
        m->UpdateGeometry();
        EXPECT_TRUE(std::isfinite(m->GetClearance())) << angle;
        EXPECT_TRUE(std::isfinite(m->GetSensorOffset(CGLMergeConveyer::kBranchLine))) << angle;
        EXPECT_FLOAT_EQ(m->GetMergeAngle(), angle);  // the stored value stays
        m->ComputeConnectionPoints(nullptr);
        float x, y, z;
        // An assertion rather than an expectation, because the coordinates are uninitialised and
        // may be read only if the call has filled them.
        ASSERT_TRUE(m->GetConnectionPoint(1, &x, &y, &z));
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(z)) << angle;
    }
}

TEST_F(MergeModelTest, SetLengthSplitsTheLengthEqually) {
    CGLMergeConveyer* m = AddMerge();
    // The setter replaces whatever split there was: 2.5 becomes 1.25 and 1.25, both exact in
    // binary.
    m->SetLength(2.5f);
    EXPECT_FLOAT_EQ(m->GetStartLength(), 1.25f);
    EXPECT_FLOAT_EQ(m->GetEndLength(), 1.25f);
    EXPECT_FLOAT_EQ(m->GetLength(), 2.5f);
}

TEST_F(MergeModelTest, TheCurrentRecordIsReadAndWrittenByteForByte) {
    const std::vector<uint8_t> bytes = MergeRecord(8);
    CGLMergeConveyer* m = AddMerge();
    CArchive in(bytes);
    // The same method reads or writes according to the archive it is given, so both directions
    // have to agree on the order of items.
    m->SerializeRecord(in);
    // Bytes left over would mean that the reader skipped a field, which the getters below might
    // not show.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(m->GetLayout(), CGLMergeConveyer::kTriple);
    EXPECT_EQ(m->GetMergePriority(), 2);
    EXPECT_FLOAT_EQ(m->GetInputRotationAngle(), -90.0f);
    EXPECT_FLOAT_EQ(m->GetBranchStopPosition(), -0.1f);
    EXPECT_FLOAT_EQ(m->GetMainStopPosition(), 0.05f);
    EXPECT_FLOAT_EQ(m->GetBranch2SensorPosition(), -0.35f);
    EXPECT_FLOAT_EQ(m->GetMergeAngle(), 60.0f);
    EXPECT_FLOAT_EQ(m->GetBranchEntrySpace(), 0.6f);
    EXPECT_EQ(m->GetSectionCapacity(), 3);
    EXPECT_FLOAT_EQ(m->GetDelayTimer(), 0.25f);
    EXPECT_FLOAT_EQ(m->GetColor4Blue(), 0.3f);
    EXPECT_FLOAT_EQ(m->GetStartLength(), 1.25f);
    // Start 1.25 plus end 0.75, the two floats that records carry from version 6 on.
    EXPECT_FLOAT_EQ(m->GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(m->GetBranchLength2(), 1.1f);
    EXPECT_EQ(m->GetOldRecord(), 0);

    CArchive out;
    m->SerializeRecord(out);
    // Comparing whole buffers also covers items that no getter above looks at, such as the
    // reserved 77.
    EXPECT_EQ(out.TakeBuffer(), bytes);
}

TEST_F(MergeModelTest, OlderRecords) {
    // Before version 6 the record holds no start and end length, so they come from the element's
    // length: 3.0 / 2 = 1.5. Version 4 also shifts z by half the width: 2.0 + 0.6 / 2 = 2.3.
    // Version 6 brings its own 1.25 and ignores the 3.0.
    struct Case {
        int version;
        float length, width;
        float start, z;
        int form, form2, oldRecord;
    } cases[] = {
        {5, 3.0f, 0.4f, 1.5f, 2.0f, 0, 2, 0},   // lengths halved in place
        {4, 3.0f, 0.6f, 1.5f, 2.3f, 0, 2, 0},   // origin moved to the belt's middle
        {6, 3.0f, 0.4f, 1.25f, 2.0f, 0, 2, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version);
        CGLMergeConveyer* m = AddMerge();
        // Dimensions and z are set before reading because the conversion of old records starts
        // from them.
        m->SetDimensions(k.length, k.width, 0.7f);
        m->SetZ(2.0f);
        CArchive in(MergeRecord(k.version));
        m->SerializeRecord(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_FLOAT_EQ(m->GetStartLength(), k.start);
        EXPECT_FLOAT_EQ(m->GetZ(), k.z);
        EXPECT_EQ(m->GetForm2(), k.form2);
    }
    // Version 1: the speed and the form value; form 4 is a chain belt, 5 rollers.
    for (int form : {4, 5, 3}) {
        RecordFields f;
        f.form = form;
        CGLMergeConveyer* m = AddMerge();
        CArchive in(MergeRecord(1, f));
        m->SerializeRecord(in);
        EXPECT_TRUE(in.IsAtEnd()) << form;
        // Forms 4 and 5 move to the second form value as 4 - 3 = 1 and 5 - 3 = 2, leaving the
        // first at 0. Form 3 stays as it is, with the second at 0.
        EXPECT_EQ(m->GetForm(), form == 3 ? 3 : 0) << form;
        EXPECT_EQ(m->GetForm2(), form == 3 ? 0 : form - 3) << form;
        EXPECT_EQ(m->GetOldRecord(), 1);
        EXPECT_FLOAT_EQ(m->GetSpeed(), 0.5f);
    }
}

TEST_F(MergeModelTest, ACopyCarriesOnlyTheFeedersAndQueuedLoadsInsideTheCopiedSet) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    CGLElement* outside = Feeder(m, CGLMergeConveyer::kBranchLine);
    CGLElement* inside = Feeder(m, CGLMergeConveyer::kBranch2Line);
    TestLoad* queued = Offer(m, nullptr, "QUEUED", 1.8f);  // past the sensor point at once
    ASSERT_EQ(m->GetArrivalOrder().GetCount(), 1);
    // The set holds the merge and one feeder. The other feeder and the queued load are left out on
    // purpose, so their references must not reach the record.
    CObList subset;
    subset.AddTail(m);
    subset.AddTail(inside);
    // Has to come before the write, since it decides which references the next record carries.
    m->MaskExternalConnections(&subset);
    CArchive out;
    m->SerializeRecord(out);
    CGLMergeConveyer copy;
    CArchive in(out.TakeBuffer());
    copy.SerializeRecord(in);
    EXPECT_TRUE(copy.GetBranchFeeders().IsEmpty());
    EXPECT_TRUE(copy.GetArrivalOrder().IsEmpty());  // the load was not copied
    ASSERT_EQ(copy.GetBranch2Feeders().GetCount(), 1);
    // The live lists are untouched.
    EXPECT_TRUE(m->GetBranchFeeders().Find(outside));
    EXPECT_TRUE(m->GetArrivalOrder().Find(queued));
    // Read on its own, the record brings a new object for the feeder.
    for (CObject* o : copy.GetBranch2Feeders()) delete o;
    // The list still holds the pointers just deleted, so it is emptied before the copy is
    // destroyed.
    copy.GetBranch2Feeders().RemoveAll();
}

TEST_F(MergeModelTest, UndoSnapshotsCarryTheFeederLists) {
    CGLMergeConveyer* m = AddMerge();
    CGLElement* f = Feeder(m, CGLMergeConveyer::kBranchLine);
    std::unique_ptr<CElementSnapshot> s(m->CreateSnapshot());
    // Filled while the feeder is still connected; this is the state the first restore brings back.
    m->FillSnapshot(s.get());
    EXPECT_EQ(m->DisconnectFeeder(f), 1);
    EXPECT_TRUE(m->GetBranchFeeders().IsEmpty());
    m->RestoreSnapshot(s.get());
    EXPECT_TRUE(m->GetBranchFeeders().Find(f));
    m->RestoreSnapshot(s.get());  // applying it again undoes the restore
    EXPECT_TRUE(m->GetBranchFeeders().IsEmpty());
}

TEST_F(MergeModelTest, TheDeviceMenuPlacesEachLayout) {
    PlacementTestHost host;
    m_doc.SetHost(&host);
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    // Command id, the layout it must create, the start of the generated name and the settings
    // section of that layout.
    struct Case {
        UINT id;
        int layout;
        const char* prefix;
        const char* section;
    } cases[] = {{33020, 1, "RIGHT_MERGE_CONVEYER_", "R_MergeConveyer"},
                 {33021, 2, "LEFT_MERGE_CONVEYER_", "L_MergeConveyer"},
                 {33655, 3, "TRIPLE_MERGE_CONVEYER_", "MergeConveyer"}};
    m_host.SetKeyHeld(UiKey::Control, false);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        // Without this, a section left from an earlier run could satisfy the last check of the
        // loop.
        std::remove(SettingsFile());
        ASSERT_TRUE(IsAddDeviceRowEnabled(*FindAddDeviceRow(k.id)));
        const int before = m_doc.GetModelList().GetCount();
        commands.Execute(k.id);
        // The command alone does not finish the placement: the element is counted after this
        // click, which takes its position from the host.
        m_doc.OnPlacementClick();
        ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1);
        auto* m = DynamicDownCast<CGLMergeConveyer>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetLayout(), k.layout);
        EXPECT_EQ(m->GetName().Left(int(std::strlen(k.prefix))), CString(k.prefix));
        EXPECT_FLOAT_EQ(m->GetX(), 1.5f);
        EXPECT_FLOAT_EQ(m->GetZ(), -2.0f);
        // The left layout turns the merge point the other way; right and triple share +90.
        EXPECT_FLOAT_EQ(m->GetMergePointRotationAngle(), k.layout == 2 ? -90.0f : 90.0f);
        // A placed merge starts from its layout's defaults: the missing section is written.
        EXPECT_NE(Section(ReadFile(SettingsFile()), k.section).find("BranchAngle="), std::string::npos);
    }
    // One undo step per placement, three in all.
    EXPECT_EQ(m_doc.GetUndoManager()->GetUndoCount(), 3);
    // The host is a local object, so the document must let go of it before the test returns.
    m_doc.SetHost(nullptr);
}

TEST_F(MergeModelTest, ASavedModelKeepsEveryLineTheArrivalOrderAndTheFeeders) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    CGLConveyer* right = AddConveyor("RIGHT_FEED");
    CGLConveyer* left = AddConveyor("LEFT_FEED");
    // The fourth argument picks the entry: 1 puts the feeder on the branch list, 2 on the second
    // branch list, as the checks after loading show.
    ASSERT_EQ(ConnectElements(right, m, 0, 1, 0), 1);
    ASSERT_EQ(ConnectElements(left, m, 0, 2, 0), 1);
    // Set before the loads are offered, because a load takes its place in the arrival order when
    // it is queued. Priority 3 puts the second branch ahead although its load comes last.
    m->SetMergePriority(3);
    TestLoad* main = Offer(m, nullptr, "MAIN");
    TestLoad* branch = Offer(m, right, "BRANCH", 1.5f);  // queued at once
    TestLoad* second = Offer(m, left, "SECOND", 1.5f);   // queued at once, in front (priority)
    // A position of its own, so the check after loading shows that the saved value came back and
    // not a recomputed one.
    branch->SetX(0.3f);
    ASSERT_EQ(m->GetArrivalOrder().GetHead(), second);

    CKorvexDoc other;
    // Loading into a second document gives new objects, so from here on elements are compared by
    // name and not by pointer.
    ASSERT_TRUE(other.LoadFromBytes(m_doc.SaveToBytes()));
    auto* back = static_cast<CGLMergeConveyer*>(other.FindElementByName(m->GetName()));
    ASSERT_NE(back, nullptr);
    auto name = [](CObList& list, int i) { return static_cast<CGLElement*>(list.GetAt(list.FindIndex(i)))->GetName(); };
    ASSERT_EQ(back->Line(0).GetCount(), 1);
    EXPECT_EQ(name(back->Line(0), 0), main->GetName());
    ASSERT_EQ(back->Line(1).GetCount(), 1);
    EXPECT_EQ(name(back->Line(1), 0), branch->GetName());
    EXPECT_FLOAT_EQ(static_cast<CGLElement*>(back->Line(1).GetHead())->GetX(), 0.3f);
    ASSERT_EQ(back->GetSecondBranchLoads().GetCount(), 1);
    EXPECT_EQ(name(back->GetSecondBranchLoads(), 0), second->GetName());
    // Two entries, not three: MAIN was offered without a start position and has not queued yet.
    ASSERT_EQ(back->GetArrivalOrder().GetCount(), 2);
    EXPECT_EQ(name(back->GetArrivalOrder(), 0), second->GetName());
    EXPECT_EQ(name(back->GetArrivalOrder(), 1), branch->GetName());
    ASSERT_EQ(back->GetBranchFeeders().GetCount(), 1);
    EXPECT_EQ(name(back->GetBranchFeeders(), 0), right->GetName());
    ASSERT_EQ(back->GetBranch2Feeders().GetCount(), 1);
    EXPECT_EQ(name(back->GetBranch2Feeders(), 0), left->GetName());
    EXPECT_EQ(back->GetMergePriority(), 3);
    EXPECT_EQ(back->GetDocument(), &other);
    // The run goes on from there: the first of the arrival order enters the trunk first.
    for (int i = 0; i < 200; ++i) back->UpdateStep(0.0625f, FALSE, nullptr);
    // The 200 steps of 0.0625 add up to 12.5, enough for the first load to reach the trunk.
    ASSERT_FALSE(back->GetTrunk().IsEmpty());
    EXPECT_EQ(name(back->GetTrunk(), 0), second->GetName());
    // All three loads are still on the merge after the run; none was dropped or counted twice.
    EXPECT_EQ(back->GetLoadCount(), 3);
    other.OnCloseDocument();
}

TEST_F(MergeModelTest, DeletingTheMergeTakesItsLoadsAndReleasesItsFeeders) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    CGLConveyer* right = AddConveyor("RIGHT_FEED");
    ASSERT_EQ(ConnectElements(right, m, 0, 1, 0), 1);
    ASSERT_EQ(right->GetNextDevice(), m);
    Offer(m, right, "BRANCH");
    Offer(m, nullptr, "MAIN");
    // Counted after both offers, so the two loads are included.
    const int before = m_doc.GetModelList().GetCount();
    // Emptied before the removal, so the list keeps no pointer to an element that is going away.
    m_merges.clear();
    m_doc.RemoveElement(m, TRUE);
    // The merge and its two loads go, 3 in all; the feeding conveyor stays, with its link cleared.
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before - 3);
    EXPECT_EQ(right->GetNextDevice(), nullptr);
    EXPECT_EQ(m_doc.FindElementByName("BRANCH"), nullptr);
}

TEST_F(MergeModelTest, UndoingAConnectionTakesTheFeederOffItsList) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    CGLConveyer* left = AddConveyor("LEFT_FEED");
    m_doc.BeginUndo();
    // Both ends are recorded before the connection changes them, inside one begin and end pair, so
    // a single Undo puts back the feeder's next device and the merge's list together.
    m_doc.RecordUndo(left, CUndoCommand::kConnect);
    m_doc.RecordUndo(m, CUndoCommand::kConnect);
    ASSERT_EQ(ConnectElements(left, m, 0, 2, 0), 1);
    m_doc.EndUndo();
    ASSERT_TRUE(m->GetBranch2Feeders().Find(left));
    ASSERT_EQ(m_doc.GetUndoManager()->Undo(), 1);
    EXPECT_TRUE(m->GetBranch2Feeders().IsEmpty());
    EXPECT_EQ(m->GetPreviousBranchDevice2(), nullptr);
    EXPECT_EQ(left->GetNextDevice(), nullptr);
}
