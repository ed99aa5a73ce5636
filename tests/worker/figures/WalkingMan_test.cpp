// The walking man and the handy-terminal worker: the walking man's four-state cycle, the room he
// offers, his pose along the course, records and stored defaults; the handy-terminal worker's check
// at a conveyor's end, the arm's rise and fall, marking and switching the conveyor, naming and
// records.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "worker/figures/GLHandyTerminalMan.h"
#include "worker/figures/GLMan.h"

namespace {

// A next device that refuses a given number of offers before it takes the load.
class Receiver : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    // Always more room than the boxes of these tests need, so a refusal can come only from
    // AcceptLoad.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 5.0f; }
    // Counts every offer, refused ones included, so that three refusals followed by an acceptance
    // give four offers. Taking the load also makes this device its parent.
    BOOL AcceptLoad(CGLElement* load) override {
        ++offers;
        if (refusals > 0) {
            --refusals;
            return 0;
        }
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
    int refusals = 0, offers = 0;
    std::vector<CGLElement*> taken;
};

// An equipment of a given length that lists its loads, as a conveyor does.
class Equipment : public CGLElement {
public:
    bool IsSteppable() override { return false; }
};

class WalkingManTest : public ::testing::Test {
protected:
    // Control is held down for the whole fixture. The test of the stored defaults releases it
    // before it builds a man that writes his settings file.
    WalkingManTest() { m_host.SetKeyHeld(UiKey::Control, true); }

    // Name and number are set before the element enters the document. The number rises with each
    // call, so elements made in one test do not share one even where their names are equal.
    template <class E>
    E* Add(E* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++m_number);
        m_doc.AddElement(e, TRUE);
        return e;
    }
    // The defaults give round numbers: half a cycle is 1.5 s, or six steps of 0.25 s, for a course
    // of 2.0.
    CGLMan* AddMan(float cycle = 3.0f, float course = 2.0f) {
        auto* man = Add(new CGLMan, "MAN_00001");
        man->SetCycleTime(cycle);
        man->SetCourseLength(course);
        return man;
    }
    CGLBox* AddBox(const char* name, float length = 0.4f) {
        auto* box = Add(new CGLBox, name);
        box->SetLength(length);
        return box;
    }
    // Writes with the archive's default header setting; the tests of the older layout set the flag
    // themselves and do not use this helper.
    static std::vector<uint8_t> Write(CGLElement& e) {
        CArchive out;
        e.Serialize(out);
        return out.TakeBuffer();
    }

    ScratchDir m_scratch;
    CHeadlessUiHost m_host;
    // The order of these members matters: m_host is built before the scoped host that refers to
    // it, and the document, declared after both, is destroyed while they still exist.
    ScopedUiHost m_scopedHost{m_host};
    CKorvexDoc m_doc;
    int m_number = 0;
};

// ---- The walking man's cycle ---------------------------------------------------------------------

TEST_F(WalkingManTest, TheLoadIsHandedOverAfterHalfACycleAndTheManIsBackAfterTheWholeOne) {
    // Cycle 3.0 s, course 2.0, steps of 0.25 s; the next device refuses 0 or 3 times.
    const struct {
        int refusals;
        // Half a cycle is 1.5 / 0.25 = 6 steps, so without refusals the load goes at step 6 and
        // the man is back at step 12. With three refusals the offers at steps 6, 7 and 8 fail and
        // the one at 9 succeeds; six more steps for the way back give 15.
        int handOverStep, idleAfterStep;
    } cases[] = {{0, 6, 12}, {3, 9, 15}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.refusals);
        CGLMan* man = AddMan();
        auto* next = Add(new Receiver, "NEXT");
        next->refusals = k.refusals;
        ConnectElements(man, next, 0, 0, 0);
        CGLBox* box = AddBox("BOX");
        ASSERT_EQ(man->AcceptLoad(box), 1);
        EXPECT_EQ(man->GetManState(), CGLMan::kWalkingOut);
        EXPECT_EQ(box->GetParent(), man);
        // One step more than the cycle needs, to show that the man stays idle once he is back.
        for (int step = 1; step <= k.idleAfterStep + 1; ++step) {
            man->UpdateStep(0.25f, FALSE, nullptr);
            if (step < k.handOverStep) {
                EXPECT_EQ(man->GetLoad(), box) << step;
            }
            // With no refusals this range is empty, so the waiting state is tested by the second
            // case alone.
            if (step >= 6 && step < k.handOverStep) {
                // Waiting at the far end does not advance the clock.
                EXPECT_EQ(man->GetManState(), CGLMan::kWaiting) << step;
                EXPECT_FLOAT_EQ(man->GetElapsedTime(), 1.5f) << step;
            }
            if (step == k.handOverStep) {
                EXPECT_EQ(man->GetLoad(), nullptr);
                ASSERT_EQ(next->taken.size(), 1u);
                EXPECT_EQ(next->taken[0], box);
            }
            // The room stays 0 on the way back as well, although the man's hands are empty by
            // then. It becomes 10 only in the step that ends the cycle.
            const float expected = step >= k.idleAfterStep ? 10.0f : 0.0f;
            EXPECT_FLOAT_EQ(man->GetEntrySpace(nullptr, box), expected) << step;
        }
        EXPECT_EQ(man->GetManState(), CGLMan::kIdle);
        // One offer per step while waiting: the refused ones and the one that succeeds.
        EXPECT_EQ(next->offers, k.refusals + 1);
    }
}

TEST_F(WalkingManTest, TheManRefusesALoadWhileBusyHoldingOrSwitchedOffAndForgetsADeletedLoad) {
    CGLMan* man = AddMan();
    CGLBox* first = AddBox("B1");
    CGLBox* second = AddBox("B2");
    ASSERT_EQ(man->AcceptLoad(first), 1);
    EXPECT_EQ(man->AcceptLoad(second), 0) << "holding";
    EXPECT_FLOAT_EQ(man->GetEntrySpace(nullptr, second), 0.0f);
    // Three steps of 0.25 s put the clock at 0.75, so that its return to 0 below is a real change.
    for (int i = 0; i < 3; ++i) man->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(man->GetElapsedTime(), 0.75f);

    // Deleting the carried load leaves the man idle at the start of his cycle.
    m_doc.RemoveElement(first, 0);
    EXPECT_EQ(man->GetLoad(), nullptr);
    EXPECT_EQ(man->GetManState(), CGLMan::kIdle);
    EXPECT_FLOAT_EQ(man->GetElapsedTime(), 0.0f);

    // He holds no load any more, so this refusal comes from the state alone. The next one, with
    // the state back to idle, comes from the power alone.
    man->SetManState(CGLMan::kWalkingBack);
    EXPECT_EQ(man->AcceptLoad(second), 0) << "walking back";
    EXPECT_FLOAT_EQ(man->GetEntrySpace(nullptr, second), 0.0f);
    man->SetManState(CGLMan::kIdle);
    man->SetPower(0);
    EXPECT_EQ(man->AcceptLoad(second), 0) << "switched off";
    EXPECT_FLOAT_EQ(man->GetEntrySpace(nullptr, second), 0.0f);
    man->SetPower(1);
    EXPECT_FLOAT_EQ(man->GetEntrySpace(nullptr, second), 10.0f);
    EXPECT_EQ(man->AcceptLoad(second), 1);
}

TEST_F(WalkingManTest, ThePoseFollowsTheClockAlongTheCourse) {
    CGLMan* man = AddMan(3.0f, 2.0f);
    CGLBox* box = AddBox("B1");
    // (form, state, clock, walk offset, heading)
    const struct {
        // The pose depends on p = clock / half cycle, with a half cycle of 1.5 s. On the way out
        // the offset is -p x course: 0.975 / 1.5 = 0.65 gives -1.3. On the way back it is -(2 - p)
        // x course: 2.7 / 1.5 = 1.8 gives -0.4.
        int form;
        float clock;
        int state;
        float offset, heading;
    } cases[] = {
        {0, 0.75f, CGLMan::kWalkingOut, -1.0f, 180.0f},
        {0, 0.15f, CGLMan::kWalkingOut, -0.2f, 90.0f},   // p = 0.1 turns half way
        {0, 1.5f, CGLMan::kWaiting, -2.0f, 180.0f},       // waiting at the far end
        {0, 2.25f, CGLMan::kWalkingBack, -1.0f, 0.0f},    // on the way back
        {1, 0.975f, CGLMan::kWalkingOut, -1.3f, 89.91f},  // p = 0.65
        {1, 2.7f, CGLMan::kWalkingBack, -0.4f, 90.0f},    // p = 1.8
    };
    ASSERT_EQ(man->AcceptLoad(box), 1);
    for (const auto& k : cases) {
        man->SetForm(k.form);
        man->SetManState(k.state);
        // The clock and the state are set by hand and the pose is computed without a step, so no
        // time is added to the values in the table.
        man->SetHoldTime(k.clock);
        man->UpdatePose();
        EXPECT_NEAR(man->GetWalkOffset(), k.offset, 1e-5f) << k.clock;
        EXPECT_NEAR(man->GetHeading(), k.heading, 1e-3f) << k.clock;
    }
    // A course of 0.2 or less turns the simple figure only a quarter.
    man->SetForm(0);
    // Exactly 0.2 is used, which shows that the limit itself counts as a short course. The same
    // clock of 0.75 turned the figure by 180 on the course of 2.0.
    man->SetCourseLength(0.2f);
    man->SetManState(CGLMan::kWalkingOut);
    man->SetHoldTime(0.75f);
    man->UpdatePose();
    EXPECT_FLOAT_EQ(man->GetHeading(), 90.0f);
}

TEST_F(WalkingManTest, WithoutACycleTimeThePoseIsThatOfTheStartAndTheCycleStillRuns) {
    // A cycle of 0 makes the half cycle 0 too, so clock / half cycle has no usable value and the
    // pose must not be computed from it.
    CGLMan* man = AddMan(0.0f, 2.0f);
    auto* next = Add(new Receiver, "NEXT");
    ConnectElements(man, next, 0, 0, 0);
    CGLBox* box = AddBox("B1");
    ASSERT_EQ(man->AcceptLoad(box), 1);
    man->UpdatePose();
    EXPECT_FLOAT_EQ(man->GetWalkOffset(), 0.0f);
    EXPECT_FLOAT_EQ(man->GetHeading(), 0.0f);
    // The far end counts as reached in the first step, whatever its length, and the start in the
    // second. The cycle therefore takes two steps instead of none.
    man->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(next->taken.size(), 1u);
    man->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(man->GetManState(), CGLMan::kIdle);
}

TEST_F(WalkingManTest, TheStartAndTheFarEndFollowThePlacement) {
    CGLMan* man = AddMan(3.0f, 2.0f);
    man->SetPosition(4.0f, 0.0f, 1.0f);  // turned -90 about y: local -z points to +x
    float x = 0, y = 0, z = 0;
    man->GetPosition(&x, &y, &z);
    EXPECT_NEAR(x, 4.0f, 1e-5f);
    EXPECT_NEAR(z, 1.0f, 1e-5f);
    // The exit lies one course length ahead of the start: 4.0 + 2.0 = 6.0 along x, with z
    // unchanged.
    man->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 6.0f, 1e-5f);
    EXPECT_NEAR(z, 1.0f, 1e-5f);
    // The world position is that of the start, not of the far end.
    EXPECT_NEAR(man->GetWorldX(), 4.0f, 1e-5f);
    EXPECT_NEAR(man->GetWorldZ(), 1.0f, 1e-5f);
}

TEST_F(WalkingManTest, TheParameterListReachesTheMansValues) {
    CGLMan* man = AddMan();
    CPtrList list;
    man->BuildParameterList(&list);
    EXPECT_EQ(FindParameter(&list, "CycleTime"), nullptr) << "the name has a trailing blank";
    // Every parameter is written by name and read back through its own getter, so an entry tied to
    // another field is found even though all are given the same 2.5.
    const struct {
        const char* name;
        float (CGLMan::*read)();
    } cases[] = {{"CycleTime ", &CGLMan::GetCycleTime}, {"Scale", &CGLMan::GetDrawingScale},
                 {"CourseLength", &CGLMan::GetCourseLength}, {"BoxXPosn", &CGLMan::GetBoxX},
                 {"BoxYPosn", &CGLMan::GetBoxY}, {"BoxZPosn", &CGLMan::GetBoxZ}};
    for (const auto& k : cases) {
        CGLElementParamProperty* p = FindParameter(&list, k.name);
        ASSERT_NE(p, nullptr) << k.name;
        EXPECT_EQ(p->SetValueFromText(man, "2.5", ""), 1) << k.name;
        EXPECT_FLOAT_EQ((man->*k.read)(), 2.5f) << k.name;
    }
    DeleteParameterList(&list);
}

TEST_F(WalkingManTest, TheSheetsShowTheRowsOfBothMen) {
    CGLMan* man = AddMan(3.0f, 2.0f);
    ASSERT_EQ(man->EditProperties(), 1);
    CGeneralDialog* sheet = man->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Man Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed1Label, "往返时间");
    EXPECT_EQ(sheet->m_generalPage.m_strUnit1, "秒");
    // The first speed slot of the general page is reused here for the cycle time, which is why its
    // label and unit are checked together with the value.
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 3.0f);
    const char* dimensions[] = {"", "尺度比例", "经路长", "货箱位置X", "货箱位置Y", "货箱位置Z"};
    // The list is indexed by row and row 0 is not compared, so its first text is only a filler.
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], dimensions[row]) << row;
    std::vector<std::string> forms;
    // The order of these texts matters, not just their presence: the list is compared item by
    // item.
    for (const CString& item : sheet->m_colorFormPage.m_formItems) forms.push_back(item.str());
    EXPECT_EQ(forms, (std::vector<std::string>{"简易", "叉车", "厂内叉车", "托盘叉车", "图像"}));
    man->DestroyProperties();

    // Built by hand because the helper for this worker belongs to the derived fixture further
    // down.
    CGLHandyTerminalMan* handy = new CGLHandyTerminalMan(0.0f, 0.0f, 0.0f, "HT", ++m_number, &m_doc);
    m_doc.AddElement(handy, TRUE);
    handy->SetEquipment("CONV_1");
    ASSERT_EQ(handy->EditProperties(), 1);
    CGeneralDialog* handySheet = handy->GetPropertySheet();
    ASSERT_NE(handySheet, nullptr);
    EXPECT_EQ(handySheet->GetTitle(), "Handy Terminal Man");
    EXPECT_EQ(handySheet->m_parameterPage.m_strParamLabel[9], "装置No.");
    // The equipment's name is a text and therefore appears among the parameter texts, in row 9,
    // not among the dimensions.
    EXPECT_EQ(handySheet->m_parameterPage.m_strParam[9], "CONV_1");
    handy->DestroyProperties();
}

// ---- Records -------------------------------------------------------------------------------------

TEST_F(WalkingManTest, RecordsOfEveryVersionReadAndTheCurrentOneWritesBackTheSame) {
    CGLMan* man = AddMan();
    // None of the values set here is meant to equal what a new man starts with, so a field left
    // out of the record would show in the copy.
    man->SetManState(CGLMan::kWalkingBack);
    man->SetDrawingScale(1.5f);
    man->SetBoxX(0.1f), man->SetBoxY(0.2f), man->SetBoxZ(0.3f);
    man->SetUseModel(1);
    const std::vector<uint8_t> bytes = Write(*man);
    {
        CGLMan copy;
        CArchive in(bytes);
        copy.Serialize(in);
        EXPECT_EQ(copy.GetManState(), CGLMan::kWalkingBack);
        EXPECT_FLOAT_EQ(copy.GetDrawingScale(), 1.5f);
        EXPECT_FLOAT_EQ(copy.GetBoxZ(), 0.3f);
        EXPECT_EQ(copy.GetModelFileName(), "man.3ds");
        // Writing the copy again compares the whole record, including fields without a check of
        // their own above.
        EXPECT_EQ(Write(copy), bytes);
    }

    // Hand-built older records: the element part, then the man's fields of that version.
    CArchive base;
    // The qualified call writes the base part alone. The man's own fields are then added by hand
    // for each version.
    man->CGLElement::Serialize(base);
    const std::vector<uint8_t> element = base.TakeBuffer();
    // Builds one record as bytes: the shared element part, then the version word and the fields of
    // that version. Version 1 has an extra form word before the state, and version 3 adds two
    // integers at the end. That makes 7, 6 and 8 words of the man's own for versions 1, 2 and 3.
    auto record = [&](int version) {
        CArchive out;
        out << int32_t(version);
        if (version <= 1) out << int32_t(2);  // the form
        out << int32_t(CGLMan::kWaiting) << 2.0f << 0.5f << 0.6f << 0.7f;
        if (version >= 3) out << int32_t(0) << int32_t(0);
        std::vector<uint8_t> own = out.TakeBuffer();
        std::vector<uint8_t> all = element;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    for (int version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        CGLMan old;
        CArchive in(record(version));
        old.Serialize(in);
        // The hand-written state and numbers differ from those of the man who supplied the element
        // part, so they can only come from the man's own fields.
        EXPECT_EQ(old.GetManState(), CGLMan::kWaiting);
        EXPECT_FLOAT_EQ(old.GetDrawingScale(), 2.0f);
        EXPECT_FLOAT_EQ(old.GetBoxX(), 0.5f);
        EXPECT_FLOAT_EQ(old.GetBoxZ(), 0.7f);
        // From version 2 on the man's part carries no form, so the expected form is that of the
        // man whose element part was used.
        EXPECT_EQ(old.GetForm(), version <= 1 ? 2 : man->GetForm());
    }
}

TEST_F(WalkingManTest, OlderFilesHoldTheFormStateScaleAndBoxOffsetBehindAVersionWordOf2) {
    CGLMan* man = AddMan();
    man->SetForm(3);
    man->SetManState(CGLMan::kWaiting);
    man->SetDrawingScale(0.5f);
    man->SetBoxY(0.25f);
    CArchive base;
    base.m_bVersionHeader = false;
    man->CGLElement::Serialize(base);
    // The length of the base part is needed as the offset at which the man's own words begin.
    const size_t elementSize = base.TakeBuffer().size();
    CArchive out;
    out.m_bVersionHeader = false;
    man->Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    // Seven words of four bytes: the version, the form, the state, the scale and the three box
    // offsets, 28 bytes in all.
    ASSERT_EQ(bytes.size(), elementSize + 7 * 4);
    // Looking at one byte per word works because the low byte is stored first and the values are
    // small.
    EXPECT_EQ(bytes[elementSize], 2);
    EXPECT_EQ(bytes[elementSize + 4], 3);
    EXPECT_EQ(bytes[elementSize + 8], CGLMan::kWaiting);
    CGLMan copy;
    CArchive in(bytes);
    // The flag has to match the one used for writing, since the layout depends on it on both
    // sides.
    in.m_bVersionHeader = false;
    copy.Serialize(in);
    EXPECT_EQ(copy.GetForm(), 3);
    EXPECT_EQ(copy.GetManState(), CGLMan::kWaiting);
    EXPECT_FLOAT_EQ(copy.GetDrawingScale(), 0.5f);
    EXPECT_FLOAT_EQ(copy.GetBoxY(), 0.25f);

    // This worker stands outside any document, which is enough for writing and reading a record.
    CGLHandyTerminalMan handy(0.0f, 0.0f, 0.0f, "HT", 9, nullptr);
    handy.SetEquipment("CONV");
    handy.SetManState(CGLHandyTerminalMan::kRaised);
    CArchive handyOut;
    handyOut.m_bVersionHeader = false;
    handy.Serialize(handyOut);
    const std::vector<uint8_t> handyBytes = handyOut.TakeBuffer();
    CGLHandyTerminalMan handyCopy;
    CArchive handyIn(handyBytes);
    handyIn.m_bVersionHeader = false;
    handyCopy.Serialize(handyIn);
    EXPECT_EQ(handyCopy.GetEquipment(), "CONV");
    EXPECT_EQ(handyCopy.GetManState(), CGLHandyTerminalMan::kRaised);
}

TEST_F(WalkingManTest, ANewManWritesItsDefaultsAndReadsTheStoredForm) {
    const std::string ini = m_scratch.file("Vemo.ini");
    // The path is shared by the whole program, so the old one is kept and put back at the end.
    const CString previousPath = GetDefaultParametersPath();
    SetDefaultParametersPath(ini.c_str());
    m_host.SetKeyHeld(UiKey::Control, false);
    {
        // The block ends the man's life before the file is read; constructing him is what writes
        // the file.
        CGLMan man;
        EXPECT_EQ(man.GetForm(), 0);
    }
    std::ifstream in(ini);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    // The form is stored counting from 1: form 0 appears as Form_1=1, and the 3 written below is
    // read as form 2.
    for (const char* line : {"[Man]", "Time=4", "Length=1.300000", "Form_1=1"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    // Closed before the same file is written again below.
    in.close();
    std::string changed = written;
    // The 8 is the length of the text being replaced. If that text were missing, replace would
    // throw instead of changing another place.
    changed.replace(changed.find("Form_1=1"), 8, "Form_1=3");
    // The temporary stream closes at the end of this statement, so the new text is in the file
    // before the next man reads it.
    std::ofstream(ini) << changed;
    {
        CGLMan man;
        EXPECT_EQ(man.GetForm(), 2);
        // 4.7 tells cutting off from rounding: the file must say 4, while rounding would give 5.
        man.SetCycleTime(4.7f);
        man.SyncDefaultParameters(1);
    }
    std::ifstream again(ini);
    std::stringstream rewritten;
    rewritten << again.rdbuf();
    EXPECT_NE(rewritten.str().find("Time=4"), std::string::npos);
    EXPECT_EQ(rewritten.str().find("Time=4."), std::string::npos) << "whole seconds";
    // The tests after this one in the same program write their own settings file again.
    SetDefaultParametersPath(previousPath);
}

// ---- The handy-terminal worker -------------------------------------------------------------------

class HandyTerminalManTest : public WalkingManTest {
protected:
    // The equipment is given by name only, so the worker can be added before the equipment exists;
    // one test below does so.
    CGLHandyTerminalMan* AddHandyMan(const char* equipment) {
        auto* man = new CGLHandyTerminalMan(0.0f, 0.0f, 0.0f, "HT", ++m_number, &m_doc);
        man->SetEquipment(equipment);
        m_doc.AddElement(man, TRUE);
        return man;
    }
    // An equipment 3.0 long holding one load with an item on it, the load at x.
    template <class L = CGLPallet>
    L* AddEquipmentLoad(Equipment* equipment, const char* name, float x) {
        auto* load = Add(new L, name);
        load->SetX(x);
        load->SetParent(equipment);
        equipment->GetChildList()->AddTail(load);
        auto* item = Add(new CGLBox, (std::string(name) + "_ITEM").c_str());
        item->SetParent(load);
        load->GetChildList()->AddTail(item);
        return load;
    }
    // The list must not be empty; its untyped head is taken as an element.
    static CGLElement* FirstItem(CGLElement* load) {
        return static_cast<CGLElement*>(load->GetChildList()->GetHead());
    }
};

TEST_F(HandyTerminalManTest, ALoadAtTheEndIsCheckedTheArmRisesAndFallsAndTheEquipmentRunsAgain) {
    auto* equipment = Add(new Equipment, "EQ");
    equipment->SetLength(3.0f);
    CGLHandyTerminalMan* man = AddHandyMan("EQ");
    // The end is at 3.0, so 2.94 is 0.06 short of it and does not count yet, while 2.96 in the
    // next part is 0.04 short and does.
    auto* pallet = AddEquipmentLoad<CPradolPallet>(equipment, "P1", 2.94f);
    man->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(man->GetManState(), CGLHandyTerminalMan::kIdle) << "not yet at the end";
    EXPECT_TRUE(man->IsArmed());
    EXPECT_EQ(equipment->GetPower(), 1);

    pallet->SetX(2.96f);
    // A single step finds the load, stops the equipment, colours the item grey and starts the arm.
    man->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(man->GetManState(), CGLHandyTerminalMan::kRaising);
    EXPECT_EQ(equipment->GetPower(), 0);
    EXPECT_FLOAT_EQ(FirstItem(pallet)->GetColor1Red(), 129.0f);
    EXPECT_FLOAT_EQ(FirstItem(pallet)->GetColor1Green(), 129.0f);
    EXPECT_FLOAT_EQ(FirstItem(pallet)->GetColor1Blue(), 129.0f);
    // Starts at 1 to include the step that found the load; ten further steps bring the arm up.
    int raise = 1;
    while (man->GetManState() == CGLHandyTerminalMan::kRaising && raise < 50) {
        man->UpdateStep(0.1f, FALSE, nullptr);
        ++raise;
    }
    EXPECT_EQ(raise, 11);
    EXPECT_FLOAT_EQ(man->GetArmAngle1(), 140.0f);
    EXPECT_FLOAT_EQ(man->GetArmAngle2(), -20.0f);
    int lower = 0;
    while (man->GetManState() != CGLHandyTerminalMan::kIdle && lower < 50) {
        // Tested before each step, so the equipment has to stand still until the very step that
        // ends the lowering.
        EXPECT_EQ(equipment->GetPower(), 0) << lower;
        man->UpdateStep(0.1f, FALSE, nullptr);
        ++lower;
    }
    EXPECT_EQ(lower, 10);
    // In ten steps the first angle goes from 140 to 190 and the second from -20 to -120, on
    // average 5 and 10 degrees a step. The first angle of a new worker is 200, so he does not
    // return to exactly that pose.
    EXPECT_FLOAT_EQ(man->GetArmAngle1(), 190.0f);
    EXPECT_FLOAT_EQ(man->GetArmAngle2(), -120.0f);
    EXPECT_EQ(equipment->GetPower(), 1);
    EXPECT_EQ(pallet->IsMarked(), 1);

    // The same load seen again starts nothing.
    for (int i = 0; i < 5; ++i) man->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(man->GetManState(), CGLHandyTerminalMan::kIdle);
    EXPECT_EQ(equipment->GetPower(), 1);
}

TEST_F(HandyTerminalManTest, ALoadArrivingDuringACheckStopsTheEquipmentUntilTheLoweringEnds) {
    auto* equipment = Add(new Equipment, "EQ");
    equipment->SetLength(3.0f);
    CGLHandyTerminalMan* man = AddHandyMan("EQ");
    man->UpdateStep(0.1f, FALSE, nullptr);  // armed
    CGLPallet* first = AddEquipmentLoad(equipment, "P1", 2.96f);
    man->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(man->GetManState(), CGLHandyTerminalMan::kRaising);
    // The first load is taken away and a second reaches the end while the arm rises.
    equipment->GetChildList()->RemoveAll();
    first->SetParent(nullptr);
    // Switched on again so that the 0 expected below can come only from the arrival of the second
    // pallet.
    equipment->SetPower(1);
    CGLPallet* second = AddEquipmentLoad(equipment, "P2", 2.99f);
    man->UpdateStep(0.1f, FALSE, nullptr);
    // The second pallet is remembered and stops the equipment although the arm is busy with the
    // first.
    EXPECT_EQ(man->GetLastSeen(), "P2");
    EXPECT_EQ(equipment->GetPower(), 0);
    EXPECT_EQ(man->GetManState(), CGLHandyTerminalMan::kRaising) << "no second check";
    int steps = 0;
    while (man->GetManState() != CGLHandyTerminalMan::kIdle && steps < 60) {
        man->UpdateStep(0.1f, FALSE, nullptr);
        ++steps;
    }
    EXPECT_EQ(man->GetManState(), CGLHandyTerminalMan::kIdle);
    EXPECT_EQ(equipment->GetPower(), 1);
    EXPECT_NE(FirstItem(second)->GetColor1Red(), 129.0f) << "the second load was not checked";

    // The load taken away before the lowering ends: the equipment it stopped runs again all the same.
    CGLHandyTerminalMan* other = AddHandyMan("EQ2");
    auto* empty = Add(new Equipment, "EQ2");
    empty->SetLength(3.0f);
    other->UpdateStep(0.1f, FALSE, nullptr);
    CGLPallet* third = AddEquipmentLoad(empty, "P3", 2.99f);
    other->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(empty->GetPower(), 0);
    empty->GetChildList()->RemoveAll();
    third->SetParent(nullptr);
    // Thirty steps are 3.0 s, more than the 21 steps that the rise and fall took in the test
    // before.
    for (int i = 0; i < 30; ++i) other->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(other->GetManState(), CGLHandyTerminalMan::kIdle);
    // With its list empty there is no load to start from, so the release must depend on the
    // equipment and not on the load that stopped it.
    EXPECT_EQ(empty->GetPower(), 1);
}

TEST_F(HandyTerminalManTest, AnUnknownOrEmptyEquipmentLeavesTheManIdle) {
    for (const char* name : {"", "NOWHERE"}) {
        CGLHandyTerminalMan* man = AddHandyMan(name);
        for (int i = 0; i < 5; ++i) man->UpdateStep(0.1f, FALSE, nullptr);
        EXPECT_EQ(man->GetManState(), CGLHandyTerminalMan::kIdle) << name;
        // The check reports 0 when no element has the given name, and repeated steps neither fail
        // nor change the state.
        EXPECT_EQ(man->CheckEquipment(), 0) << name;
    }
}

TEST_F(HandyTerminalManTest, InstancesAreNamedFromTheirOwnCounterAndRecordsKeepThreeFields) {
    ResetInstanceCounters();
    // The prototype is built directly and does not use up a number: its first instance is still 1.
    CGLHandyTerminalMan prototype;
    std::unique_ptr<CGLElement> a(prototype.CreateInstance());
    std::unique_ptr<CGLElement> b(prototype.CreateInstance());
    EXPECT_EQ(a->GetName(), "MAN_00001");
    EXPECT_EQ(b->GetName(), "MAN_00002");
    EXPECT_EQ(b->GetElementNumber(), 2);

    CGLHandyTerminalMan* man = AddHandyMan("EQ");
    man->SetManState(CGLHandyTerminalMan::kRaising);
    man->SetDrawingScale(1.25f);
    // The step makes the worker differ from a new one in the armed flag and the arm's angle;
    // otherwise their absence from the record could not be seen.
    man->UpdateStep(0.1f, FALSE, nullptr);  // armed, the arm on its way up
    const std::vector<uint8_t> bytes = Write(*man);
    CGLHandyTerminalMan copy;
    CArchive in(bytes);
    copy.Serialize(in);
    EXPECT_EQ(copy.GetManState(), CGLHandyTerminalMan::kRaising);
    EXPECT_EQ(copy.GetEquipment(), "EQ");
    EXPECT_FLOAT_EQ(copy.GetDrawingScale(), 1.25f);
    EXPECT_FALSE(copy.IsArmed()) << "not stored";
    EXPECT_FLOAT_EQ(copy.GetArmAngle1(), 200.0f) << "not stored";
    // The copy differs in those two values and still writes the same bytes.
    EXPECT_EQ(Write(copy), bytes);

    CPtrList list;
    man->BuildParameterList(&list);
    // The form and the length are not offered for this worker, so a lookup by these names finds
    // nothing.
    EXPECT_EQ(FindParameter(&list, "Form"), nullptr);
    EXPECT_EQ(FindParameter(&list, "Length"), nullptr);
    CGLElementParamProperty* equipment = FindParameter(&list, "Equipment");
    ASSERT_NE(equipment, nullptr);
    equipment->SetValueFromText(man, "CONV_7", "");
    EXPECT_EQ(man->GetEquipment(), "CONV_7");
    DeleteParameterList(&list);
}

TEST_F(HandyTerminalManTest, OnlyAManReadyForItTakesALoad) {
    CGLHandyTerminalMan* man = AddHandyMan("EQ");
    CGLBox* box = AddBox("B1");
    // Used only as a sender that is not null.
    auto* sender = Add(new Receiver, "S");
    EXPECT_FLOAT_EQ(man->GetEntrySpace(sender, box), 0.0f);
    EXPECT_EQ(man->AcceptLoad(box), 0);
    // The state is set by hand, since an idle worker gives no room and refuses the load.
    man->SetManState(CGLHandyTerminalMan::kReady);
    EXPECT_FLOAT_EQ(man->GetEntrySpace(nullptr, box), 0.0f) << "no sender";
    // Both conditions are needed: the ready state and a known sender. The room is then 1.3, enough
    // for the box of 0.4.
    EXPECT_FLOAT_EQ(man->GetEntrySpace(sender, box), 1.3f);
    ASSERT_EQ(man->AcceptLoad(box), 1);
    EXPECT_EQ(man->GetManState(), CGLHandyTerminalMan::kRaised);
    EXPECT_EQ(box->GetParent(), man);
    m_doc.RemoveElement(box, 0);
    // Deleting the held box clears the pointer and the raised state together, so the worker does
    // not keep his arm up for a load that is gone.
    EXPECT_EQ(man->GetLoad(), nullptr);
    EXPECT_EQ(man->GetManState(), CGLHandyTerminalMan::kIdle);
}

} // namespace
