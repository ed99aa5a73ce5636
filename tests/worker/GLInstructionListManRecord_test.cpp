// The worker's model-file record: the record written for a new worker is the record table's
// version 49 field by field; a worker with queued instructions, variables, a walk route and a
// floor way is written, read and written again unchanged; older records assembled from the table
// are read with their version gates and corrections.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/ElementRecordBytes.h"
#include "core/Message.h"
#include "fw/Archive.h"
#include "worker/GLInstructionListMan.h"

namespace {

// The values of the fields that the tests below vary; the others are those of a new worker.
struct WorkerFields {
    int legacyForm = 0;
    CString owner;
    float scale[3] = {0.5f, 0.6f, 0.7f};  // item 28 (versions 19 to 30)
    int storedSmoothing = 1;               // item 34 as stored
    float box[3] = {0, 0, 0};              // item 45: x, z, y
};

// The worker's part of the record for version v, item by item as the record table lists it.
std::vector<uint8_t> WorkerRecord(int v, const WorkerFields& f = {}) {
    CArchive ar;
    auto ints = [&](std::initializer_list<int> values) { for (int x : values) ar << int32_t(x); };
    auto floats = [&](std::initializer_list<float> values) { for (float x : values) ar << x; };
    auto texts = [&](std::initializer_list<const char*> values) { for (const char* x : values) ar << CString(x); };
    auto turn = [&](float goal, float speed) { ints({2}), floats({goal, speed}); };
    ints({v, f.legacyForm, 0});                          // 1 version, 2 legacy form, 3 state
    floats({0.8f, 0, 0, 0});                             // 4 second user value, 5 facing point
    ints({0});                                           // 6 animation value
    floats({0});                                         // 7 stack height
    texts({".\\instruction_list_man1.dat"});             // 8
    floats({1, 1, 60, 100, -20, 100});                   // 9 times and arm rates
    texts({"", "", "", ""});                             // 10
    ints({1, 0});                                        // 11 count, counter
    floats({150, -70, 15, 15, 0, 0});                    // 12
    if (v >= 2) floats({2.0f, 1.3f, 0, 1.1f, 0});        // 13 fork
    if (v >= 3) texts({""});                             // 14 comment
    if (v >= 4) {                                        // 15 aisle stock, walk action (version 5)
        texts({""});
        ints({5}), floats({0, 0, 1.1f}), ints({0});
        ar.WriteCount(0), ar.WriteCount(0);
        ints({1, 0});
        turn(0.0f, 1.0f);
        ar.WriteCount(0);
    }
    if (v >= 5) texts({"", "", "", ""}), floats({0, 0, 0}), ints({0});  // 16
    if (v >= 6) ar.WriteCount(0);                        // 17 variables
    if (v >= 7) ints({1});                               // 18 picking capacity
    if (v >= 8) ar << f.owner;                           // 19 owner manager
    if (v >= 10) {                                       // 20 execution flags
        if (v <= 43) ints({77, 78});
        ints({3});
    }
    if (v >= 11) texts({""}), ints({0}), texts({""});    // 21
    if (v >= 12) ints({0}), texts({""});                 // 22
    if (v >= 13) ints({0}), texts({""});                 // 23
    if (v >= 14) texts({""});                            // 24
    if (v >= 15) floats({0});                            // 25
    if (v >= 16) floats({0});
    if (v >= 17) floats({0, 0});                         // 26
    if (v >= 18) floats({0}), ints({0});                 // 27
    if (v >= 19 && v <= 30) floats({f.scale[0], f.scale[1], f.scale[2]});  // 28
    if (v >= 20) texts({"PALLET"});                      // 29
    if (v >= 21) {                                       // 30
        ints({0}), floats({0.2f, 0.2f, 0.2f}), texts({""}), floats({0.1f, 0.1f, 0.1f});
        texts({"", "", "", "", "", ""});
    }
    if (v >= 22) texts({""}), ints({0}), texts({"", ""});  // 31
    if (v >= 23) {                                       // 32 floor ways, climb, climb floor
        ints({1}), ar.WriteCount(0);
        ints({1}), ar << uint16_t(0), turn(0.0f, 1.0f), ar.WriteCount(0);
        ints({0});
    }
    if (v >= 24) ar << f.owner;                          // 33 job manager
    if (v >= 25) ints({0, f.storedSmoothing}), floats({1.0f});  // 34
    if (v >= 26) floats({0.9f, 0.2f, 0.2f});             // 35
    if (v >= 27) ar.WriteCount(0);                       // 36 attributes
    if (v >= 28) floats({0, 0, 0});                      // 37
    if (v >= 29) ints({0});                              // 38
    if (v >= 30) texts({"", ""}), ints({0, 0}), texts({"", "", ""});  // 39
    if (v >= 32) ints({0, 0});                           // 40
    if (v >= 33) ints({0, 0});                           // 41
    if (v >= 34) ints({0});                              // 42
    if (v >= 35) texts({"", ""});                        // 43
    if (v >= 36) ints({0});                              // 44
    if (v >= 37) floats({f.box[0], f.box[1], f.box[2]});  // 45
    if (v >= 38) ints({0});                              // 46
    if (v >= 39) floats({0.64f, 1.2f});                  // 47
    else ar.WriteCount(1), texts({"dropped"});
    if (v >= 40) texts({""}), floats({0}), ints({0});    // 48
    if (v >= 41) texts({"man.3ds"}), ar << uint16_t(0), floats({0, 0, 0, 0, 0, 0}), ints({0});  // 49
    if (v >= 42) ints({0});                              // 50
    if (v >= 43) ints({0});                              // 51
    if (v >= 45) ints({0});                              // 52
    if (v >= 46) ints({1});                              // 53
    if (v >= 47) ints({0});                              // 54
    ar.WriteCount(0);                                    // 55 instruction queue
    return ar.TakeBuffer();
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> WriteObject(CObject* object) {
    CArchive ar;
    ar.WriteObject(object);
    return ar.TakeBuffer();
}

// Reads the element record (version 21, scale z 2.0) and the worker record of version v.
void ReadLegacy(CGLInstructionListMan& w, int v, const WorkerFields& f) {
    CArchive ar(Concat(BuildRecord(21, RecordValues{}), WorkerRecord(v, f)));
    w.Serialize(ar);
    EXPECT_TRUE(ar.IsAtEnd()) << v;
}

TEST(WorkerRecord, ANewWorkerWritesTheTablesVersion49) {
    CGLInstructionListMan w(0.0f, 0.0f, 0.0f, "W1", 1, nullptr);
    CArchive base;
    w.CGLElement::Serialize(base);
    CArchive whole;
    w.Serialize(whole);
    EXPECT_EQ(whole.TakeBuffer(), Concat(base.TakeBuffer(), WorkerRecord(49)));
}

TEST(WorkerRecord, AWorkerInTheMiddleOfItsJobIsWrittenAndReadUnchanged) {
    CGLInstructionListMan w(1.0f, 0.0f, 2.0f, "W1", 3, nullptr);
    for (const char* keyword : {"GOTO", "PICKUP"}) {
        auto* m = new CMessage;
        m->SetCommand(keyword);
        m->SetString("Device", "CONV_1");
        w.GetInstructions().AddTail(m);
    }
    w.GetParameters().SetInt("@n", 5);
    w.GetGotoAction().AddRoutePoint(3.0, 4.0);
    w.GetGotoAction().AddRoutePoint(5.0, -1.5);
    w.GetGotoAction().BackupRoute();
    auto* stairway = new CGLElement;
    stairway->SetDeviceNameEx("S", FALSE);
    w.GetFloorMoveManager().AddWay(stairway, 0, 2);
    w.m_strCommand = "PICKUP";
    w.m_nState = 4;
    w.m_strOwnerManagerName = w.m_strJobManagerName = "JM";
    w.m_mapAttributes.SetAt("key", "value");

    const std::vector<uint8_t> first = WriteObject(&w);
    CArchive in(first);
    auto* read = DynamicDownCast<CGLInstructionListMan>(in.ReadObject(RUNTIME_CLASS(CGLInstructionListMan)));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(WriteObject(read), first);

    ASSERT_EQ(read->GetInstructions().GetCount(), 2);
    EXPECT_EQ(static_cast<CMessage*>(read->GetInstructions().GetTail())->GetCommand(), "PICKUP");
    EXPECT_EQ(read->GetParameters().GetValue("@n"), "5");
    EXPECT_EQ(read->GetGotoAction().GetSavedRoute(), w.GetGotoAction().GetSavedRoute());
    EXPECT_EQ(read->GetGotoAction().GetRoute().size(), 2u);
    EXPECT_EQ(read->GetGotoAction().GetAgent(), read);
    ASSERT_EQ(read->GetFloorMoveManager().GetWays().GetCount(), 1);
    CManFloorMoveManagerData* way = read->GetFloorMoveManager().GetWays().GetHead();
    EXPECT_EQ(way->m_nFloorB, 2);
    ASSERT_NE(way->m_pStairway, nullptr);
    EXPECT_EQ(way->m_pStairway->GetName(), "S");
    EXPECT_EQ(read->m_nState, 4);
    EXPECT_EQ(read->GetJobManagerName(), "JM");
    CString value;
    read->GetAttribute(0, "key", &value);
    EXPECT_EQ(value, "value");

    delete way->m_pStairway;
    delete read;
    delete stairway;
}

TEST(WorkerRecord, OlderRecordsReadWithTheirVersionGates) {
    // Version 8: the legacy form is the element's form; from version 9 it is not.
    for (int v : {8, 9}) {
        CGLInstructionListMan w;
        WorkerFields f;
        f.legacyForm = 3;
        ReadLegacy(w, v, f);
        EXPECT_EQ(w.m_nLegacyForm, 3);
        EXPECT_EQ(w.GetForm(), v == 8 ? 3 : 4) << v;  // 4: the form of the element record
    }
    // Version 23 has no job manager name of its own: the owner's is taken.
    {
        CGLInstructionListMan w;
        WorkerFields f;
        f.owner = "JM7";
        ReadLegacy(w, 23, f);
        EXPECT_EQ(w.GetOwnerManagerName(), "JM7");
        EXPECT_EQ(w.GetJobManagerName(), "JM7");
    }
    // Version 30 stores three scales after the fork angle and action; version 31 none there.
    {
        CGLInstructionListMan w;
        ReadLegacy(w, 30, WorkerFields{});
        EXPECT_EQ(std::vector<float>({w.GetScaleX(), w.GetScaleY(), w.GetScaleZ()}),
                  std::vector<float>({0.5f, 0.6f, 0.7f}));
        CGLInstructionListMan w31;
        ReadLegacy(w31, 31, WorkerFields{});
        EXPECT_EQ(std::vector<float>({w31.GetScaleX(), w31.GetScaleY(), w31.GetScaleZ()}),
                  std::vector<float>({1.5f, 1.75f, 2.0f}));  // the element's
    }
    // Version 38 stored the smoothing switch inverted and no avoidance length.
    for (int stored : {0, 1}) {
        CGLInstructionListMan w;
        WorkerFields f;
        f.storedSmoothing = stored;
        ReadLegacy(w, 38, f);
        EXPECT_EQ(w.GetSmoothing(), stored == 0 ? 1 : 0);
        EXPECT_FLOAT_EQ(w.GetAvoidanceLength(), 0.8f * 2.0f);
    }
    // Version 39 keeps the switch as stored and has its avoidance length.
    {
        CGLInstructionListMan w;
        WorkerFields f;
        f.storedSmoothing = 0;
        ReadLegacy(w, 39, f);
        EXPECT_EQ(w.GetSmoothing(), 0);
        EXPECT_FLOAT_EQ(w.GetAvoidanceLength(), 0.64f);
    }
    // Every version from 1 to 49 reads to its end.
    for (int v = 1; v <= 49; ++v) {
        CGLInstructionListMan w;
        ReadLegacy(w, v, WorkerFields{});
    }
}

TEST(WorkerRecord, OldBoxPositionsAreReorderedAndScaled) {
    // Stored x 1, z 2, y 3; the element's scales are 1.5, 1.75 and 2.0.
    struct Case {
        int v;
        float x, y, z;
    };
    for (const Case& c : {Case{47, 1.5f, 3.5f, 6.0f}, Case{48, 1.5f, 5.25f, 4.0f}, Case{49, 1.0f, 3.0f, 2.0f}}) {
        CGLInstructionListMan w;
        WorkerFields f;
        f.box[0] = 1.0f, f.box[1] = 2.0f, f.box[2] = 3.0f;
        ReadLegacy(w, c.v, f);
        float x, y, z;
        w.GetBoxPosition(&x, &z, &y);
        EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({c.x, c.y, c.z})) << c.v;
    }
}

}  // namespace
