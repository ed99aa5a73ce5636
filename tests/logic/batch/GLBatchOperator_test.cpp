// The batch operator and the schedule manager: batch file names, the schedule file and the result
// files, batches offered to managers and sources, finishing reports, start conditions and records.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BatchDeviceModel.h"
#include "common/DrawnExtent.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "fw/ui/ContextMenuHost.h"
#include "propsheet/GeneralDialog.h"
#include "core/doc/AddDeviceTable.h"
#include "core/log/EventLog.h"
#include "fw/ui/CommandTable.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/StringArrayObject.h"
#include "logic/batch/BatchDeviceSchedInfo.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/jobs/GLBypassPickingJM.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/picking/GLPickingJobRequestRouter.h"

// The picking manager, taking every batch offered and keeping what it was offered.
class PickingManagerTaker : public CGLPickingHojyuuJM {
public:
    // Each offer is kept as batch number, path, picking and terminal joined by bars, so one string
    // comparison checks all four arguments.
    std::vector<std::string> offers;
    // The base class is not called, so no batch data is read. Because the class is still a picking
    // manager, the operator waits for its finishing report, which it does not do for BatchTaker.
    int ParseCommandCode(CString code, CString path, CString picking, CString terminal) override {
        offers.push_back((code + "|" + path + "|" + picking + "|" + terminal).str());
        return 1;
    }
};

namespace {

// A device that answers the batch start as told and keeps the batch-over notices.
class BatchTaker : public CGLElement {
public:
    // 1 takes the batch and 0 refuses it.
    int answer = 1;
    std::vector<std::string> offers, finished;
    int ParseCommandCode(CString code, CString path, CString picking, CString terminal) override {
        offers.push_back((code + "|" + path + "|" + picking + "|" + terminal).str());
        return answer;
    }
    // The operator's notice that a batch is over carries only the batch file path.
    int OnMessageHook(CString path) override { finished.push_back(path.str()); return 0; }
};

// Binary mode keeps line ends as they are, so the tests can tell \r\n from \n.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// disk when the function returns.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The title splits into batch 045, area K1, picking 02 and terminal 03. The tests do not write a
// file of this name; they use the path as a key and as text.
const char* const kPath = "d\\E045K10203.csv";

// The base model is built first, so the operator can be added in a member initializer, before the
// constructor body names the document and sets the run's start to 06:00.
struct OperatorModel : BatchModel {
    ScratchDir scratch;
    CGLBatchOperator* op = Add(new CGLBatchOperator, "BATCH_OPERATOR_00001");

    // The model stands in the scratch folder, apart from the folder the program works in.
    OperatorModel() {
        doc.SetPathName(scratch.file("plant.emu").c_str());
        doc.SetStartDateTime(COleDateTime(2005, 3, 14, 6, 0, 0));
        doc.ResetClock();
    }
    // A link has two ends, and each device must know the other. In these tests ControlConnect1
    // joins managers and ControlConnect2 joins sources.
    void Link(const char* name, CGLElement* device) {
        op->AddControlLink1(name, device);
        device->AddControlLink2(name, op);
    }
    // The four fields come from the path through the same parser the file name tests check. The
    // operator takes over the new entry. Status 1 means waiting, 0 unspecified, 2 running and 3
    // finished.
    CGLBatchOperatorInfo* AddEntry(const char* path, int status = 1) {
        CString batchNo, area, picking, terminal;
        ParseBatchFileTitle(path, batchNo, area, picking, terminal);
        auto* entry = new CGLBatchOperatorInfo(path, batchNo, area, picking, terminal);
        entry->m_nStatus = status;
        op->AddBatch(entry);
        return entry;
    }
    template <class T>
    T* Linked(const char* connection, const char* name, T* device) {
        Add(device, name);
        Link(connection, device);
        return device;
    }
    CGLJobManager* Manager(const char* name, const char* area) {
        auto* jm = Linked("ControlConnect1", name, new CGLJobManager);
        jm->m_strJobArea = area;
        return jm;
    }
};

} // namespace

// ---- File names ---------------------------------------------------------------------------------

TEST(BatchFileNames, TitlesAreCutIntoTheirFourFieldsAndPathsAtEitherSeparator) {
    // Fields are cut from the right: two characters of terminal, two of picking, two of area, and
    // what remains after the E is the batch number. So E12AB010 gives 10, B0, 2A and 1. EAB0102
    // leaves nothing for the number, and 1234 is too long, so both are refused. The extension may
    // be absent, but the E must be a capital.
    struct Case {
        const char* path;
        int ok;
        const char *batchNo, *area, *picking, *terminal;
    } cases[] = {
        {"E045K10203.csv", 1, "045", "K1", "02", "03"},
        {"E9ZZ0001.txt", 1, "9", "ZZ", "00", "01"},
        {"E12AB0102", 1, "12", "AB", "01", "02"},
        {"E12AB010", 1, "1", "2A", "B0", "10"},
        {"x/y\\E1AB0102.csv", 1, "1", "AB", "01", "02"},
        {"EAB0102", 0, "", "", "", ""},
        {"e1AB0102.csv", 0, "", "", "", ""},
        {"F1AB0102.csv", 0, "", "", "", ""},
        {"E1234AB0102.csv", 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        CString batchNo, area, picking, terminal;
        EXPECT_EQ(ParseBatchFileTitle(c.path, batchNo, area, picking, terminal), c.ok) << c.path;
        EXPECT_EQ(IsBatchFileName(c.path), c.ok == 1) << c.path;
        // On refusal all four fields must stay empty, so a rejected name gives just the three
        // slashes.
        EXPECT_EQ(batchNo + "/" + area + "/" + picking + "/" + terminal,
                  CString(c.batchNo) + "/" + c.area + "/" + c.picking + "/" + c.terminal)
            << c.path;
    }
    EXPECT_EQ(StripBatchFilePrefix("d\\E045K10203.csv"), "045K10203.csv");
    EXPECT_EQ(StripBatchFilePrefix("d/E9ZZ0001.csv"), "9ZZ0001.csv");
    EXPECT_EQ(StripBatchFilePrefix("d\\E12AB0102.csv"), "12AB0102.csv");
    // A title needs an extension after the last separator. The dot in the folder a.b does not
    // count, so this path and the bare name both give an empty title.
    EXPECT_EQ(GetPathTitle("a.b\\file"), "");
    EXPECT_EQ(GetPathTitle("a.b/file.csv"), "file");
    EXPECT_EQ(GetPathTitle("file"), "");
    CString folder, file;
    // The folder keeps its closing separator, of either kind, so folder plus file gives back the
    // path. Without a separator the folder is empty.
    SplitPath("x/y/E1AB0102.csv", folder, file);
    EXPECT_EQ(folder + "|" + file, "x/y/|E1AB0102.csv");
    SplitPath("c:\\w\\E1AB0102.csv", folder, file);
    EXPECT_EQ(folder + "|" + file, "c:\\w\\|E1AB0102.csv");
    SplitPath("E1AB0102.csv", folder, file);
    EXPECT_EQ(folder + "|" + file, "|E1AB0102.csv");
}

// ---- Schedule manager ---------------------------------------------------------------------------

namespace {
// Nine columns make a row. R4 has eight and R5 has ten, so both are dropped. R2 has blanks around
// its device name and ends in \r\n, which must not reach the stored texts, and R3 names a device
// the model does not have.
const char* const kSchedule =
    "ID,DEVICE,MEMO,START,END,F5,F6,F7,F8\n"
    "R1,IP2_00001,m1,05/03/14 08:00,05/03/14 08:02,a,b,c,d\n"
    "R2, IP2_00001 ,m2,05/03/14 08:01,05/03/14 08:04,e,f,g,h\r\n"
    "R3,IP2_00002,m3,05/03/14 08:03,05/03/14 08:05,i,j,k,l\n"
    "R4,IP2_00001,m4,05/03/14 08:03,05/03/14 08:05,i,j,k\n"
    "R5,IP2_00001,m5,05/03/14 08:03,05/03/14 08:05,i,j,k,l,m\n";

struct ScheduleModel : OperatorModel {
    // Both members are added after the operator, since the base class is complete by the time they
    // are initialized.
    HearingScheduleManager* manager = Add(new HearingScheduleManager, "MANAGER");
    CGLBatchDevice* ip = Device("IP2_00001");

    ScheduleModel() {
        // The casts give the two pointers the common type a braced list needs. Linking both lets
        // one schedule reach the batch device and the operator.
        for (CGLElement* e : {static_cast<CGLElement*>(ip), static_cast<CGLElement*>(op)}) {
            manager->AddControlLink1(CGLBatchDeviceManager::kLinkName, e);
            e->AddControlLink2(CGLBatchDeviceManager::kLinkName, manager);
        }
    }
    // Naming the file reads nothing; ApplyProperties() does the reading and passes the rows on.
    // The file therefore has to be written first.
    void Apply(const std::string& text) {
        WriteFile(scratch.file("ScheduleData.csv"), text);
        manager->SetDataFileName(scratch.file("ScheduleData.csv").c_str());
        manager->ApplyProperties();
    }
    std::vector<std::string> Column(const CObList& rows, int column) {
        std::vector<std::string> texts;
        for (CObject* o : rows) texts.push_back(static_cast<CStringArrayObject*>(o)->m_texts[column].str());
        return texts;
    }
};
} // namespace

// Dates come in as year/month/day and are kept as month/day/year: 05/03/14 08:00 becomes
// 03/14/2005 08:00:00. The run's start moves from 06:00 to the 08:00 of R1. The batch device gets
// only its own two rows, while the operator gets all three, whatever device they name.
TEST(BatchScheduleManager, TheScheduleIsReadDistributedAndSetsTheStart) {
    ScheduleModel m;
    m.Apply(kSchedule);
    EXPECT_EQ(m.Column(m.manager->GetRows(), 0), (std::vector<std::string>{"R1", "R2", "R3"}));
    EXPECT_EQ(m.Column(m.manager->GetRows(), 3),
              (std::vector<std::string>{"03/14/2005 08:00:00", "03/14/2005 08:01:00", "03/14/2005 08:03:00"}));
    EXPECT_EQ(m.Column(m.manager->GetRows(), 1)[1], "IP2_00001");
    EXPECT_EQ(m.doc.GetStartDateTime().Format("%m/%d/%Y %H:%M:%S"), "03/14/2005 08:00:00");
    EXPECT_EQ(m.ip->GetSchedule().GetCount(), 2);
    EXPECT_EQ(m.Column(m.op->GetScheduleRows(), 0), (std::vector<std::string>{"R1", "R2", "R3"}));

    // An unreadable file, or one holding only the header, leaves no rows and the start alone.
    m.doc.SetStartDateTime(COleDateTime(2001, 1, 1, 0, 0, 0));
    m.manager->SetDataFileName(m.scratch.file("missing.csv").c_str());
    m.manager->ApplyProperties();
    EXPECT_TRUE(m.manager->GetRows().IsEmpty());
    m.Apply("ID,DEVICE,MEMO,START,END,F5,F6,F7,F8\n");
    EXPECT_TRUE(m.manager->GetRows().IsEmpty());
    EXPECT_EQ(m.doc.GetStartDateTime().Format("%Y"), "2001");
}

TEST(BatchScheduleManager, TheCenturyComesFromTheTwoDigitYear) {
    // Years from 84 up belong to 19xx and years below to 20xx: 84 gives 1984, 83 gives 2083.
    // Shortening is the exact reverse and drops the seconds.
    struct Case {
        const char *text, *full;
    } cases[] = {
        {"84/12/31 23:00", "12/31/1984 23:00:00"}, {"00/01/01 00:00", "01/01/2000 00:00:00"},
        {"85/01/02 08:00", "01/02/1985 08:00:00"}, {"83/01/02 08:00", "01/02/2083 08:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandScheduleDate(c.text), c.full) << c.text;
        EXPECT_EQ(ShortScheduleDate(c.full), c.text) << c.text;
    }
}

// The result file opens with the schedule rows as read, then gets one line per finished batch. In
// such a line the memo is empty and the last two columns hold the actual start and end, in the
// short form, in place of c and d. An ID not in the schedule, such as NONE, writes nothing.
TEST(BatchScheduleManager, FinishedBatchesGoToTheNextNumberedResultFile) {
    ScheduleModel m;
    m.Apply(kSchedule);
    m.manager->LogFinishedRow("R1", "03/14/2005 08:00", "03/14/2005 08:02");
    m.manager->LogFinishedRow("NONE", "03/14/2005 08:00", "03/14/2005 08:02");
    m.manager->LogFinishedRow("R2", "03/14/2005 08:01", "03/14/2005 08:04");
    // The file is closed before it is read, so that buffered lines are on disk.
    m.manager->CloseResultFile();
    EXPECT_EQ(ReadFile(m.scratch.file("ScheduleData01.csv")),
              "R1,IP2_00001,m1,05/03/14 08:00,05/03/14 08:02,a,b,c,d\n"
              "R2,IP2_00001,m2,05/03/14 08:01,05/03/14 08:04,e,f,g,h\n"
              "R3,IP2_00002,m3,05/03/14 08:03,05/03/14 08:05,i,j,k,l\n"
              "R1,IP2_00001,,05/03/14 08:00,05/03/14 08:02,a,b,05/03/14 08:00,05/03/14 08:02\n"
              "R2,IP2_00001,,05/03/14 08:01,05/03/14 08:04,e,f,05/03/14 08:01,05/03/14 08:04\n");

    // The number follows the newest file of the pattern, and starts again after 99.
    namespace fs = std::filesystem;
    const auto now = fs::file_time_type::clock::now();
    // The file just written would be the newest of the pattern and decide the number, so it goes
    // first.
    fs::remove(m.scratch.file("ScheduleData01.csv"));
    WriteFile(m.scratch.file("ScheduleData11.csv"), "");
    WriteFile(m.scratch.file("ScheduleData03.csv"), "");
    // The times are set by hand because files written in quick succession are hard to tell apart
    // by age. 03 is one hour old and 11 two, so 03 is the newest and the next is 04, although 11
    // is the higher number.
    fs::last_write_time(m.scratch.file("ScheduleData11.csv"), now - std::chrono::hours(2));
    fs::last_write_time(m.scratch.file("ScheduleData03.csv"), now - std::chrono::hours(1));
    EXPECT_EQ(fw::GetPathFileName(m.manager->MakeResultFileName()), "ScheduleData04.csv");
    fs::remove(m.scratch.file("ScheduleData11.csv"));
    fs::remove(m.scratch.file("ScheduleData03.csv"));
    // With 99 as the only file the count wraps to 01, which keeps the number at two digits.
    WriteFile(m.scratch.file("ScheduleData99.csv"), "");
    EXPECT_EQ(fw::GetPathFileName(m.manager->MakeResultFileName()), "ScheduleData01.csv");
}

// SetDataFileName() takes the name as given, while SetDataFileNameParam() checks it. Absolute
// paths, drive letters, an empty name and paths that climb out are refused, and the old name
// stays. a/../../x.csv enters one folder but goes up two, so it ends outside. A subfolder is
// accepted and keeps its separator.
TEST(BatchScheduleManager, AMessageMayNameOnlyAFileInsideTheModelFolder) {
    ScheduleModel m;
    m.manager->SetDataFileName("ScheduleData.csv");
    for (const char* refused : {"/tmp/x.csv", "..\\x.csv", "a/../../x.csv", "C:\\x.csv", ""}) {
        m.manager->SetDataFileNameParam(refused);
        EXPECT_EQ(m.manager->GetDataFileName(), "ScheduleData.csv") << refused;
    }
    EXPECT_TRUE(m.Logged(" DataFileName Refused : /tmp/x.csv "));
    m.manager->SetDataFileNameParam("sub\\Plan.csv");
    EXPECT_EQ(m.manager->GetDataFileName(), "sub\\Plan.csv");
}

// ---- Dispatch -----------------------------------------------------------------------------------

TEST(BatchOperator, ABatchIsOfferedToManagersByAreaAndToSources) {
    // The batch is for area K1. The manager of K1 and the one with an empty area take it, the one
    // of K2 does not. Once somebody has taken it the entry goes from waiting to running.
    OperatorModel m;
    auto* picking = m.Linked("ControlConnect1", "PICK", new PickingManagerTaker);
    CGLJobManager* k1 = m.Manager("JM_K1", "K1");
    CGLJobManager* any = m.Manager("JM_ANY", "");
    CGLJobManager* k2 = m.Manager("JM_K2", "K2");
    auto* pallets = m.Linked("ControlConnect2", "PALLETS", new CGLPalletSource);
    // The plain device hangs on the source connection and would take a batch if asked. Its empty
    // offer list shows that being linked there is not enough.
    auto* bystander = m.Linked("ControlConnect2", "BYSTANDER", new BatchTaker);
    // Folding-container sources load the batch file of their own area (its title becomes their
    // sequence ID); one of another area is left alone.
    auto* oricon = m.Linked("ControlConnect2", "ORICON", new CGLOriconSource);
    oricon->SetArea("K1");
    auto* otherArea = m.Linked("ControlConnect2", "ORICON_K2", new CGLOriconSource);
    otherArea->SetArea("K2");
    CGLBatchOperatorInfo* entry = m.AddEntry(kPath);
    m.op->ProcessWaitingBatches();

    EXPECT_EQ(picking->offers, (std::vector<std::string>{"045|d\\E045K10203.csv|02|03"}));
    EXPECT_EQ(k1->m_strBatchFilePath, kPath);
    EXPECT_EQ(any->m_strBatchFilePath, kPath);
    EXPECT_EQ(k2->m_strBatchFilePath, "");
    EXPECT_EQ(entry->m_nStatus, 2);
    EXPECT_EQ(entry->m_bDispatched, 1);
    // Only the picking manager is waited for. The two plain managers took the batch as well but do
    // not appear in the list.
    ASSERT_EQ(entry->GetWaitingDevices().GetCount(), 1);
    EXPECT_EQ(entry->GetWaitingDevices().GetHead(), "PICK");
    // One start line is logged for each manager that took the batch: PICK, JM_K1 and JM_ANY.
    EXPECT_EQ(m.CountLogged("d\\,E045K10203.csv,BATCH_OPERATOR_00001,"), 3);
    EXPECT_EQ(oricon->GetSequenceId(), "E045K10203");
    EXPECT_EQ(otherArea->GetSequenceId(), "");
    (void)pallets;
    EXPECT_TRUE(bystander->offers.empty());
}

// The picking field of these names is D5 or F5. The plain manager finds it as its picking type,
// while the other device is offered the batch number and path with picking and terminal left
// empty.
TEST(BatchOperator, APickingKindOfDOrFIsPassedToPlainManagers) {
    for (const char* path : {"d\\E045K1D503.csv", "d\\E045K1F503.csv"}) {
        OperatorModel m;
        auto* taker = new BatchTaker;
        m.Linked("ControlConnect1", "OTHER", taker);
        CGLJobManager* jm = m.Manager("JM", "K1");
        m.AddEntry(path);
        m.op->ProcessWaitingBatches();
        // In the path the folder and separator take positions 0 and 1, E is 2, the number 3 to 5
        // and the area 6 and 7, so the picking field starts at 8.
        EXPECT_EQ(jm->m_strPickingType, CString(path).Mid(8, 2)) << path;
        EXPECT_EQ(taker->offers, (std::vector<std::string>{"045|" + std::string(path) + "||"}));
    }
}

// A manager whose job area is none of the batch's areas takes the batch only when it serves one
// of them: the task master through its area table, the plain manager never.
TEST(BatchOperator, AManagerOfAnotherJobAreaTakesTheBatchWhenItServesOneOfItsAreas) {
    // The title gives the area nn, and K3 is added to the entry's area list. The table row of Z9
    // holds K1 and K3, so that task master takes the batch. The row of Z8 holds K2 and K4, so the
    // other one does not. The plain manager also has job area Z9 but looks at no table.
    OperatorModel m;
    const std::string table = (m.scratch.path() / "area.dat").string();
    WriteFile(table, "Z9,K1,K3\r\nZ8,K2,K4\r\n");
    auto* master = m.Linked("ControlConnect1", "PTM", new CGLBypassPickingJM);
    master->m_strJobArea = "Z9";
    master->m_strPickingType = "A1";  // no picking data of its own to read for the batch
    master->m_bMultiAreaPicking = 1;
    master->m_readerAreaTable.ReadFile(table.c_str(), 0);
    auto* other = m.Linked("ControlConnect1", "PTM_Z8", new CGLBypassPickingJM);
    other->m_strJobArea = "Z8";
    other->m_strPickingType = "A1";
    other->m_bMultiAreaPicking = 1;
    other->m_readerAreaTable.ReadFile(table.c_str(), 0);
    // Checked before the dispatch, since an unread table would make the master refuse for the
    // wrong reason.
    ASSERT_EQ(master->GetAreaTable().GetRecordCount(), 2);
    CGLJobManager* plain = m.Manager("JM", "Z9");
    CGLBatchOperatorInfo* entry = m.AddEntry("d\\E045nn0203.csv");
    entry->m_areaList.AddTail("K3");
    m.op->ProcessWaitingBatches();
    EXPECT_EQ(master->m_strBatchFilePath, "d\\E045nn0203.csv");
    EXPECT_EQ(other->m_strBatchFilePath, "");
    EXPECT_EQ(plain->m_strBatchFilePath, "");
    EXPECT_EQ(entry->m_nStatus, 2);
}

// The entry keeps status 1 after the refusal, so status alone does not tell whether a batch may be
// offered. Three passes must still give one offer and one log line, otherwise each step would add
// another.
TEST(BatchOperator, ABatchNobodyTakesIsLoggedOnceAndNeverOfferedAgain) {
    OperatorModel m;
    auto* taker = m.Linked("ControlConnect1", "T", new BatchTaker);
    taker->answer = 0;
    CGLBatchOperatorInfo* entry = m.AddEntry(kPath);
    for (int i = 0; i < 3; ++i) m.op->ProcessWaitingBatches();
    EXPECT_EQ(taker->offers.size(), 1u);
    EXPECT_EQ(entry->m_nStatus, 1);
    EXPECT_EQ(m.CountLogged(" [JM( Area BATCH_OPERATOR_00001)] : d\\E045K10203.csv Is Not Started Batch Management. "),
              1);
}

// The terminal field of E045K102AH is AH, which sends the batch along the TargetDeviceConnect2
// link instead of to the managers. The taker would accept any offer, so its empty list shows that
// it was not asked.
TEST(BatchOperator, AnAHBatchGoesToTheWarehouseHostOnly) {
    OperatorModel m;
    auto* taker = m.Linked("ControlConnect1", "T", new BatchTaker);
    auto* first = m.Linked("TargetDeviceConnect2", "HOST", new CGLAutoWareHouseSIM);
    CGLBatchOperatorInfo* entry = m.AddEntry("d\\E045K102AH.csv");
    m.op->ProcessWaitingBatches();
    EXPECT_TRUE(taker->offers.empty());
    // Dispatched and running are separate facts: the entry is marked as handed out while its
    // status is still waiting.
    EXPECT_EQ(entry->m_bDispatched, 1);
    EXPECT_EQ(entry->m_nStatus, 1);  // an On Line host takes no trigger file
    (void)first;
}

// ---- Finishing ----------------------------------------------------------------------------------

TEST(BatchOperator, ABatchFinishesWhenItsLastPickingManagerReports) {
    // Two picking managers took the batch, so both stand on its waiting list. Each report strikes
    // out its sender, and the batch finishes when the list is empty. The call answers 1 either
    // way, so the status has to be read to know whether the batch is over.
    OperatorModel m;
    auto* a = m.Linked("ControlConnect1", "PICK_A", new PickingManagerTaker);
    auto* b = m.Linked("ControlConnect1", "PICK_B", new PickingManagerTaker);
    CGLBatchOperatorInfo* entry = m.AddEntry(kPath);
    m.op->ProcessWaitingBatches();
    ASSERT_EQ(entry->m_nStatus, 2);
    EXPECT_EQ(m.op->FinishBatchByTwoKeys("045", "K1", a), 1);
    EXPECT_EQ(entry->m_nStatus, 2);
    EXPECT_EQ(m.op->FinishBatchByTwoKeys("045", "K1", b), 1);
    EXPECT_EQ(entry->m_nStatus, 3);
    EXPECT_EQ(m.CountLogged("d\\,E045K10203.csv,BATCH_OPERATOR_00001,"), 3);  // two starts, one end

    // Plain managers do not wait: the first report finishes.
    OperatorModel n;
    CGLJobManager* jm = n.Manager("JM", "K1");
    // JM2 takes the batch too but never reports. As no plain manager is on the waiting list, the
    // report of JM is enough.
    n.Manager("JM2", "K1");
    CGLBatchOperatorInfo* plain = n.AddEntry(kPath);
    n.op->ProcessWaitingBatches();
    ASSERT_EQ(plain->m_nStatus, 2);
    EXPECT_EQ(n.op->FinishBatchByTwoKeys("045", "K1", jm), 1);
    EXPECT_EQ(plain->m_nStatus, 3);
}

// A four-key report must match batch number, area, picking and terminal. When the batch ends, each
// device linked through either connection is told its path once, whoever sent the report.
TEST(BatchOperator, AFourKeyReportFinishesAtOnceAndEveryLinkedDeviceHearsOfIt) {
    OperatorModel m;
    m.doc.SetClockTimeOfDay(9 * 3600 + 30 * 60, -1);
    m.Linked("ControlConnect1", "PICK_A", new PickingManagerTaker);
    auto* taker = m.Linked("ControlConnect1", "T", new BatchTaker);
    auto* source = m.Linked("ControlConnect2", "S", new BatchTaker);
    CGLBatchOperatorInfo* entry = m.AddEntry(kPath);
    CGLBatchOperatorInfo* idle = m.AddEntry("d\\E046K10203.csv", 0);
    m.op->ProcessWaitingBatches();
    ASSERT_EQ(entry->m_nStatus, 2);

    // Reports for a batch that is not running, or keys that match nothing, change nothing.
    EXPECT_EQ(m.op->FinishBatchByFourKeys("046", "K1", "02", "03", taker), 1);
    EXPECT_EQ(m.op->FinishBatchByFourKeys("045", "K1", "02", "", taker), 1);
    EXPECT_EQ(idle->m_nStatus, 0);
    EXPECT_EQ(entry->m_nStatus, 2);
    EXPECT_TRUE(taker->finished.empty());

    // All four keys match now, but PICK_A is still on the waiting list and the sender is another
    // device, so the batch goes on.
    EXPECT_EQ(m.op->FinishBatchByFourKeys("045", "K1", "02", "03", taker), 1);
    EXPECT_EQ(entry->m_nStatus, 2);  // the picking manager still waits
    EXPECT_TRUE(taker->finished.empty());
    // The picking router's report finishes the batch at once; the router is freed by the notice.
    auto* router = m.Linked("ControlConnect1", "ROUTER", new CGLPickingJobRequestRouter);
    router->m_strBatchFile = kPath;
    EXPECT_EQ(m.op->FinishBatchByFourKeys("045", "K1", "02", "03", router), 1);
    EXPECT_EQ(entry->m_nStatus, 3);
    // The end is the model's clock at the report, 09:30, written to the minute.
    EXPECT_EQ(entry->m_strEndTime, "03/14/2005 09:30");
    EXPECT_TRUE(m.Logged("d\\,E045K10203.csv,BATCH_OPERATOR_00001,03/14/2005 09:30"));
    EXPECT_EQ(taker->finished, std::vector<std::string>{kPath});
    EXPECT_EQ(source->finished, std::vector<std::string>{kPath});
    EXPECT_EQ(router->m_strBatchFile, "");
}

// ---- Start conditions ---------------------------------------------------------------------------

TEST(BatchOperator, StartConditionsCombineFinishedBatchesAndTimes) {
    // The two entries give the conditions something to test: 045 in K1 is finished, 046 in K2 is
    // still running and so does not satisfy a condition that names it.
    OperatorModel m;
    CGLBatchOperatorInfo* done = m.AddEntry("d\\E045K10203.csv", 3);
    m.AddEntry("d\\E046K20203.csv", 2);
    // A batch condition matches from the start of the name: 04 and 045K1 both find 045K10203,
    // while 045K10204 does not. A time holds from the second after it, so 07:15 is 75 x 60 + 1 s
    // after 06:00. The last case mixes & and | and holds at none of the tried times, although
    // 045K1&08:00 alone does from 08:00:01.
    struct Case {
        const char* text;
        int metFrom;  // seconds after 06:00 from which it holds; -1 never
    } cases[] = {
        {"", 0},
        {"07:15", 75 * 60 + 1},
        {"03/14/2005 07:15", 75 * 60 + 1},
        {"045K1", 0},
        {"045K2", -1},
        {"046K2", -1},
        {"04", 0},
        {"045K10203", 0},
        {"045K10204", -1},
        {"045K2|08:00", 120 * 60 + 1},
        {"08:00|045K2", 120 * 60 + 1},
        {"045K1|08:00", 0},
        {"045K1&08:00", 120 * 60 + 1},
        {"045K2&08:00", -1},
        {"045K1&08:00|09:00", -1},
    };
    for (const Case& c : cases) {
        // Each limit is tried at the exact second and one second later, which pins down the strict
        // comparison.
        for (int seconds : {0, 75 * 60, 75 * 60 + 1, 120 * 60, 120 * 60 + 1, 180 * 60}) {
            m.doc.SetClockTimeOfDay(6 * 3600 + seconds, -1);
            const bool expected = c.metFrom >= 0 && seconds >= c.metFrom;
            EXPECT_EQ(m.op->IsStartConditionMet(c.text), expected) << c.text << " at +" << seconds;
        }
    }
    // The step starts a waiting entry once its own condition holds.
    auto* taker = m.Linked("ControlConnect1", "T", new BatchTaker);
    CGLBatchOperatorInfo* waiting = m.AddEntry("d\\E047K10203.csv");
    // Both halves must hold. 045K1 is finished already, so the time decides: at 07:15:00 nothing
    // is offered, at 07:15:01 the batch goes out.
    waiting->m_strStartTime = "045K1&07:15";
    m.doc.SetClockTimeOfDay(6 * 3600 + 75 * 60, -1);
    m.op->ProcessWaitingBatches();
    EXPECT_TRUE(taker->offers.empty());
    m.doc.SetClockTimeOfDay(6 * 3600 + 75 * 60 + 1, -1);
    m.op->ProcessWaitingBatches();
    EXPECT_EQ(taker->offers.size(), 1u);
    (void)done;
}

// ---- Parameters and records ---------------------------------------------------------------------

TEST(BatchOperator, StatusParameterSwitchesOnlyBetweenUnspecifiedAndWaiting) {
    // The cases run in order on the same two entries. The first entry goes to 1 and back to 0,
    // then refuses 2 and 3. The second is running and keeps its status whatever is written, so a
    // parameter can neither start, finish nor withdraw a batch.
    OperatorModel m;
    m.AddEntry(kPath, 0);
    m.AddEntry("d\\E046K10203.csv", 2);
    CMessageValue v;
    struct Case {
        int index, value, expected;
    } cases[] = {{0, 1, 1}, {0, 0, 0}, {0, 2, 0}, {0, 3, 0}, {1, 0, 2}, {1, 1, 2}};
    for (const Case& c : cases) {
        v.SetInt(c.value);
        // Parameter groups count from 1 and the getters from 0, so BatchInfo1 is entry 0.
        SetDeviceValue(m.op, FormatString("BatchInfo%d", c.index + 1), "Status", &v);
        EXPECT_EQ(m.op->GetBatchStatus(c.index), c.expected) << c.index << " " << c.value;
    }
    // The batch number can be read but not changed through the parameters. An index past the last
    // entry gives an empty text.
    v.SetString("999");
    SetDeviceValue(m.op, "BatchInfo1", "BatchNo", &v);
    EXPECT_EQ(m.op->GetBatchNo(0), "045");
    EXPECT_EQ(m.op->GetBatchNo(7), "");
}

// Each optional part of an entry is filled so that the record has something to lose: areas, start
// condition, schedule name, end time and a waiting device. Saving the loaded document must give
// the same bytes again.
TEST(BatchOperator, TheOperatorAndItsEntriesRoundTripByteForByte) {
    OperatorModel m;
    CGLBatchOperatorInfo* entry = m.AddEntry(kPath, 2);
    CStringList areas;
    areas.AddTail("K1");
    areas.AddTail("K2");
    entry->SetAreaList(areas);
    entry->m_strStartTime = "045K1|08:00";
    entry->m_strScheduleName = "IP2_00001";
    entry->m_strEndTime = "03/14/2005 08:02";
    entry->AddWaitingDevice("PICK");
    m.op->SetBatchFolder("d\\");
    CObList rows;
    // A row with no columns is the smallest case, and it must survive as a row.
    rows.AddTail(new CStringArrayObject(CStringArray()));
    m.op->SetScheduleRows(rows);
    // The local rows are gone before the document is saved, so the operator has to hold copies of
    // its own.
    DeleteAllObjects(rows);

    const std::vector<uint8_t> first = m.doc.SaveToBytes();
    BatchModel m2;
    ASSERT_TRUE(m2.doc.LoadFromBytes(first));
    auto* loaded = DynamicDownCast<CGLBatchOperator>(m2.doc.FindElementByName("BATCH_OPERATOR_00001"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetBatchCount(), 1);
    EXPECT_EQ(loaded->GetBatchInfo(0)->GetWaitingDevices().GetCount(), 1);
    EXPECT_EQ(loaded->GetBatchInfo(0)->GetStartTime(), "045K1|08:00");
    EXPECT_EQ(loaded->GetBatchFolder(), "d\\");
    EXPECT_EQ(m2.doc.SaveToBytes(), first);

    // A height of 0 is stored as it stands and read back as 1.0.
    loaded->SetHeight(0.0f);
    const std::vector<uint8_t> flat = m2.doc.SaveToBytes();
    BatchModel m3;
    ASSERT_TRUE(m3.doc.LoadFromBytes(flat));
    EXPECT_FLOAT_EQ(m3.doc.FindElementByName("BATCH_OPERATOR_00001")->GetHeight(), 1.0f);
}

// The stream is written field by field: a 1, the path, the number, area, picking, terminal and the
// status. What later layouts add is not there and keeps the value the constructor gave it, such as
// the enabled start time.
TEST(BatchOperator, AnEntryOfTheFirstSchemaEndsAfterItsStatus) {
    CArchive store;
    store << int32_t(1) << CString("p") << CString("1") << CString("AB") << CString("01") << CString("02")
          << int32_t(1);
    CArchive load(store.TakeBuffer());
    // The entry is read directly and not through the archive's object reading, so the schema
    // number has to be set by hand.
    load.SetObjectSchema(1);
    CGLBatchOperatorInfo entry;
    entry.Serialize(load);
    EXPECT_TRUE(load.IsAtEnd());
    EXPECT_EQ(entry.GetAreaNo(), "AB");
    EXPECT_EQ(entry.m_nStatus, 1);
    EXPECT_EQ(entry.m_bStartTimeEnabled, 1);
}


TEST(BatchOperator, TheAddDeviceCommandPlacesAnOperator) {
    // There is no window, so this host answers a set floor point, x 3 and z 4, as the place of the
    // mouse. It is declared before the document that points to it and so outlives it.
    class ClickHost : public RecordingHost {
    public:
        bool GetFloorPointUnderMouse(float& x, float& z) override {
            x = 3.0f, z = 4.0f;
            return true;
        }
    } clickHost;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    ui.SetKeyHeld(UiKey::Control, true);
    CKorvexDoc placing;
    CCommandTable commands;
    placing.SetHost(&clickHost);
    placing.AddDocumentCommands(commands);
    const AddDeviceRow* row = FindAddDeviceRow(33187);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    // The command only begins the placement; the device comes into being with the click below, at
    // the point the host reports. Row and command share the number 33187.
    ASSERT_TRUE(commands.Execute(33187));
    placing.OnPlacementClick();
    CGLElement* op = placing.FindElementByName("BATCH_OPERATOR_00001");
    ASSERT_NE(DynamicDownCast<CGLBatchOperator>(op), nullptr);
    EXPECT_FLOAT_EQ(op->GetX(), 3.0f);
    EXPECT_EQ(std::vector<float>({op->GetLength(), op->GetWidth(), op->GetHeight()}),
              std::vector<float>({0.8f, 1.0f, 1.0f}));
    placing.OnCloseDocument();
}

// Only a batch tied to a schedule row is reported to the manager. Both batches finish, but the
// rowless one leaves no report, so the list has one item.
TEST(BatchOperator, AFinishedBatchReportsItsOwnScheduleRow) {
    ScheduleModel m;
    m.Apply(kSchedule);
    m.doc.SetClockTimeOfDay(8 * 3600 + 10 * 60, -1);
    auto* taker = m.Linked("ControlConnect1", "T", new BatchTaker);
    // The first row gave no entry: the entry of the second row keeps that row.
    CGLBatchOperatorInfo* entry = m.AddEntry(kPath);
    // Rows count from 0, so 1 is R2. The entry is the operator's first, which means its position
    // in the list cannot stand in for the row.
    entry->m_nScheduleRow = 1;
    entry->m_strStartTime = "03/14/2005 08:01";
    CGLBatchOperatorInfo* rowless = m.AddEntry("d\\E046K10203.csv");
    m.op->ProcessWaitingBatches();
    ASSERT_EQ(entry->m_nStatus, 2);
    // An empty area in a two-key report still matches 045 in K1. The four-key report is stricter:
    // there an empty terminal matched nothing.
    m.op->FinishBatchByTwoKeys("045", "", taker);
    m.op->FinishBatchByTwoKeys("046", "K1", taker);
    EXPECT_EQ(rowless->m_nStatus, 3);
    ASSERT_EQ(m.manager->finished.size(), 1u);
    EXPECT_EQ(m.manager->finished[0].id, "R2");
    EXPECT_EQ(m.manager->finished[0].actualEnd, "03/14/2005 08:10");
}

TEST(BatchOperator, ResetEmptiesTheListsAndResetsTheServedDevices) {
    // The counter is added on top of the normal reset, which is still called, so the device
    // behaves as any other.
    struct CountingTaker : BatchTaker {
        int resets = 0;
        BOOL Reset() override {
            ++resets;
            return BatchTaker::Reset();
        }
    };
    OperatorModel m;
    auto* served = m.Linked("ControlConnect1", "T", new CountingTaker);
    auto* source = m.Linked("ControlConnect2", "S", new CountingTaker);
    m.AddEntry(kPath);
    m.op->GetFileEntryList().AddTail(new CGLBatchOperatorInfo);
    m.op->SetBatchFolder("d\\");
    // No entry matches these keys, so the request stays in the list. That gives Reset() a pending
    // one to clear.
    m.op->FinishBatchByFourKeys("1", "2", "3", "4", served);
    ASSERT_EQ(m.op->GetFourKeyRequests().size(), 1u);
    EXPECT_EQ(m.op->Reset(), 1);
    EXPECT_TRUE(m.op->GetFourKeyRequests().empty());
    EXPECT_EQ(m.op->GetBatchCount(), 0);
    EXPECT_TRUE(m.op->GetFileEntryList().IsEmpty());
    EXPECT_EQ(m.op->GetBatchFolder(), "");
    // Managers on ControlConnect1 are reset along with the operator, sources on ControlConnect2
    // are not.
    EXPECT_EQ(served->resets, 1);
    EXPECT_EQ(source->resets, 0);
}

TEST(BatchOperator, ANewOperatorWritesItsDefaultsAndReadsThemBack) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    // The path of the defaults file is shared by the whole program. It is kept here and put back
    // at the end, so that other tests do not read the scratch file.
    const CString previous = GetDefaultParametersPath();
    SetDefaultParametersPath(scratch.file("Vemo.ini").c_str());
    CGLBatchOperator first;
    // The sizes are set before Init(), because with no file yet Init() writes the values the
    // device has at that moment.
    first.SetDimensions(0.8f, 1.0f, 1.0f);
    first.Init();
    const std::string written = ReadFile(scratch.file("Vemo.ini"));
    EXPECT_NE(written.find("[CGLBatchOperator]\r\nLength=0.800000\r\nHeight=1.000000\r\nWidth=1.000000\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("Color_1_Red="), std::string::npos) << written;
    // Now the section exists, so the second operator takes its length from it instead of writing
    // its own.
    WriteFile(scratch.file("Vemo.ini"), "[CGLBatchOperator]\r\nLength=2.5\r\n");
    CGLBatchOperator second;
    second.Init();
    EXPECT_FLOAT_EQ(second.GetLength(), 2.5f);
    SetDefaultParametersPath(previous);
}

// ---- Sheets, pop-up, drawing, parameter lists ------------------------------------------------------

TEST(BatchOperator, ParametersOfferBarcodeWorldPositionAndDestination) {
    OperatorModel m;
    CPtrList list;
    m.op->BuildParameterList(&list);
    for (const char* gone : {"Color2R", "Color3B", "Form", "Power"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    // The list holds plain pointers, so its items are deleted here. The same list is filled again
    // further down.
    DeleteParameterList(&list);
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {{"BarCode", "BC-7"}, {"Destination", "DEST"}, {"XworldPosition", "1.5"},
                 {"YworldPosition", "-2"}, {"ZworldPosition", "3.25"}};
    for (const Case& c : cases) {
        CMessageValue v;
        // The values go in as text even for numbers. 1.5, -2 and 3.25 have exact float forms,
        // which allows the plain comparison below.
        v.SetString(c.value);
        ASSERT_TRUE(SetDeviceValue(m.op, c.name, "", &v)) << c.name;
    }
    EXPECT_EQ(m.op->GetBarcode(), "BC-7");
    EXPECT_EQ(m.op->GetDestination(), "DEST");
    EXPECT_EQ(std::vector<float>({m.op->GetWorldPositionX(), m.op->GetWorldPositionY(), m.op->GetWorldPositionZ()}),
              std::vector<float>({1.5f, -2.0f, 3.25f}));
    // The world position is kept apart from the placement.
    EXPECT_EQ(m.op->GetX(), 0.0f);

    // The parameter file's grouped list: the common groups without power, speed, barcode,
    // colours 2 and 3 and form.
    m.op->BuildGroupedParameterList(&list);
    for (const char* kept : {"Dimention", "Position", "Rotate", "Color1"})
        EXPECT_NE(FindParameter(&list, kept), nullptr) << kept;
    for (const char* gone : {"Power", "Speed", "BarCode", "Color2", "Color3", "Form"})
        EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    DeleteParameterList(&list);
}

// Each refused call shows a message box and otherwise does nothing: creating answers null and
// copying leaves the target alone. The two lengths differ, so a copy that did happen would show.
TEST(BatchOperator, NeitherDeviceCanBeMadeOrCopiedByTheGenericCommands) {
    ScheduleModel m;
    m.manager->SetLength(2.0f);
    CGLBatchDeviceManager other;
    other.SetLength(0.5f);
    EXPECT_EQ(m.op->CreateInstance(), nullptr);
    EXPECT_EQ(m.manager->CreateInstance(), nullptr);
    m.manager->Copy(&other);
    EXPECT_FLOAT_EQ(other.GetLength(), 0.5f);
    std::vector<std::string> texts;
    for (const auto& box : m.ui.MessageBoxes()) texts.push_back(box.text.str());
    EXPECT_EQ(texts, (std::vector<std::string>{"CGLBatchOperator::Create() not implemented!",
                                               "CGLBatchDeviceManager::Create() not implemented!",
                                               "CGLBatchDeviceManager::Copy() not implemented!"}));
}

// The sheet numbers its sizes 1 length, 2 height, 3 width, as the Chinese labels say, while
// SetDimensions() takes length, width, height. Mixing up the two orders would swap height and
// width.
TEST(BatchOperator, TheOperatorSheetEditsSizeColourAndVisibility) {
    OperatorModel m;
    m.op->SetDimensions(0.8f, 1.0f, 1.0f);
    ASSERT_EQ(m.op->EditProperties(), 1);
    CGeneralDialog* sheet = m.op->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "CGLBatchOperator");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "CGLBatchOperator");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "长度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[2], "高度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[3], "宽度");
    // Shown in the display unit: the length's factor turns 2.5 m into the shown value.
    const float factor = sheet->m_dimensionPage.m_fDimension[1] / 0.8f;
    sheet->m_dimensionPage.m_fDimension[1] = 2.5f * factor;
    EXPECT_EQ(m.op->EditProperties(), 1);  // open: brought to the front, not built again
    EXPECT_EQ(m.op->GetPropertySheet(), sheet);
    // Editing the page changes nothing on the device until this call, which copies the values
    // back.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(m.op->GetLength(), 2.5f);
    m.op->DestroyProperties();
}

// The sheet first shows ScheduleData.csv. Changing the name to Plan.csv and applying does the
// whole chain: the path is resolved, the file read and its rows handed out. Of the five data rows
// three are valid, two of them for the batch device.
TEST(BatchOperator, TheManagerSheetReadsTheChosenScheduleOnApply) {
    ScheduleModel m;
    WriteFile(m.scratch.file("Plan.csv"), kSchedule);
    ASSERT_EQ(m.manager->EditProperties(), 1);
    CGeneralDialog* sheet = m.manager->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "IP Device Manager Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "IP Device Manager");
    EXPECT_EQ(sheet->m_generalPage.m_strDataFileExt, "csv");
    EXPECT_EQ(sheet->m_generalPage.m_strDataFile, "ScheduleData.csv");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "长度");
    sheet->m_generalPage.m_strDataFile = "Plan.csv";
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    // The name is made absolute from the model's folder, the rows read and handed to the linked
    // devices.
    EXPECT_EQ(m.manager->GetDataFileName(), CString(m.scratch.file("Plan.csv").c_str()));
    EXPECT_EQ(m.manager->GetRows().GetCount(), 3);
    EXPECT_EQ(m.ip->GetSchedule().GetCount(), 2);
    EXPECT_EQ(m.op->GetScheduleRows().GetCount(), 3);
    m.manager->DestroyProperties();
}

TEST(BatchOperator, ThePopUpLinksManagersAndSourcesAndTheManagerLinksOnDoubleClick) {
    // The order of the items is part of the check, not only their presence.
    const MenuItem popup = LoadElementPopup(63);
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{33186, 33136, 33137, 33145, 33000, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));

    // The chosen item and the manager's double click go through the frame's command routing.
    ScheduleModel m;
    std::vector<UINT> routed;
    CCommandTable frame;
    // The identifier is captured by value because the loop variable changes. The routed list is
    // captured by reference, so it has to outlive the table.
    for (UINT id : {33136u, 33322u}) frame.Add(id, "", [&routed, id] { routed.push_back(id); });
    const CCommandTable* previousTable = GetFrameCommandTable();
    SetFrameCommandTable(&frame);
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previousHost = SetContextMenuHost(&menus);
    // The answer is set before the menu opens, since there is nobody to choose an item.
    menus.AnswerPopupMenu(33136);
    m.op->GetContextMenu(nullptr, 0, 0);
    EXPECT_EQ(m.manager->OpenView(), FALSE);  // no sheet opens
    // The host and the table are locals of this test but installed for the whole program. They are
    // replaced by the previous ones before the checks, so no dangling pointer stays behind.
    SetContextMenuHost(previousHost);
    SetFrameCommandTable(previousTable);
    EXPECT_EQ(routed, (std::vector<UINT>{33136, 33322}));
}

TEST(BatchOperator, TheOperatorIsAFlatBoxAndTheManagerAFullOne) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    ScheduleModel m;
    // Seen from the front (x right, y up, both -1 to 1): each 1 m cube of its own colour. The
    // operator's slab is centred on its place; the manager stands on its base.
    struct Case {
        CGLElement* element;
        uint8_t red, green, blue;
        bool high;  // colour shows 0.3 above the middle
        float lowest, highest;
    } cases[] = {{m.op, 255, 0, 0, false, -0.1f, 0.1f}, {m.manager, 0, 255, 0, true, 0.0f, 1.0f}};
    // Each element is drawn three times: once to measure its lowest and highest point, once
    // visible for its colour, and once hidden, when the middle must stay black.
    for (const Case& c : cases) {
        c.element->SetDimensions(1.0f, 1.0f, 1.0f);
        gl->Reset();
        const DrawnExtent e = ExtentDrawnBy([&] { c.element->Draw(nullptr, 0, 1); });
        EXPECT_NEAR(e.lo[1], c.lowest, 1e-3) << c.element->GetName().str();
        EXPECT_NEAR(e.hi[1], c.highest, 1e-3) << c.element->GetName().str();
        c.element->SetColor1(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f);
        for (int shown : {1, 0}) {
            c.element->SetVisible(shown);
            gl->Reset();
            c.element->Draw(nullptr, 0, 1);
            glFinish();
            const auto middle = gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight / 2);
            // 13/20 of the height is 0.65, which in the range -1 to 1 is 0.65 x 2 - 1 = 0.3. That
            // lies above the operator's slab, which ends at 0.1, and inside the manager, which
            // reaches from 0 to 1.
            const auto high = gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight * 13 / 20);
            const std::string name = c.element->GetName().str();
            if (!shown) {
                EXPECT_EQ(middle[0] + middle[1] + middle[2], 0) << name;
                continue;
            }
            EXPECT_EQ(std::vector<int>({middle[0], middle[1], middle[2]}), std::vector<int>({c.red, c.green, c.blue}))
                << name;
            EXPECT_EQ(high[0] + high[1] + high[2] > 0, c.high) << name;
        }
    }
}

// No document owns the operator here, so it is deleted directly. Its destructor has to take it out
// of the carrier's child list, or the carrier would be left with a pointer to freed memory.
TEST(BatchOperator, ADeletedOperatorLeavesItsCarrier) {
    BatchTaker carrier;
    auto* op = new CGLBatchOperator;
    carrier.GetChildList()->AddTail(op);
    // Both directions are set by hand: the carrier lists the operator, and the operator's parent
    // pointer tells its destructor where to remove itself.
    op->SetParent(&carrier);
    delete op;
    EXPECT_TRUE(carrier.GetChildList()->IsEmpty());
}
