// The KSV processing machine's data: the record with its version gates, the value protocol, the
// lookups, the attaching of sections and the reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ParameterNames.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ksv/GLKSVMachine.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/MachineProcess.h"

namespace {

class KSVMachineTest : public ::testing::Test {
protected:
    // Runs after all the members are initialised, so the machine is already in the document when
    // the key goes down; the key is then held for the whole test body.
    KSVMachineTest() { host.SetKeyHeld(UiKey::Control, true); }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        doc.AddElement(element, TRUE);
        return element;
    }
    // Direction 0 makes an input section and 1 an output section. The position away from the
    // origin lets the attaching test tell a shift from a plain placement.
    CGLIOSection2* Section(const char* name, int direction) {
        auto* s = Add(new CGLIOSection2, name);
        s->SetDirection(direction);
        s->SetPosition(3.0f, 0.0f, 1.0f);
        return s;
    }

    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLKSVMachine* machine = Add(new CGLKSVMachine, "M1");
};

TEST_F(KSVMachineTest, Defaults) {
    EXPECT_EQ(machine->m_nVersion, 8);
    EXPECT_EQ(machine->m_nBeltKind, 0);
    EXPECT_EQ(machine->m_bLegs, 1);
    EXPECT_EQ(machine->m_nNextProcessNo, 1);
    EXPECT_EQ(machine->m_nReserved, 1);
    EXPECT_EQ(machine->m_nStatus, -1);
    EXPECT_FLOAT_EQ(machine->m_fLoadTime, 5.0f);
    EXPECT_FLOAT_EQ(machine->m_fUnloadTime, 5.0f);
    EXPECT_FLOAT_EQ(machine->m_fSpareTime, 10.0f);
    EXPECT_FLOAT_EQ(machine->m_statusColors[5][0], 0.7f);
    EXPECT_FLOAT_EQ(machine->m_colorBelt[2], 0.8f);
    // The process height starts at the machine's own height and is not a fixed number.
    EXPECT_FLOAT_EQ(machine->m_fProcessY, machine->GetHeight());
    EXPECT_EQ(machine->m_nMTBF, 10000);
    EXPECT_EQ(machine->m_nRecoveryTime, 1800);
}

TEST_F(KSVMachineTest, TheRecordReadsBackWithEqualBytes) {
    // Processes are numbered from 1 in the order they are added, so after these two the next
    // number is 3, as checked on the loaded machine.
    CMachineProcess* p1 = machine->AddProcess();
    p1->AddInputPart("A", 1);
    p1->AddOutputPart("C", 3);
    p1->m_fProcessingTime = 4.0f;
    machine->AddProcess()->AddInputPart("B", 2);
    auto* in = Section("IN1", 0);
    auto* out = Section("OUT1", 1);
    machine->AddIOSection(in);
    machine->AddIOSection(out);
    // The pair refers to the section by name; FindSectionForPart later resolves part A through IN1
    // to the attached section.
    machine->AddInputPair("A", "IN1");
    machine->AddOutputPair("C", "OUT1");
    // A record is from, to and time. The times for 1 to 2 and 2 to 1 differ, so swapped numbers
    // would show when 2 to 1 is read back as 4.
    machine->GetChangeTimes() = {{1, 1, 0.0f}, {1, 2, 3.0f}, {2, 1, 4.0f}, {2, 2, 0.0f}};
    auto* tool = Add(new CGLElement, "TOOL");
    machine->GetTools().AddTail(tool);
    auto* linked = Add(new CGLElement, "LINKED");
    machine->AddNamedLink2(linked);
    machine->m_nProcessNo = 1;
    machine->m_nState = 3;
    machine->m_nStatus = CGLKSVMachine::kWork;
    machine->m_fTimer = 1.5f;
    machine->m_strLotName = "LOT5";
    machine->m_nUsageHours = 7;
    machine->m_fToolOffsetZ = 0.25f;
    // Ownership of the message passes to the machine with the move, so notice is empty afterwards.
    auto notice = std::make_unique<CMessage>();
    notice->SetString("SectionName", "IN1");
    machine->AddJob(std::move(notice));

    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    auto* read = DynamicDownCast<CGLKSVMachine>(loaded.FindElementByName("M1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_nState, 3);
    EXPECT_EQ(read->m_nStatus, 0);
    EXPECT_FLOAT_EQ(read->m_fTimer, 1.5f);
    EXPECT_EQ(read->m_nNextProcessNo, 3);
    EXPECT_EQ(read->GetProcesses().GetCount(), 2);
    EXPECT_EQ(read->FindSectionForPart("A", false), loaded.FindElementByName("IN1"));
    EXPECT_EQ(read->FindSectionForPart("C", true), loaded.FindElementByName("OUT1"));
    EXPECT_FLOAT_EQ(read->GetChangeTimeByNumbers(2, 1), 4.0f);
    EXPECT_EQ(read->GetTools().GetCount(), 1);
    EXPECT_EQ(read->GetNamedLinks2().GetCount(), 1);
    EXPECT_EQ(read->GetJobs().GetCount(), 1);
    EXPECT_EQ(read->m_strLotName, "LOT5");
    // Comparing the bytes of a second save covers stored fields that no getter above looks at,
    // such as the usage hours and the tool offset.
    EXPECT_EQ(loaded.SaveToBytes(), bytes);
}

// The element part followed by a version-2 machine record (no sections, processes or pairs).
std::vector<uint8_t> VersionRecord(CGLKSVMachine& machine, int version) {
    CArchive ar;
    // The qualified call leaves out the machine's own fields, which are then written by hand in
    // the order the reader expects. Changing the order or number of these writes breaks the
    // framing of all that follows.
    machine.CGLElement::Serialize(ar);
    ar << int32_t(version) << int32_t(1) << int32_t(0) << int32_t(2);
    for (int i = 0; i < 4; ++i) ar << 1.0f;
    for (int i = 0; i < 21; ++i) ar << 0.25f;
    ar << int32_t(0) << int32_t(1);
    ar.WriteCount(0);
    ar.WriteCount(0);
    ar << int32_t(0) << int32_t(0);
    ar << 0.5f << 0.6f << 0.7f;  // process position
    // One change time record: the count, then from 1 to 1 with a time of 2.0, which the test reads
    // back through GetChangeTimeByNumbers.
    ar << int32_t(1) << int32_t(1) << int32_t(1) << 2.0f;
    ar.WriteCount(0);  // jobs
    return ar.GetBuffer();
}

TEST_F(KSVMachineTest, AVersionTwoRecordKeepsTheLaterDefaultsAndANewerOneIsRefused) {
    CGLKSVMachine old;
    old.m_nBeltKind = 2;
    old.m_bLegs = 0;
    old.m_nMTBF = 5;
    old.m_nRecoveryTime = 6;
    CGLKSVMachine source;
    CArchive in(VersionRecord(source, 2));
    CGLKSVMachine read;
    read.Serialize(in);
    // The reader must stop exactly here; asking for a field of a later version would go past the
    // end of the record.
    EXPECT_TRUE(in.IsAtEnd());
    // The values from here to the recovery time are not in a version 2 record, so the
    // constructor's defaults have to survive the reading.
    EXPECT_EQ(read.m_nBeltKind, 0);
    EXPECT_EQ(read.m_bLegs, 1);
    EXPECT_EQ(read.m_nMTBF, 10000);
    EXPECT_EQ(read.m_nRecoveryTime, 1800);
    EXPECT_EQ(read.m_nStatus, 2);
    EXPECT_FLOAT_EQ(read.m_fProcessZ, 0.7f);
    EXPECT_FLOAT_EQ(read.GetChangeTimeByNumbers(1, 1), 2.0f);
    // The version read from the file is not kept: the machine stays at 8 and so does not take on
    // the old number.
    EXPECT_EQ(read.m_nVersion, 8);

    CArchive newer(VersionRecord(source, 9));
    CGLKSVMachine refused;
    // Caught by hand because the message is checked too: it has to name the class and the refused
    // version. The blanks around the 9 keep it from matching inside a longer number.
    try {
        refused.Serialize(newer);
        FAIL() << "a version-9 record was read";
    } catch (const CArchiveException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("CGLKSVMachine"), std::string::npos) << what;
        EXPECT_NE(what.find(" 9 "), std::string::npos) << what;
    }
}

TEST_F(KSVMachineTest, ValuesSchemasAndParameters) {
    int count = 0;
    EXPECT_EQ(machine->GetWriteValueSchema(&count), "Power,BOOL");
    EXPECT_EQ(count, 1);
    // The schema lists a name and a type for each value, so the count is that of the pairs: eight
    // entries make 4.
    EXPECT_EQ(machine->GetReadValueSchema(&count), "Power,BOOL,ChildCount,INTEGER,ChildCount1,INTEGER,ChildCount2,INTEGER");
    EXPECT_EQ(count, 4);
    CGLElement a, b, c;
    // One child in the first list and two in the second, so the total of 3 can be told from either
    // part.
    machine->GetChildList()->AddTail(&a);
    machine->GetChildList2()->AddTail(&b);
    machine->GetChildList2()->AddTail(&c);
    for (auto [name, expected] : {std::pair{"ChildCount", "3"}, {"ChildCount1", "1"}, {"ChildCount2", "2"}}) {
        CMessageValue value;
        ASSERT_TRUE(machine->GetValueByName(name, value)) << name;
        EXPECT_EQ(value.GetText(), expected) << name;
    }
    EXPECT_EQ(machine->GetLoadCount(), 3);
    // The children are locals and go away with this test, while the machine lives on in the
    // fixture, so both lists are emptied here.
    machine->GetChildList()->RemoveAll();
    machine->GetChildList2()->RemoveAll();
    CMessageValue off;
    off.SetBool(FALSE);
    EXPECT_TRUE(machine->SetValueByName("Power", off));
    EXPECT_EQ(machine->GetPower(), 0);
    // The child count can be read but not set, which agrees with the write schema naming Power
    // alone.
    EXPECT_FALSE(machine->SetValueByName("ChildCount", off));
    CMessageValue unknown;
    EXPECT_FALSE(machine->GetValueByName("Speed", unknown));

    CPtrList list;
    machine->BuildParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    DeleteParameterList(&list);
    // Guards the end() - 5 below, which would be undefined for a shorter list.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
              (std::vector<std::string>{"ConveyerSpeed", "Arrow", "XOutputPosition", "YOutputPosition", "ZOutputPosition"}));
    EXPECT_EQ(std::find(names.begin(), names.end(), "Form"), names.end());
}

TEST_F(KSVMachineTest, LookupsByProcessName) {
    for (int i = 0; i < 7; ++i) machine->AddProcess();
    // The number is taken from the digits at the end of the name, 07 giving 7. AB is no number and
    // 9 belongs to no process, so both give null.
    ASSERT_NE(machine->FindProcessByName("Process07"), nullptr);
    EXPECT_EQ(machine->FindProcessByName("Process07")->m_nProcessNumber, 7);
    EXPECT_EQ(machine->FindProcessByName("ProcessAB"), nullptr);
    EXPECT_EQ(machine->FindProcessByName("Process09"), nullptr);
    EXPECT_EQ(machine->FindCurrentProcess(), nullptr);
    machine->m_nProcessNo = 3;
    EXPECT_EQ(machine->FindCurrentProcess()->m_nProcessNumber, 3);
    // The short form P03 leads to process 3 in the same way.
    machine->SetProcessTime("P03", 12.0f);
    EXPECT_FLOAT_EQ(machine->GetProcessTime("P03"), 12.0f);
    machine->SetProcessTime("PXX", 1.0f);  // nothing
    // SetChangeTime fills in existing records and does not add any, so both directions are put in
    // first. Setting P01 to P02 must leave P02 to P01 at 0.
    machine->GetChangeTimes() = {{1, 2, 0.0f}, {2, 1, 0.0f}};
    machine->SetChangeTime("P01", "P02", 3.0f);
    EXPECT_FLOAT_EQ(machine->GetChangeTime("P01", "P02"), 3.0f);
    EXPECT_FLOAT_EQ(machine->GetChangeTime("P02", "P01"), 0.0f);
    machine->SetChangeTime("P05", "P06", 9.0f);  // no such record
    EXPECT_FLOAT_EQ(machine->GetChangeTime("P05", "P06"), 0.0f);
    machine->AddInputPair("A", "IN1");
    EXPECT_EQ(machine->MapSectionToPart("IN1", false), "A");
    // The flag selects the output pairs, where IN1 does not occur; the result is then an empty
    // name.
    EXPECT_EQ(machine->MapSectionToPart("IN1", true), "");
    // The pair names a section, but a section also has to be attached to the machine before the
    // lookup can return it.
    EXPECT_EQ(machine->FindSectionForPart("A", false), nullptr);  // no such section attached
}

TEST_F(KSVMachineTest, AttachingPlacesSectionsOnTheirSide) {
    machine->SetLength(2.0f);
    machine->SetHeight(1.0f);
    machine->SetWidth(1.4f);
    struct Case {
        const char* name;
        int direction;
        float dx, turn;
    };
    // The shift is half the machine's length plus half the section's, 1.0 + 0.05 = 1.05, to the
    // negative side for an input and the positive side for an output. From x = 3 the sections
    // therefore end up at 1.95 and 4.05.
    for (const Case& c : {Case{"IN1", 0, -1.05f, 90.0f}, Case{"OUT1", 1, 1.05f, -90.0f}}) {
        SCOPED_TRACE(c.name);
        CGLIOSection2* s = Section(c.name, c.direction);
        s->SetSpeed(0.8f);
        s->SetWaitClock(3.5f);
        // The rotation is compared as a difference, so the test does not depend on the angle a new
        // section starts with.
        const float turnBefore = s->GetYRotation();
        EXPECT_TRUE(machine->AddIOSection(s));
        EXPECT_EQ(s->GetParent(), machine);
        EXPECT_NEAR(s->GetX(), 3.0f + c.dx, 1e-5);
        // The section's top is level with the machine's: height 1.0 less half of the section's
        // 0.1.
        EXPECT_NEAR(s->GetY(), 0.95f, 1e-5);
        EXPECT_NEAR(s->GetZ(), 1.0f, 1e-5);
        EXPECT_NEAR(s->GetYRotation() - turnBefore, c.turn, 1e-4);
        EXPECT_FLOAT_EQ(s->GetLength(), 0.1f);
        EXPECT_FLOAT_EQ(s->GetHeight(), 0.1f);
        // The section takes over the machine's width, while its speed and wait clock are cleared
        // even though both were set above.
        EXPECT_FLOAT_EQ(s->GetWidth(), 1.4f);
        EXPECT_EQ(s->GetSpeed(), 0.0f);
        EXPECT_EQ(s->GetWaitClock(), 0.0f);
        EXPECT_EQ(machine->FindSection(c.name), s);
    }
    auto* box = Add(new CGLElement, "BOX");
    box->SetPosition(1.0f, 2.0f, 3.0f);
    // An element that is not a section becomes a child all the same, but it is neither moved nor
    // entered in the section list, so the count stays at 2 and the lookup by name fails.
    machine->AddIOSection(box);
    EXPECT_EQ(box->GetParent(), machine);
    EXPECT_EQ(box->GetX(), 1.0f);
    EXPECT_EQ(machine->GetSections().GetCount(), 2);
    EXPECT_EQ(machine->FindSection("BOX"), nullptr);

    machine->RemoveReference(machine->FindSection("IN1"));
    EXPECT_EQ(machine->FindSection("IN1"), nullptr);

    // A tool that is not the machine's child: its removal from the model reaches the machine.
    auto* tool = Add(new CGLElement, "TOOL");
    machine->GetTools().AddTail(tool);
    // The machine keeps a plain pointer in its tool list, so it has to hear of the removal or the
    // entry would refer to an element that has left the model.
    doc.RemoveElement(tool, 0);
    EXPECT_TRUE(machine->GetTools().IsEmpty());
}

// Reset sets the state back to 0 and leaves the status and the timer as they are, so a machine in
// break is still in break afterwards.
TEST_F(KSVMachineTest, ResetOnlyReturnsToWaiting) {
    machine->m_nState = 5;
    machine->m_nStatus = CGLKSVMachine::kBreak;
    machine->m_fTimer = 8.0f;
    machine->Reset();
    EXPECT_EQ(machine->m_nState, 0);
    EXPECT_EQ(machine->m_nStatus, CGLKSVMachine::kBreak);
    EXPECT_FLOAT_EQ(machine->m_fTimer, 8.0f);
}

}  // namespace
