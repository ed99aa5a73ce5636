// The worker setup manager: staffing linked job managers from a setup file (matching, placement,
// links, unmatched lines in the event log), applying again, a missing file, no chosen file, the
// sheet, the record and the device row. Real job managers and workers in a real document.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "JobManagerTestBase.h"
#include "common/GlTestContext.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/PlacementStagger.h"
#include "fw/Archive.h"
#include "logic/jobs/GLWarehousingWithPalletJM.h"
#include "logic/jobs/GLWorkerSetupManager.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Checks how a setup manager turns the lines of a staffing file into workers on the job managers
// linked to it. The fixture puts one setup manager into a real document, Manager links job
// managers to it, WriteFile lays down the file, and Workers and Events read back what ApplySetup
// did. The links have to stand before ApplySetup, since lines are matched against linked managers.
// Worker positions come from running offsets that go on from one run to the next, so the expected
// numbers depend on how many workers were made before.
class WorkerSetupTest : public JobManagerTestBase {
protected:
    CGLWorkerSetupManager* setup = nullptr;

    void SetUp() override {
        JobManagerTestBase::SetUp();
        // The offsets live outside the objects made here, so they are set back first; otherwise
        // the first worker of a later test would not stand at 0.9.
        ResetStaggerOffsets();
        setup = new CGLWorkerSetupManager;
        setup->SetDeviceNameEx("WSM", FALSE);
        setup->SetElementNumberOnly(++number);
        setup->SetDocument(&doc);
        doc.AddElement(setup, TRUE);
    }
    // Links the pair in both directions; ApplySetup reaches the job manager through the setup
    // manager's end. The floor is counted from 0 here but from 1 in the file, so floor 1 answers
    // to a line that says 2.
    CGLJobManager* Manager(const char* name, float x, float z, int floor, const char* area, const char* type,
                           const char* process) {
        CGLJobManager* jm = AddManager(name);
        jm->SetPosition(x, 0.0f, z);
        jm->SetFloor(floor);
        jm->SetJobArea(area);
        jm->SetJobType(type);
        jm->SetJobProcess(process);
        setup->AddControlLink1("ControlConnect1", jm);
        jm->AddControlLink2("ControlConnect1", setup);
        return jm;
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before ApplySetup reads it. Binary mode keeps CRLF and LF as the tests write them.
    static void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::vector<CGLInstructionListMan*> Workers(CGLJobManager* jm) {
        std::vector<CGLInstructionListMan*> out;
        for (POSITION pos = jm->FindControlLink1("WorkerLink"); pos;)
            if (auto* w = DynamicDownCast<CGLInstructionListMan>(jm->GetNextControlLinkElement("WorkerLink", pos)))
                out.push_back(w);
        return out;
    }
    // The setup manager's event lines as the message bar shows them ("WSM,<text>"): its text.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        // Calling rfind with position 0 tests for the prefix only. The 4 is the length of "WSM,",
        // so it belongs together with the name given in SetUp.
        for (const std::string& m : host.messages)
            if (m.rfind("WSM,", 0) == 0) out.push_back(m.substr(4));
        return out;
    }
};

// The set-up manager and the job managers each keep their own placement offset: a worker the
// planner adds by hand does not move the next set-up worker on, nor the other way round.
TEST_F(WorkerSetupTest, SetUpAndManagerCreatedWorkersKeepTheirOwnPlacementOffsets) {
    CGLJobManager* j = Manager("J", 4.0f, -2.0f, 1, "07", "2", "21");
    CGLInstructionListMan* own = j->CreateWorker();
    ASSERT_NE(own, nullptr);
    EXPECT_FLOAT_EQ(own->GetX(), 4.0f + 0.9f);
    WriteFile(scratch.file("staff.dat"), "07,2,21,2,0,W10\r\n");
    setup->SetSetupFile("staff.dat");
    EXPECT_EQ(setup->ApplySetup(), 1);
    std::vector<CGLInstructionListMan*> staffed;
    // Picked out by employee code, so the check holds whether or not the manager's own worker is
    // still linked after the run.
    for (CGLInstructionListMan* w : Workers(j))
        if (w->GetEmployeeCode() == "W10") staffed.push_back(w);
    ASSERT_EQ(staffed.size(), 1u);
    EXPECT_FLOAT_EQ(staffed[0]->GetX(), 4.0f + 0.9f);
    EXPECT_FLOAT_EQ(staffed[0]->GetZ(), -2.0f + 0.9f);
    CGLInstructionListMan* next = j->CreateWorker();
    ASSERT_NE(next, nullptr);
    // The manager's own offset moved once, from 0.9 to 1.4. With one shared offset the staffed
    // worker would have taken 1.4 and this one 1.9.
    EXPECT_FLOAT_EQ(next->GetX(), 4.0f + 1.4f);
    EXPECT_FLOAT_EQ(next->GetZ(), -2.0f + 1.4f);
}

TEST_F(WorkerSetupTest, MatchingLinesStaffTheManagerAndTheOthersAreLogged) {
    CGLJobManager* j = Manager("J", 4.0f, -2.0f, 1, "07", "2", "21");
    // The fields are area, type, process, floor, warehousing type and employee code. The manager
    // is on floor index 1, so W10 and W11 with floor 2 and warehousing type 0 fit it. W12 names
    // floor 1 and W13 warehousing type 1, so neither finds a manager. The comment line and the
    // blank line give no event.
    WriteFile(scratch.file("staff.dat"),
              "// staff\r\n"
              "\r\n"
              "07,2,21,2,0,W10\r\n"
              "07,2,21,2,0,W11\r\n"
              "07,2,21,1,0,W12\r\n"
              "07,2,21,2,1,W13,extra\r\n");
    setup->SetSetupFile("staff.dat");
    // The result is 1 although two lines found no manager; only the event log tells of them.
    EXPECT_EQ(setup->ApplySetup(), 1);

    const std::vector<CGLInstructionListMan*> workers = Workers(j);
    ASSERT_EQ(workers.size(), 2u);
    const struct {
        const char* code;
        float offset;
    } expected[] = {{"W10", 0.9f}, {"W11", 1.4f}};
    for (size_t i = 0; i < 2; ++i) {
        CGLInstructionListMan* w = workers[i];
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(w->GetName().Left(21), "INSTRUCTION_LIST_MAN_");
        EXPECT_EQ(w->GetName().GetLength(), 26);
        EXPECT_EQ(w->GetEmployeeCode(), expected[i].code);
        EXPECT_FLOAT_EQ(w->GetX(), 4.0f + expected[i].offset);
        EXPECT_FLOAT_EQ(w->GetY(), 0.0f);
        EXPECT_FLOAT_EQ(w->GetZ(), -2.0f + expected[i].offset);
        float hx = 0, hy = 0, hz = 0;
        w->GetHomePosition(&hx, &hy, &hz);
        EXPECT_FLOAT_EQ(hx, w->GetX());
        EXPECT_FLOAT_EQ(hz, w->GetZ());
        EXPECT_EQ(w->GetJobManagerName(), "J");
        EXPECT_EQ(w->GetFloor(), 1);
        EXPECT_NE(w->FindControlLink2("WorkerLink"), nullptr);
        EXPECT_EQ(doc.FindElementByName(w->GetName()), w);
        EXPECT_TRUE(j->m_listIdleWorkers.Find(w));
    }
    const std::vector<std::string> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0],
              "Worker Setup Error.Not Found JobManager. JobArea=07 JobType=2 JobProcess=21 Floor=1 WarehousingType=0 "
              "EmployeeCode=W12");
    EXPECT_EQ(events[1],
              "Worker Setup Error.Not Found JobManager. JobArea=07 JobType=2 JobProcess=21 Floor=2 WarehousingType=1 "
              "EmployeeCode=W13");
    EXPECT_TRUE(setup->GetEntries().empty());

    // Applying again removes the workers first; the offset goes on, and after 3.9 starts at 0.7.
    const CString firstName = workers[0]->GetName();
    // Two workers a run at steps of 0.5: the first run used 0.9 and 1.4, this one uses 1.9 and
    // 2.4, the third 2.9 and 3.4, and the fourth 3.9 and then 0.7.
    EXPECT_EQ(setup->ApplySetup(), 1);
    std::vector<CGLInstructionListMan*> again = Workers(j);
    ASSERT_EQ(again.size(), 2u);
    // The name was copied before this run because the pointers in workers must not be used once
    // their workers are removed. Finding nothing also shows that the new workers got other names.
    EXPECT_EQ(doc.FindElementByName(firstName), nullptr);
    EXPECT_EQ(j->m_listIdleWorkers.GetCount(), 2);
    EXPECT_FLOAT_EQ(again[0]->GetX(), 4.0f + 1.9f);
    EXPECT_FLOAT_EQ(again[1]->GetX(), 4.0f + 2.4f);
    setup->ApplySetup();
    setup->ApplySetup();
    again = Workers(j);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_FLOAT_EQ(again[0]->GetX(), 4.0f + 3.9f);
    EXPECT_FLOAT_EQ(again[1]->GetX(), 4.0f + 0.7f);
}

TEST_F(WorkerSetupTest, TheFirstOfTwoEqualManagersTakesEveryLineAndAPresetsWarehousingTypeCounts) {
    CGLJobManager* first = Manager("J1", 0.0f, 0.0f, 0, "06", "1", "13");
    CGLJobManager* second = Manager("J2", 10.0f, 0.0f, 0, "06", "1", "13");
    // This manager is given no area, type, process or warehousing type, so its own start values
    // have to match 06, 1, 13 and 1. It is linked in one direction only, which is enough to be
    // staffed.
    auto* preset = new CGLWarehousingWithPalletJM;
    preset->SetDeviceNameEx("WJ", FALSE);
    preset->SetElementNumberOnly(++number);
    preset->SetDocument(&doc);
    doc.AddElement(preset, TRUE);
    preset->SetPosition(20.0f, 0.0f, 0.0f);
    setup->AddControlLink1("ControlConnect1", preset);
    // An element linked there that is no job manager is passed over.
    auto* other = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "NOT_A_MANAGER", ++number, &doc);
    doc.AddElement(other, TRUE);
    setup->AddControlLink1("ControlConnect1", other);
    WriteFile(scratch.file("staff.dat"), "06,1,13,1,0,A1\n06,1,13,1,0,A2\n06,1,13,1,1,E001\n");
    setup->SetSetupFile("staff.dat");
    EXPECT_EQ(setup->ApplySetup(), 1);
    // J1 and J2 fit A1 and A2 equally well, and the lines are not shared out between them.
    EXPECT_EQ(Workers(first).size(), 2u);
    EXPECT_TRUE(Workers(second).empty());
    const std::vector<CGLInstructionListMan*> warehousing = Workers(preset);
    ASSERT_EQ(warehousing.size(), 1u);
    EXPECT_EQ(warehousing[0]->GetEmployeeCode(), "E001");
    EXPECT_TRUE(Events().empty());
}

TEST_F(WorkerSetupTest, AMissingFileOrNoChosenFileLeavesTheManagersTheirWorkers) {
    CGLJobManager* j = Manager("J", 0.0f, 0.0f, 0, "06", "1", "13");
    AddWorker(j, "KEPT");
    setup->SetSetupFile("absent.dat");
    // A file that cannot be opened ends the run with 0 before any worker is removed, so KEPT stays
    // linked.
    EXPECT_EQ(setup->ApplySetup(), 0);
    EXPECT_EQ(Events(), std::vector<std::string>{"absent.dat Open Error. "});
    EXPECT_EQ(Workers(j).size(), 1u);

    // Opening the sheet forgets the file; OK then changes nothing.
    ASSERT_EQ(setup->EditProperties(), 1);
    EXPECT_EQ(setup->GetSetupFile(), "*.dat");
    // With the bare pattern as file name nothing is applied, yet the result is 1, unlike the 0 for
    // a file that cannot be opened.
    EXPECT_EQ(setup->ApplyProperties(), 1);
    EXPECT_EQ(Workers(j).size(), 1u);
    EXPECT_NE(doc.FindElementByName("KEPT"), nullptr);
    setup->DestroyProperties();
}

TEST_F(WorkerSetupTest, StartValuesRecordCreationAndTheDeviceRow) {
    EXPECT_EQ(setup->GetSetupFile(), "*.dat");
    EXPECT_FLOAT_EQ(setup->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(setup->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(setup->GetHeight(), 0.6f);
    EXPECT_FLOAT_EQ(setup->GetColor1Blue(), 0.8f);

    setup->SetSetupFile("team\\staff.dat");
    CArchive out;
    setup->Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    CGLWorkerSetupManager read;
    CArchive in(bytes);
    read.Serialize(in);
    EXPECT_EQ(read.GetSetupFile(), "team\\staff.dat");
    CArchive again;
    read.Serialize(again);
    EXPECT_EQ(again.TakeBuffer(), bytes);
    // The element's record ends with the version 1 and the file name.
    CArchive tail;
    tail << int32_t(1) << CString("team\\staff.dat");
    const std::vector<uint8_t> expectedTail = tail.TakeBuffer();
    // With fewer bytes the iterator below would start before the buffer, so this check has to stop
    // the test first.
    ASSERT_GE(bytes.size(), expectedTail.size());
    EXPECT_TRUE(std::equal(expectedTail.begin(), expectedTail.end(), bytes.end() - expectedTail.size()));

    EXPECT_EQ(setup->CreateInstance(), nullptr);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "CGLWorkerSetupManager::Create() not implemented!");

    const AddDeviceRow* row = FindAddDeviceRow(33207);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &doc));
    EXPECT_EQ(GetAddDeviceClass(*row), RUNTIME_CLASS(CGLWorkerSetupManager));
    EXPECT_STREQ(row->prefix, "WORKER_SETUP_MANAGER_");
}

// Allows 3 steps per channel, since a share such as 0.3 comes to 76.5 of 255 and may round either
// way. The bytes widen to int before the subtraction, so a darker pixel gives a negative
// difference, not a wrapped one. The alpha byte is not compared.
bool IsColour(const std::array<uint8_t, 4>& pixel, int r, int g, int b) {
    return std::abs(pixel[0] - r) <= 3 && std::abs(pixel[1] - g) <= 3 && std::abs(pixel[2] - b) <= 3;
}

TEST(WorkerSetupManagerDraw, FormOneStandsOnAPalletLikeBase) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    CGLWorkerSetupManager setup;
    setup.SetLength(3.0f);
    setup.SetWidth(3.0f);
    // Seen from above: the centre shows the box in colour 1; the rim (outside the box's 0.9 of the
    // size) shows the base in (0.4, 0.2, colour 1's blue) with form 1, colour 1 otherwise.
    const struct {
        int form;
        // The values are the colour shares times 255: 0.4, 0.2 and 0.8 give 102, 51 and 204.
        int rim[3];
    } cases[] = {{1, {102, 51, 204}}, {0, {76, 76, 204}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        setup.SetForm(c.form);
        gl->ResetToPlanView(2.0);
        // Colour and depth are cleared for each form, so nothing drawn for form 1 can hide or
        // stand in for the drawing of form 0.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setup.Draw(nullptr, 0, 1);
        const auto centre = gl->Project(0.0, 0.0, 0.0);
        // With a size of 3 the box reaches 1.35 from the centre and the base 1.5, so 1.45 hits the
        // base alone.
        const auto rim = gl->Project(1.45, 0.0, 0.0);
        EXPECT_TRUE(IsColour(gl->ReadPixel(int(centre[0]), int(centre[1])), 76, 76, 204));
        EXPECT_TRUE(IsColour(gl->ReadPixel(int(rim[0]), int(rim[1])), c.rim[0], c.rim[1], c.rim[2]));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    gl->Reset();
}

} // namespace
