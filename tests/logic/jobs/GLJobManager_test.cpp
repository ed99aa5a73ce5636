// The job manager: its defaults, its value-protocol rows and the path check of job files arriving
// by message, its model record (written and read again with linked workers, and older records
// assembled field by field), the batch gate of its step, reset, removal and deletion with its
// workers, its context menu and refusals, request-group propagation, undo snapshots and copy
// records carrying its worker lists, and the batch hand-over.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/LinkInfo.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "fw/DateTime.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/JobManagerSnapshot.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/GLInstructionListMan.h"
#include "JobManagerTestBase.h"

namespace {

// The cast relies on the list holding elements only; the worker lists this is used on satisfy
// that.
std::vector<CString> Names(const CObList& list) {
    std::vector<CString> names;
    for (CObject* o : list) names.push_back(static_cast<CGLElement*>(o)->GetName());
    return names;
}

// Adds the batch operator to what the base offers; managers, workers and the document come from
// there.
class JobManagerTest : public JobManagerTestBase {
protected:
    // The link is entered at both ends, in the operator's first list and the manager's second,
    // since each side looks for the other in its own lists. The document takes the operator in, so
    // callers do not delete it.
    CGLBatchOperator* AddBatchOperator(CGLJobManager* jm) {
        auto* op = new CGLBatchOperator;
        op->SetDeviceNameEx("OP", FALSE);
        op->SetElementNumberOnly(++number);
        doc.AddElement(op, TRUE);
        op->AddControlLink1("ControlConnect1", jm);
        jm->AddControlLink2("ControlConnect1", op);
        return op;
    }
};

// ---- Defaults and parameters ---------------------------------------------------------------------

TEST(JobManagerDefaults, ADynamicallyCreatedManagerHasEveryDefault) {
    // Goes through the runtime class, the way an archive creates objects, so the defaults must
    // come from the constructor alone, with no document or name behind them.
    std::unique_ptr<CObject> object(RUNTIME_CLASS(CGLJobManager)->CreateObject());
    auto* jm = DynamicDownCast<CGLJobManager>(object.get());
    ASSERT_NE(jm, nullptr);
    EXPECT_EQ(std::vector<float>({jm->GetLength(), jm->GetWidth(), jm->GetHeight()}), std::vector<float>({0.8f, 1.0f, 0.6f}));
    EXPECT_EQ(std::vector<float>({jm->GetColor1Red(), jm->GetColor1Green(), jm->GetColor1Blue(), jm->GetColor2Red(),
                                  jm->GetColor2Green(), jm->GetColor2Blue(), jm->GetColor3Red(), jm->GetColor3Green(),
                                  jm->GetColor3Blue()}),
              std::vector<float>({0.2f, 0.2f, 0.5f, 0.2f, 0.5f, 0.7f, 0.2f, 0.7f, 0.5f}));
    EXPECT_EQ(std::vector<CString>({jm->m_strJobFileName1, jm->m_strJobFileName2, jm->m_strJobFileName3, jm->m_strJobFileName4}),
              std::vector<CString>({"Job1.dat", "Job2.dat", "Job3.dat", "Job4.dat"}));
    EXPECT_EQ(std::vector<CString>({jm->m_strLabelInfoListVar, jm->m_strPickingInfoListVar, jm->m_strDeliverInfoListVar,
                                    jm->m_strRecordListVar, jm->m_strBFRecordVar, jm->m_strBFRecordDataVar}),
              std::vector<CString>({"@LabelInfoList0", "@_PickingInfoList", "@_DeliverInfoList", "@_RecordList",
                                    "@_BFRecord", "@_BFRecordData"}));
    // 53 job variables, all empty but the manager's own name (empty at construction).
    EXPECT_EQ(jm->m_mapJobVariables.GetCount(), 53);
    for (const char* name : {"@@ThisDeviceName", "@@Null", "@@TargetDeviceName8", "@@BFPOS_LOCATION_B_ORDER", "@@MaxVolume"}) {
        // Filled beforehand so that an empty result is known to come from the map and not from an
        // untouched string.
        CString value = "x";
        EXPECT_TRUE(jm->m_mapJobVariables.Lookup(name, value)) << name;
        EXPECT_EQ(value, CString(name) == "@@ThisDeviceName" ? jm->GetName() : CString()) << name;
    }
    EXPECT_EQ(std::vector<float>({jm->m_fToolLength, jm->m_fToolWidth, jm->m_fToolHeight}), std::vector<float>({0.8f, 0.8f, 1.2f}));
    EXPECT_EQ(jm->m_nContinuousJobCount, 1);
    EXPECT_EQ(jm->m_nStartRequestCount, 1);
    EXPECT_FLOAT_EQ(jm->m_fEndTime, 60.0f);
    // The end time has its value of 60 already, but the timer carries no limit yet; the two are
    // set separately.
    EXPECT_FALSE(jm->m_timerEndTime.m_bHasLimit);
    EXPECT_EQ(jm->m_nHelpLevel, 0);
    // The record version that the current code writes. The record tests below expect it again
    // after reading any older version.
    EXPECT_EQ(jm->m_nArchiveVersion, 45);
    EXPECT_EQ(jm->m_strJobCode, "0");
    EXPECT_EQ(jm->m_nReserveSizeConnection, 1);
    EXPECT_EQ(jm->m_nSuccessivePageIndex, -1);
    EXPECT_EQ(jm->GetTypeCodeEx(), 136);
    ASSERT_EQ(jm->m_arrManFormTable.GetSize(), 15);
    EXPECT_EQ(GetChoiceId(14, jm->m_arrManFormTable), 104);
}

// Checks the rows by which a manager is read and set from outside, by name and as text. The order
// of the last fourteen is checked too, since they stand as one block at the end of the list.
TEST_F(JobManagerTest, TheValueProtocolOffersTheManagersRowsAndSetsThem) {
    CGLJobManager* jm = AddManager("JM");
    const std::vector<std::string> names = ParameterNames(CElementParamCache::Instance().GetParameterList(jm));
    // The manager does have a third colour, used for the carried tool, but offers no rows of these
    // names for it.
    for (const char* gone : {"Color3R", "Color3G", "Color3B"})
        EXPECT_EQ(std::find(names.begin(), names.end(), gone), names.end()) << gone;
    const std::vector<std::string> tail = {"EmployeeCode", "JobFileName1", "JobFileName2", "JobFileName3", "JobArea",
                                           "JobType", "JobProcess", "BatchID", "WithCartMan", "ManForm", "CartForm",
                                           "KagoType", "ContinuousJobCount", "Floor"};
    // Has to stop the test here when the list is too short, because the subtraction in the next
    // line would then point before its beginning.
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - long(tail.size()), names.end()), tail);

    CMessageValue nine;
    nine.SetString("9");
    ASSERT_EQ(jm->SetValueByName("CartForm", nine), 1);
    CMessageValue read;
    ASSERT_EQ(jm->GetValueByName("CartForm", read), 1);
    EXPECT_EQ(read.GetText(), "9");
    CMessageValue batch;
    batch.SetString("B7");
    ASSERT_EQ(jm->SetValueByName("BatchID", batch), 1);
    // The row name and the accessor differ: BatchID is answered by GetSequenceId, and JobArea
    // below by GetLocationName.
    EXPECT_EQ(jm->GetSequenceId(), "B7");
    CMessageValue area;
    area.SetString("A1");
    ASSERT_EQ(jm->SetValueByName("JobArea", area), 1);
    EXPECT_EQ(jm->GetLocationName(), "A1");
}

TEST_F(JobManagerTest, AJobFileArrivingByMessageMustLieInsideTheModelFolder) {
    // The log file's name is made from the time, so a fixed clock is needed to know it: day 07,
    // hour 14 and minute 02 give model_071402.LOG, opened further down.
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scopedClock{clock};
    doc.SetLogSettings(&logSettings);
    doc.GetLogFiles().Open(scratch.path().c_str(), "model", TRUE);
    CGLJobManager* jm = AddManager("JM");
    // Both slashes count as separators on every platform. "Jobs/../../x.dat" goes down once and up
    // twice, so it ends outside and is refused; "Jobs/..x.dat" is taken, since "..x.dat" is just a
    // file name that starts with two dots.
    const struct { const char* path; bool taken; } cases[] = {
        {"Jobs\\Pick.dat", true},     {"Pick.dat", true},          {"/etc/passwd", false},
        {"\\\\host\\share\\x", false}, {"C:\\Jobs\\x.dat", false}, {"..\\x.dat", false},
        {"Jobs/../../x.dat", false},  {"Jobs/..x.dat", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Put back before each case, so a refusal can be told by the old name still standing and a
        // taken path by the new one.
        jm->SetJobFileName2("Job2.dat");
        CMessageValue value;
        value.SetString(c.path);
        EXPECT_EQ(jm->SetValueByName("JobFileName2", value), c.taken ? 1 : 0);
        EXPECT_EQ(jm->GetJobFileName2(), c.taken ? CString(c.path) : CString("Job2.dat"));
    }
    // Each refusal leaves an event line naming the manager and the path.
    CEventLog::FlushAll();
    std::ifstream log(scratch.file("model_071402.LOG"), std::ios::binary);
    std::vector<std::string> refusals;
    for (std::string line; std::getline(log, line);)
        if (line.find("SetValue JobFileName2 refused") != std::string::npos && line.find(",JM,") != std::string::npos)
            refusals.push_back(line);
    // Five of the eight paths are refused. The assertion also guards the access to the first entry
    // below, which follows the order of the table.
    ASSERT_EQ(refusals.size(), 5u);
    EXPECT_NE(refusals[0].find("\"/etc/passwd\" is not a file inside the model's folder."), std::string::npos);
    doc.GetLogFiles().Close();
    // The parameter file sets the row directly: any path is taken there.
    CGLElementParamProperty* row = FindParameter(CElementParamCache::Instance().GetParameterList(jm), "JobFileName1");
    ASSERT_NE(row, nullptr);
    // The path check belongs to SetValueByName. The row itself takes an absolute path, so whoever
    // calls it directly gets no such check.
    row->SetValueFromText(jm, "/models/Job1.dat", "");
    EXPECT_EQ(jm->GetJobFileName1(), "/models/Job1.dat");
}

// The page functions write into the sheet's plain members, so the rows can be read back without
// showing a dialog.
TEST_F(JobManagerTest, ThePageRowsShowTheJobFilesSizesColoursAndCarriedToolForms) {
    CGLJobManager* jm = AddManager("JM");
    CGeneralDialog sheet("General TaskMaster parameters");
    CParameterSheetBuilder b(&sheet, jm);
    jm->AddPageJobFiles(b);
    jm->AddPageToolSize(b);
    jm->AddPageDisplay(b);
    jm->AddPageLoadKinds(b);
    // Slots are counted by job file number, so slot 3 belongs to job file 3 and holds its name,
    // Job3.dat, below.
    const CString* files = sheet.m_generalPage.m_strCommandFileLabel;
    EXPECT_EQ(std::vector<CString>({files[1], files[3], files[4]}),
              std::vector<CString>({"作业文件1 >>", "作业文件3 >>", "作业文件4 >>"}));
    EXPECT_EQ(sheet.m_generalPage.m_strCommandFile[3], "Job3.dat");
    const CString* dims = sheet.m_dimensionPage.m_strDimLabel;
    EXPECT_EQ(std::vector<CString>({dims[4], dims[5], dims[6]}),
              std::vector<CString>({"运送工具的长度", "运送工具的宽度", "运送工具的高度"}));
    EXPECT_EQ(sheet.m_colorFormPage.m_strColorLabel[2], "运送工具颜色1");
    EXPECT_EQ(sheet.m_colorFormPage.m_strFormCheckLabel[1], "附带运送工具");
    std::vector<CString> forms;
    for (const CString& item : sheet.m_colorFormPage.m_formItems) forms.push_back(item);
    // The second form list's marker, then the ten carried-tool forms in code order.
    ASSERT_EQ(forms.size(), 11u);
    EXPECT_EQ(forms[0], "FormSub1");
    EXPECT_EQ(forms[2], "托盘(简易)");
    EXPECT_EQ(forms[6], "散货托盘");
    EXPECT_EQ(sheet.m_colorFormPage.m_nForm[2], 0);
}

// ---- Model record --------------------------------------------------------------------------------

std::vector<uint8_t> WriteAll(std::initializer_list<CObject*> objects) {
    CArchive out;
    for (CObject* o : objects) out.WriteObject(o);
    return out.GetBuffer();
}

// The byte comparison shows that nothing is lost or added between reading and writing. It could
// not show two fields swapped in the same way on both sides, so single values are checked as well.
TEST_F(JobManagerTest, ARecordWrittenAndReadIsWrittenAgainByteForByte) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* idle = AddWorker(jm, "W1");
    CGLInstructionListMan* busy = AddWorker(jm, "W2");
    jm->m_listIdleWorkers.RemoveValue(busy);
    jm->m_listBusyWorkers.AddTail(busy);
    auto* request = new CJobInfo;
    request->m_strRequestDeviceName = "REQ";
    // The manager's queue holds the request from here on; the test does not delete it.
    jm->ReceiveJobRequest(request, 0);
    jm->m_listJobCommands1.AddTail("MOVE,@@TargetDeviceName1");
    jm->m_listJobCommands3.AddTail("WAIT,1");
    jm->m_listJobFileNotes[0].AddTail("; first");
    jm->m_listJobFileNotes[2].AddTail("; third");
    jm->m_strParam1Name[0] = "P1";
    jm->m_strParam1Value[0] = "V";
    jm->m_nParam1Used[0] = 1;
    // File 3 rather than 1, because 1 is what older records get by conversion and would not prove
    // that the stored value was read.
    jm->m_nParam1OwnerFile[0] = 3;
    jm->m_nParam2Used[0] = 1;
    jm->m_listParam2Choices[0].AddTail("a");
    jm->m_listParam2Choices[0].AddTail("b");
    jm->m_nParam2Sel[0] = 1;
    jm->m_mapWorkerJobGroups.SetAt("W2", "K1");
    jm->m_strJobArea = "AREA";
    jm->m_fEndTime = 12.5f;

    // The workers are written before the manager, so its lists hold only references to them. With
    // the manager first, the workers would be written inside its record and the reads below would
    // not match.
    const std::vector<uint8_t> first = WriteAll({idle, busy, jm});
    CArchive in(first);
    std::unique_ptr<CObject> w1(in.ReadObject(RUNTIME_CLASS(CGLInstructionListMan)));
    std::unique_ptr<CObject> w2(in.ReadObject(RUNTIME_CLASS(CGLInstructionListMan)));
    // Declared last and so destroyed first: the manager goes before the two workers its lists
    // point to.
    std::unique_ptr<CObject> object(in.ReadObject(RUNTIME_CLASS(CGLJobManager)));
    auto* read = DynamicDownCast<CGLJobManager>(object.get());
    ASSERT_NE(read, nullptr);
    // A record with one field too few read would still look right in its first members; only the
    // end of the archive shows that all of it was used.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(WriteAll({w1.get(), w2.get(), read}), first);

    ASSERT_EQ(read->m_listIdleWorkers.GetCount(), 1);
    // Compared by pointer: the list must lead to the very worker read before, not to a second
    // object with the same name.
    EXPECT_EQ(read->m_listIdleWorkers.GetHead(), w1.get());
    ASSERT_EQ(read->m_listBusyWorkers.GetCount(), 1);
    EXPECT_EQ(read->m_listBusyWorkers.GetHead(), w2.get());
    ASSERT_EQ(read->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(static_cast<CJobInfo*>(read->m_listJobRequests.GetHead())->m_strRequestDeviceName, "REQ");
    EXPECT_EQ(read->m_listJobCommands1.GetHead(), "MOVE,@@TargetDeviceName1");
    EXPECT_EQ(read->m_listJobFileNotes[2].GetHead(), "; third");
    EXPECT_EQ(read->m_nParam1OwnerFile[0], 3);
    EXPECT_EQ(read->m_listParam2Choices[0].GetCount(), 2);
    CString group;
    EXPECT_TRUE(read->m_mapWorkerJobGroups.Lookup("W2", group));
    EXPECT_EQ(group, "K1");
    EXPECT_EQ(read->m_strJobArea, "AREA");
    EXPECT_FLOAT_EQ(read->m_fEndTime, 12.5f);
}

// The fields an older manager record stored after the element's record, written as its version
// gates say; the values the cases look at are settable.
struct OldFields {
    int batchActive = 1;
    int cartForm = 0;
    int cartFormExtra = 0;
    int continuousCount = 3;
    int param1Used0 = 1;
    int param2Used0 = 1;
    CString controlTexts[3];
};

// The gates add up: a record of version v holds every block up to v, in this order and with these
// widths, one after another. A block added, moved or resized here shifts all that follow, and the
// reader would take wrong bytes without noticing at once.
std::vector<uint8_t> OldManagerRecord(int v, const OldFields& f) {
    CGLJobManager proto;
    CArchive ar;
    // The qualified call writes the element's part alone; the manager's own part is then put
    // together by hand behind it.
    proto.CGLElement::Serialize(ar);
    auto ints = [&](std::initializer_list<int> values) { for (int x : values) ar << int32_t(x); };
    // Writes that many empty strings; the count is used up as it goes.
    auto texts = [&](int n) { while (n--) ar << CString(); };
    ints({v});
    for (const char* s : {"AREA", "TYPE", "PROC", "E001", "a.dat", "b.dat", "c.dat", "d.dat"}) ar << CString(s);
    if (v >= 2) { texts(2); ints({f.batchActive}); texts(1); }
    if (v >= 4) ar << uint16_t(0) << uint16_t(0);
    // A count of zero stands for an empty list or map, so nothing follows it.
    if (v >= 5) { ints({0}); ar.WriteCount(0); }
    // The worker form. The version 20 case expects this 2 back in m_nManForm.
    if (v >= 6) ints({2});
    if (v >= 7) ints({f.cartForm});
    if (v >= 8) ints({0});
    if (v >= 9) { ints({f.continuousCount, 0}); texts(1); }
    if (v >= 10) ar.WriteCount(0);
    if (v >= 11) ints({0});
    if (v >= 12) texts(1);
    if (v >= 14) ints({f.cartFormExtra});
    if (v >= 15) ints({0, 0, 0});
    if (v >= 16) texts(1);
    if (v >= 17) ar.WriteCount(0);
    if (v >= 18) texts(1);
    if (v >= 19) {
        // One hundred rows of the first parameter table and nine of the second, of which only the
        // first row of each may be marked as used.
        for (int i = 0; i < 100; ++i) { texts(2); ints({i == 0 ? f.param1Used0 : 0}); texts(1); }
        for (int i = 0; i < 9; ++i) { ints({i == 0 ? f.param2Used0 : 0}); ar.WriteCount(0); texts(2); ints({0}); }
    }
    if (v >= 20) ints({0});
    if (v >= 21) ints({0});
    if (v >= 22) for (int i = 0; i < 4; ++i) ar.WriteCount(0);
    if (v >= 23) texts(1);
    if (v >= 24) for (const CString& t : f.controlTexts) ar << t;
    if (v >= 25) { ar << 0.0f; ints({0}); }
    // One owner file for each parameter row, 100 + 9 = 109. All are 2, a value the conversion for
    // older records never gives, so a kept value can be told from a converted one.
    if (v >= 26) for (int i = 0; i < 109; ++i) ints({2});
    if (v >= 27) ints({0, 0, 0, 0});
    if (v >= 28) ints({0, 0, 0});
    if (v >= 29) texts(1);
    if (v >= 30) ints({0, 1, 0, 0});
    if (v >= 31) ints({0});
    if (v >= 32) ints({0, 0});
    if (v >= 33) { ar.WriteCount(0); texts(1); }
    if (v >= 34) ints({0});
    if (v >= 35) ints({0});
    if (v >= 36) ar << 0.8f << 0.8f << 1.2f;
    if (v >= 37) texts(1);
    if (v >= 38) ints({0});
    if (v >= 39) ints({0, 0});
    if (v >= 40) texts(1);
    if (v >= 41) {
        for (int i = 0; i < 26; ++i) ints({0});
        texts(1);
        ar << uint16_t(0);
        ints({0});
        for (int i = 0; i < 12; ++i) ar << 0.0f;
        texts(1);
    }
    // The highest gate written here. Records of versions 43 and 44 built this way have no further
    // block, and a version 45 record needs more than this function writes.
    if (v >= 42) ints({0});
    // From here on the parts have no gate and close the record of every version.
    ar.WriteCount(0);                          // idle workers
    for (int i = 0; i < 4; ++i) ar.WriteCount(0);  // command lists
    ar.WriteCount(0);                          // job variables
    ar.WriteCount(0);                          // requests
    return ar.GetBuffer();
}

// Each case builds a record of one version, reads it and checks one conversion. Between them they
// cover values that are replaced, values that are renumbered and values that must be left alone.
TEST_F(JobManagerTest, OlderRecordsAreReadWithTheirGatesAndConverted) {
    struct Case {
        const char* what;
        int version;
        // Changes the fields before the record is built; check looks at the manager after it was
        // read.
        std::function<void(OldFields&)> set;
        std::function<void(CGLJobManager&)> check;
    };
    // Cart forms changed their numbering twice. In version 12 the stored 0 and 1 become 4 and 5.
    // In version 30 the extra value is added, 5 + 2 = 7. In version 43 the stored 5 already stands
    // for itself and the extra 2 must not be added.
    const std::vector<Case> cases = {
        {"v2 loads the batch flag cleared", 2, [](OldFields&) {},
         [](CGLJobManager& jm) { EXPECT_EQ(jm.m_bBatchActive, 0); }},
        {"v3 keeps the batch flag", 3, [](OldFields&) {}, [](CGLJobManager& jm) { EXPECT_EQ(jm.m_bBatchActive, 1); }},
        {"v12 cart form 0 is 4", 12, [](OldFields& f) { f.cartForm = 0; },
         [](CGLJobManager& jm) { EXPECT_EQ(jm.m_nCartForm, 4); }},
        {"v12 cart form 1 is 5", 12, [](OldFields& f) { f.cartForm = 1; },
         [](CGLJobManager& jm) { EXPECT_EQ(jm.m_nCartForm, 5); }},
        {"v30 cart form 5 plus extra", 30, [](OldFields& f) { f.cartForm = 5; f.cartFormExtra = 2; },
         [](CGLJobManager& jm) { EXPECT_EQ(jm.m_nCartForm, 7); }},
        {"v43 cart form 5 stays", 43, [](OldFields& f) { f.cartForm = 5; f.cartFormExtra = 2; },
         [](CGLJobManager& jm) { EXPECT_EQ(jm.m_nCartForm, 5); }},
        {"v20 used rows get owner file 1", 20, [](OldFields&) {},
         [](CGLJobManager& jm) {
             // Records before version 26 hold no owner files. Row 0 is used and is given file 1;
             // row 1 is unused and stays at 0.
             EXPECT_EQ(jm.m_nParam1OwnerFile[0], 1);
             EXPECT_EQ(jm.m_nParam1OwnerFile[1], 0);
             EXPECT_EQ(jm.m_nParam2OwnerFile[0], 1);
             EXPECT_EQ(jm.m_nManForm, 2);
         }},
        {"v26 keeps stored owners", 26, [](OldFields&) {},
         [](CGLJobManager& jm) { EXPECT_EQ(jm.m_nParam1OwnerFile[1], 2); }},
        {"continuous count 0 is 1", 45, [](OldFields& f) { f.continuousCount = 0; },
         [](CGLJobManager& jm) { EXPECT_EQ(jm.m_nContinuousJobCount, 1); }},
        {"continuous count -1 stays", 45, [](OldFields& f) { f.continuousCount = -1; },
         [](CGLJobManager& jm) { EXPECT_EQ(jm.m_nContinuousJobCount, -1); }},
        {"v43 parses the worker-maximum controls", 43,
         [](OldFields& f) { f.controlTexts[0] = "2,3"; f.controlTexts[1] = "5,6"; f.controlTexts[2] = ""; },
         [](CGLJobManager& jm) {
             // Each control text holds two numbers: "2,3" gives choice 2 and maximum 3, "5,6"
             // gives 5 and 6, and an empty text gives 0 for both.
             EXPECT_EQ(std::vector<int>(jm.m_nMaxWorkerCombos, jm.m_nMaxWorkerCombos + 3), std::vector<int>({2, 5, 0}));
             EXPECT_EQ(std::vector<int>(jm.m_nMaxWorkersOfControl, jm.m_nMaxWorkersOfControl + 3),
                       std::vector<int>({3, 6, 0}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldFields f;
        c.set(f);
        std::vector<uint8_t> bytes = OldManagerRecord(c.version, f);
        if (c.version == 45) {
            // The current record: rows 42 and 43 follow row 41.
            CGLJobManager proto;
            proto.m_nContinuousJobCount = f.continuousCount;
            CArchive out;
            // Calls Serialize directly, which writes the fields without the class information of
            // WriteObject. The read below calls Serialize too, so the two fit.
            proto.Serialize(out);
            bytes = out.GetBuffer();
        }
        CGLJobManager jm;
        CArchive in(bytes);
        jm.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        // The eighth text after the version. Finding it in the right member shows that the fixed
        // start of the record was read in step.
        EXPECT_EQ(jm.m_strJobFileName4, c.version == 45 ? "Job4.dat" : "d.dat");
        c.check(jm);
        // Whatever version was read, the manager now carries the current one.
        EXPECT_EQ(jm.m_nArchiveVersion, 45);
    }
}

TEST(JobManagerRecord, AVersion43RecordLinksHelpersBothWaysToTargetConnection4) {
    // Links are read into the lists the element already has, so the record is read into a manager
    // whose target connection 4 is linked already.
    CGLJobManager jm;
    CGLElement a, b;
    jm.AddControlLink1("TargetDeviceConnect4", &a);
    jm.AddControlLink1("TargetDeviceConnect4", &b);
    CArchive in(OldManagerRecord(43, OldFields{}));
    jm.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // Matches both the name and the element and counts the hits, so the check for exactly 1
    // catches a doubled link as well as a missing one.
    auto linked = [](CObList& links, CGLElement* e) {
        int n = 0;
        for (CObject* o : links) {
            auto* l = static_cast<CLinkInfo*>(o);
            if (l->m_strConnectionName == "HelpConnect" && l->m_pElement == e) ++n;
        }
        return n;
    };
    // Help runs both ways after the conversion, so each pair needs four entries: both link lists
    // of the manager and both of the helper.
    for (CGLElement* e : {&a, &b}) {
        EXPECT_EQ(linked(jm.GetControlLinks1(), e), 1);
        EXPECT_EQ(linked(jm.GetControlLinks2(), e), 1);
        EXPECT_EQ(linked(e->GetControlLinks1(), &jm), 1);
        EXPECT_EQ(linked(e->GetControlLinks2(), &jm), 1);
    }
}

// ---- Step, batch gate and batch start ------------------------------------------------------------

TEST_F(JobManagerTest, UnderABatchOperatorTheManagerWaitsForItsBatchAndFinishesItOnceWhenOutOfWork) {
    CGLJobManager* jm = AddManager("JM");
    CGLBatchOperator* op = AddBatchOperator(jm);
    // Running batches of the operator: (batch number, area); only the manager's key and area fit.
    auto running = [&](const char* batchNo, const char* area) {
        // The file name repeats the parts in pairs, so batch K2 in area A1 gives
        // "d\EK2A10203.csv". The entry is put among the operator's batches as already running.
        auto* entry = new CGLBatchOperatorInfo(CString("d\\E") + batchNo + area + "0203.csv", batchNo, area, "02", "03");
        entry->m_nStatus = CGLBatchOperatorInfo::kRunning;
        op->AddBatch(entry);
        return entry;
    };
    CGLBatchOperatorInfo* own = running("K2", "A1");
    CGLBatchOperatorInfo* otherArea = running("K2", "B9");
    // Key and area are exchanged here, so a comparison of the wrong fields with each other would
    // finish this batch by mistake.
    CGLBatchOperatorInfo* swapped = running("A1", "K2");
    jm->m_strJobArea = "A1";
    // The request waits for a destination no feeding device registered: the batch has no work.
    jm->m_bFilterByDestination = 1;
    jm->ReceiveJobRequest(new CJobInfo, 0);
    // Started by hand, so that an elapsed time of zero after the steps means the gate held the
    // timer back and not that it never ran.
    jm->m_timerEndTime.Start();
    // Without an active batch a step answers 0 and does nothing more: twenty steps of 0.1 leave
    // the end timer at 0.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(jm->UpdateStep(0.1f, FALSE, nullptr), 0);
    EXPECT_FLOAT_EQ(jm->m_timerEndTime.m_fElapsed, 0.0f);
    EXPECT_EQ(own->m_nStatus, CGLBatchOperatorInfo::kRunning);

    // The arguments are the batch key, its file and the picking type. The call opens the gate, and
    // steps answer 1 from then on.
    EXPECT_EQ(jm->ParseCommandCode("K2", "d\\EK2010203.csv", "A1", ""), 1);
    EXPECT_EQ(jm->m_bBatchActive, 1);
    EXPECT_EQ(jm->m_strBatchKey, "K2");
    EXPECT_EQ(jm->m_strBatchFilePath, "d\\EK2010203.csv");
    EXPECT_EQ(jm->m_strPickingType, "A1");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(jm->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_GT(jm->m_timerEndTime.m_fElapsed, 0.0f);
    // The batch of the manager's key in its area is finished; the others run on.
    EXPECT_EQ(own->m_nStatus, CGLBatchOperatorInfo::kFinished);
    EXPECT_EQ(otherArea->m_nStatus, CGLBatchOperatorInfo::kRunning);
    EXPECT_EQ(swapped->m_nStatus, CGLBatchOperatorInfo::kRunning);
    // Told once: a batch of that key started later is left running.
    CGLBatchOperatorInfo* later = running("K2", "A1");
    for (int i = 0; i < 5; ++i) jm->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(later->m_nStatus, CGLBatchOperatorInfo::kRunning);

    // The next batch start tells once more; a picking type beginning with "D" answers the batch
    // data reader's result, which queues nothing here.
    CGLBatchOperatorInfo* next = running("K3", "A1");
    // The picking type is stored and the batch starts even though the answer is 0, so a 0 from
    // this call does not mean that the start was refused.
    EXPECT_EQ(jm->ParseCommandCode("K3", "d\\EK3010203.csv", "D3", ""), 0);
    EXPECT_EQ(jm->m_strPickingType, "D3");
    EXPECT_EQ(jm->m_pBatchObject1, nullptr);
    jm->UpdateStep(0.1f, FALSE, nullptr);
    jm->UpdateStep(0.1f, FALSE, nullptr);
    // The picking type is D3 now, yet the batch for area A1 is finished: the match goes by the
    // manager's job area and not by the picking type.
    EXPECT_EQ(next->m_nStatus, CGLBatchOperatorInfo::kFinished);
    EXPECT_EQ(later->m_nStatus, CGLBatchOperatorInfo::kRunning);
    // An empty picking type keeps the stored one.
    jm->ParseCommandCode("K4", "p", "", "");
    EXPECT_EQ(jm->m_strPickingType, "D3");
}

TEST_F(JobManagerTest, AReturnedWorkerBecomesIdleAtTheNextStep) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    jm->m_listIdleWorkers.RemoveValue(w);
    jm->m_listBusyWorkers.AddTail(w);
    // The worker leaves the busy list at once but is only listed as returning; the step moves it
    // to the idle list.
    jm->ReturnWorker(w, 0);
    EXPECT_EQ(Names(jm->m_listReturningWorkers), std::vector<CString>{"W1"});
    EXPECT_TRUE(jm->m_listIdleWorkers.IsEmpty());
    jm->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Names(jm->m_listIdleWorkers), std::vector<CString>{"W1"});
    EXPECT_TRUE(jm->m_listReturningWorkers.IsEmpty());
    EXPECT_TRUE(jm->m_listBusyWorkers.IsEmpty());
}

TEST_F(JobManagerTest, TheBatchOperatorStartsAndEndsBatchesOnTheManagersItServes) {
    CGLJobManager* jm = AddManager("JM");
    CGLBatchOperator* op = AddBatchOperator(jm);
    // After the E the name is read in pairs, QR 11 12 13: the first is the batch key and the
    // third, 12, the picking type.
    EXPECT_EQ(op->OfferBatch(jm, "d\\EQR111213.csv"), 1);
    EXPECT_EQ(jm->m_strBatchKey, "QR");
    EXPECT_EQ(jm->m_strPickingType, "12");

    // The current file is entered by hand, because the end of a batch is accepted only for the
    // file that stands here.
    jm->m_strCurrentBatchFile = "d\\EQR111213.csv";
    jm->m_strCurrentBatchKey = "QR";
    jm->m_listQueuedBatchFiles.AddTail("d\\EXY212223.csv");
    // Ending the current file starts the queued one in the same call: XY 21 22 23 gives key XY and
    // picking type 22.
    op->NotifyBatchFinished("d\\EQR111213.csv");
    EXPECT_EQ(jm->m_strCurrentBatchFile, "");
    EXPECT_EQ(jm->m_strBatchKey, "XY");
    EXPECT_EQ(jm->m_strBatchFilePath, "d\\EXY212223.csv");
    EXPECT_EQ(jm->m_strPickingType, "22");
    EXPECT_TRUE(jm->m_listQueuedBatchFiles.IsEmpty());
}

TEST_F(JobManagerTest, TheBatchHandOverStartsTheNextQueuedFileOnlyForTheCurrentOne) {
    CGLJobManager* jm = AddManager("JM");
    jm->m_strCurrentBatchFile = "d\\EAB010203.csv";
    jm->m_strCurrentBatchKey = "AB";
    jm->m_listQueuedBatchFiles.AddTail("d\\EQR111213.csv");

    // Another text: a non-zero answer, nothing changes.
    EXPECT_NE(jm->FinishBatchFile("d\\OTHER.csv"), 0);
    EXPECT_EQ(jm->m_listQueuedBatchFiles.GetCount(), 1);
    EXPECT_EQ(jm->m_strCurrentBatchKey, "AB");

    EXPECT_EQ(jm->FinishBatchFile("d\\EAB010203.csv"), 0);
    EXPECT_EQ(jm->m_strCurrentBatchFile, "");
    // The key of the file in hand is cleared, while m_strBatchKey below takes the next batch's
    // key. The two members are easy to confuse and hold different things.
    EXPECT_EQ(jm->m_strCurrentBatchKey, "");
    EXPECT_TRUE(jm->m_listQueuedBatchFiles.IsEmpty());
    EXPECT_EQ(jm->m_strBatchKey, "QR");
    EXPECT_EQ(jm->m_strBatchFilePath, "d\\EQR111213.csv");
    EXPECT_EQ(jm->m_strPickingType, "12");
    EXPECT_EQ(jm->m_bBatchActive, 1);

    // With an empty queue it only clears the current file and key.
    jm->m_strCurrentBatchFile = "x";
    jm->m_strCurrentBatchKey = "K";
    // Cleared by hand, so that the check at the end can show that no new batch was started from
    // the empty queue.
    jm->m_bBatchActive = 0;
    EXPECT_EQ(jm->FinishBatchFile("x"), 0);
    EXPECT_EQ(jm->m_strCurrentBatchKey, "");
    EXPECT_EQ(jm->m_bBatchActive, 0);
}

// ---- Reset, removal and deletion -----------------------------------------------------------------

TEST_F(JobManagerTest, ResetEmptiesTheQueueAndListsAndBringsBusyWorkersHome) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w1 = AddWorker(jm, "W1");
    CGLInstructionListMan* w2 = AddWorker(jm, "W2");
    jm->m_listIdleWorkers.RemoveValue(w2);
    jm->m_listBusyWorkers.AddTail(w2);
    // The home point and the present position are set apart on purpose: after the reset the worker
    // must stand at 7 and 8, not at 30 and 40.
    w2->SetHomePosition(7.0f, 0.0f, 8.0f);
    w2->SetPosition(30.0f, 0.0f, 40.0f);
    w1->SetOwnerManagerName("ELSEWHERE");
    w2->SetJobManagerName("OTHER");
    // Both objects made here pass to the manager's lists, and the reset has to empty those lists.
    jm->ReceiveJobRequest(new CJobInfo, 0);
    jm->m_listJobInstructions.AddTail(new CJobInfo);
    jm->m_listQueuedBatchFiles.AddTail("q");
    jm->m_bBatchActive = 1;
    jm->m_mapWorkerJobGroups.SetAt("W2", "K");

    EXPECT_EQ(jm->Reset(), 1);
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    EXPECT_TRUE(jm->m_listJobInstructions.IsEmpty());
    EXPECT_TRUE(jm->m_listQueuedBatchFiles.IsEmpty());
    EXPECT_TRUE(jm->m_listBusyWorkers.IsEmpty());
    EXPECT_TRUE(jm->m_listReturningWorkers.IsEmpty());
    EXPECT_EQ(jm->m_bBatchActive, 0);
    EXPECT_EQ(jm->m_mapWorkerJobGroups.GetCount(), 0);
    // The worker that was idle stays in front and the one brought back from the busy list comes
    // after it.
    EXPECT_EQ(Names(jm->m_listIdleWorkers), (std::vector<CString>{"W1", "W2"}));
    EXPECT_EQ(std::vector<float>({w2->GetX(), w2->GetZ()}), std::vector<float>({7.0f, 8.0f}));
    for (CGLInstructionListMan* w : {w1, w2}) {
        // Both names are written again for every linked worker, for W1 that was idle as well as
        // for W2 that was busy.
        EXPECT_EQ(w->GetOwnerManagerName(), "JM");
        EXPECT_EQ(w->GetJobManagerName(), "JM");
    }
}

TEST_F(JobManagerTest, ADeletedWorkerLeavesEveryListAndDeletingTheManagerDeletesItsWorkers) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w1 = AddWorker(jm, "W1");
    CGLInstructionListMan* w2 = AddWorker(jm, "W2");
    AddWorker(jm, "W3");
    jm->m_listIdleWorkers.RemoveValue(w2);
    jm->m_listBusyWorkers.AddTail(w2);
    // W1 stands in two lists at once here, idle and returning. Leaving after the first hit would
    // keep a pointer to a deleted worker.
    jm->m_listReturningWorkers.AddTail(w1);
    doc.RemoveElement(w1, 1);
    doc.RemoveElement(w2, 1);
    EXPECT_EQ(Names(jm->m_listIdleWorkers), std::vector<CString>{"W3"});
    EXPECT_TRUE(jm->m_listBusyWorkers.IsEmpty());
    EXPECT_TRUE(jm->m_listReturningWorkers.IsEmpty());

    AddWorker(jm, "W4");
    // The manager takes its linked workers with it: W3, which was there during the earlier
    // removals, and W4, which was added after them.
    doc.RemoveElement(jm, 0);
    EXPECT_EQ(doc.FindElementByName("W3"), nullptr);
    EXPECT_EQ(doc.FindElementByName("W4"), nullptr);
}

TEST_F(JobManagerTest, ClosingTheDocumentDoesNotDeleteWorkersThroughTheManager) {
    CGLJobManager* jm = AddManager("JM");
    AddWorker(jm, "W1");
    AddWorker(jm, "W2");
    // Closing deletes every element once; a manager deleting its workers again would be caught by
    // the sanitizer build.
    doc.OnCloseDocument();
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
}

TEST_F(JobManagerTest, SettingTheFloorMovesTheLinkedWorkers) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    // The floor is passed on at once to workers already linked; those that join later get it when
    // they are taken in.
    jm->SetFloor(3);
    EXPECT_EQ(jm->GetFloor(), 3);
    EXPECT_EQ(w->GetFloor(), 3);
}

TEST_F(JobManagerTest, TheNextEmployeeCodeCountsPastTheLinkedWorkersCodes) {
    CGLJobManager* jm = AddManager("JM");
    jm->SetEmployeeCode("EMP005");
    EXPECT_EQ(jm->NextEmployeeCode(), "EMP005");  // no worker yet
    // The start is EMP005 in each case. Three codes below it still move it on by three, to EMP008,
    // although nobody holds EMP005 itself. With 005, 009 and 010 it moves only once, to 006, since
    // the codes beyond the gap do not count.
    const struct { const char* codes[3]; const char* next; } cases[] = {
        {{"EMP005", "EMP006", "EMP007"}, "EMP008"},  // each taken number moves on
        {{"EMP005", "EMP009", "EMP010"}, "EMP006"},  // a gap stops the count
        {{"EMP001", "EMP002", "EMP003"}, "EMP008"},
    };
    std::vector<CGLInstructionListMan*> workers;
    for (const char* name : {"W1", "W2", "W3"}) workers.push_back(AddWorker(jm, name));
    for (const auto& c : cases) {
        // All three codes are written anew in each round, so no case depends on the one before.
        for (int i = 0; i < 3; ++i) workers[size_t(i)]->SetEmployeeCode(c.codes[i]);
        EXPECT_EQ(jm->NextEmployeeCode(), c.next) << c.codes[0] << " " << c.codes[1];
    }
}

// ---- Menu and refusals ---------------------------------------------------------------------------

TEST_F(JobManagerTest, TheContextMenuIsPopup114WithTheConnectItemLast) {
    CHeadlessContextMenuHost menus;
    // The previous host goes back right after the call and before any assertion. An assertion that
    // ends the test earlier would leave the host pointing at a local object that is gone.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CGLJobManager* jm = AddManager("JM");
    // The attribute under the connection's name supplies the menu text: the third entry reads this
    // word followed by the usual ending.
    jm->SetAttribute("TargetDeviceConnect2", "出口");
    jm->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    const auto& popup = menus.PopupMenus().back();
    // The communication-manager link (33145) hands the manager's name on to the workers.
    const std::vector<UINT> ids = {33142, 33143, 33144, 33193, 33194, 33597, 33598, 33599, 33600, 33736, 33648, 33145,
                                   33000, 32778, 32793, 32794, 32830, 32781, 32837, 33753, 32777, 33601};
    EXPECT_EQ(popup.ids, ids);
    EXPECT_EQ(popup.texts.back(), "KWT機能:関連のあるロケーションに接続");
    EXPECT_EQ(popup.texts[2], "出口に接続");
    // The command-list sub-menu stands before delete.
    MenuItem loaded = LoadElementPopup(CGLJobManager::kContextPopup);
    std::vector<UINT> sub;
    for (const MenuItem& item : loaded.items)
        if (item.kind == MenuItem::Kind::Popup)
            for (const MenuItem& inner : item.items) sub.push_back(inner.id);
    EXPECT_EQ(sub, (std::vector<UINT>{33658, 33659, 33660, 33661}));
}

TEST_F(JobManagerTest, CopyAndCreateAreRefusedWithAMessage) {
    CGLJobManager* jm = AddManager("JM");
    CGLJobManager target;
    // Copying and creating show a message box instead of doing anything, so neither may be used to
    // duplicate a manager. Copies go through an archive, as the last test does.
    jm->Copy(&target);
    EXPECT_EQ(jm->CreateInstance(), nullptr);
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "CGLJobManager::Copy() not implemented!");
    EXPECT_EQ(ui.MessageBoxes()[1].text, "CGLJobManager::Create() not implemented!");
}

// ---- Request groups ------------------------------------------------------------------------------

TEST_F(JobManagerTest, ARequestGroupReachesEveryManagerReferringToItAndALoopIsReportedOnce) {
    {
        CGLJobManager* a = AddManager("A");
        CGLJobManager* b = AddManager("B");
        CGLJobManager* c = AddManager("C");
        // Each manager names the one whose group it follows: B follows A, and C follows B. C can
        // therefore be reached only by going on from B.
        c->m_strJobRequestGroupRefTM = "B";
        b->m_strJobRequestGroupRefTM = "A";
        // The visited list starts empty and is filled along the way. It has to be a new one for
        // each run, or managers of an earlier run would look like a loop.
        CObList managers{10}, visited{10};
        for (CGLJobManager* m : {a, b, c}) managers.AddTail(m);
        a->PropagateJobRequestGroup("G1", visited, managers);
        EXPECT_EQ(std::vector<CString>({a->GetJobText(), b->GetJobText(), c->GetJobText()}),
                  std::vector<CString>({"G1", "G1", "G1"}));
        EXPECT_TRUE(ui.MessageBoxes().empty());
    }
    CGLJobManager* x = AddManager("X");
    CGLJobManager* y = AddManager("Y");
    x->m_strJobRequestGroupRefTM = "Y";
    y->m_strJobRequestGroupRefTM = "X";
    CObList managers{10}, visited{10};
    managers.AddTail(x);
    managers.AddTail(y);
    // From X the group goes to Y, which is followed by X again. X has been visited, so the walk
    // stops there, names X in the message and still leaves Y with the group.
    x->PropagateJobRequestGroup("G2", visited, managers);
    EXPECT_EQ(y->GetJobText(), "G2");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "作业要求组合参照TM:X圈套(loop)。");
}

// ---- Snapshots and copies ------------------------------------------------------------------------

TEST_F(JobManagerTest, SnapshotsCarryTheWorkerListsThroughUndoAndRedo) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w1 = AddWorker(jm, "W1");
    CGLInstructionListMan* w2 = AddWorker(jm, "W2");
    std::unique_ptr<CElementSnapshot> before(jm->CreateSnapshot());
    ASSERT_NE(dynamic_cast<CJobManagerSnapshot*>(before.get()), nullptr);
    // Creating a snapshot only chooses its type; the worker lists enter it here, so the call must
    // come before the lists are changed.
    jm->FillSnapshot(before.get());
    jm->m_listIdleWorkers.RemoveValue(w1);
    jm->m_listBusyWorkers.AddTail(w1);

    // Restoring exchanges the two states: the manager gets the stored lists back and the snapshot
    // keeps the ones it replaced. That is why the same object serves for redo three lines on.
    jm->RestoreSnapshot(before.get());  // undo
    EXPECT_EQ(Names(jm->m_listIdleWorkers), (std::vector<CString>{"W1", "W2"}));
    EXPECT_TRUE(jm->m_listBusyWorkers.IsEmpty());
    jm->RestoreSnapshot(before.get());  // redo
    EXPECT_EQ(Names(jm->m_listIdleWorkers), std::vector<CString>{"W2"});
    EXPECT_EQ(Names(jm->m_listBusyWorkers), std::vector<CString>{"W1"});

    CObList referenced{10};
    // After undo and redo the snapshot holds the earlier state again, with both workers idle, so
    // both are reported as referenced.
    EXPECT_TRUE(before->CollectReferencedElements(referenced));
    EXPECT_NE(referenced.Find(w1), nullptr);
    EXPECT_NE(referenced.Find(w2), nullptr);
    // A deleted worker leaves the stored snapshot.
    before->RemoveReferencesTo(w2);
    auto* s = static_cast<CJobManagerSnapshot*>(before.get());
    EXPECT_EQ(s->m_listIdleWorkers.Find(w2), nullptr);
    EXPECT_EQ(Names(s->m_listIdleWorkers), std::vector<CString>{"W1"});
}

TEST_F(JobManagerTest, ACopyWritesOnlyTheWorkersInsideTheCopiedSet) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w1 = AddWorker(jm, "W1");
    CGLInstructionListMan* w2 = AddWorker(jm, "W2");
    CObList subset{10};
    // The set holds the manager and one of its two workers, so the link to W2 leads out of the set
    // and must not be written.
    subset.AddTail(jm);
    subset.AddTail(w1);
    jm->MaskExternalConnections(&subset);
    const std::vector<uint8_t> bytes = WriteAll({w1, jm});
    // The mask and the connection information are state of the live manager. If they were left in
    // place, a later save of the whole model would leave W2 out too.
    jm->SetWriteMask(0);
    jm->DeleteConnectionInfo();

    CArchive in(bytes);
    std::unique_ptr<CObject> worker(in.ReadObject(RUNTIME_CLASS(CGLInstructionListMan)));
    std::unique_ptr<CObject> object(in.ReadObject(RUNTIME_CLASS(CGLJobManager)));
    auto* copy = DynamicDownCast<CGLJobManager>(object.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_listIdleWorkers.GetCount(), 1);
    // The copy's list points to the copied worker that was read just before, not to the live W1.
    EXPECT_EQ(copy->m_listIdleWorkers.GetHead(), worker.get());
    // The live lists are untouched.
    EXPECT_EQ(jm->m_listIdleWorkers.GetCount(), 2);
    EXPECT_NE(jm->m_listIdleWorkers.Find(w2), nullptr);
}

}  // namespace
