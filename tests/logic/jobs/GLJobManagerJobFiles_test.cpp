// The job manager's job files: the reader (comments and the notes beside the lines, INCLUDE with
// its loops and missing files, unknown keywords and variables), the definition lines of command
// parameters and connection names, the compilation of stored lines with the job variables bound
// from the request, its load and the links, clearing a job file, an open sheet following a reread
// file, the document commands, and the base reader of batch data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/WorkingFolder.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/UserMessageSink.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/CodePage.h"
#include "fw/DateTime.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobManagerCommands.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

std::vector<std::string> Texts(const CStringList& list) {
    std::vector<std::string> out;
    for (const CString& s : list) out.push_back(s.str());
    return out;
}

// Writes the lines in the system code page with CR LF ends, as job files made on Windows are.
void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    // Binary mode keeps the stream from changing the line ends, so the CR LF written here is what
    // the reader meets on any platform.
    std::ofstream f(path, std::ios::binary);
    for (const std::string& line : lines) f << fw::ToSystem(line) << "\r\n";
}

// An instruction record as "COMMAND|param=value|..." for the parameters asked for.
std::string Record(CObject* o, std::initializer_list<const char*> parameters) {
    // A parameter the record lacks shows as an empty value, so records of different commands can
    // be compared through one list of parameter names.
    auto* m = static_cast<CMessage*>(o);
    std::string text = m->GetCommand().str();
    for (const char* p : parameters) text += std::string("|") + p + "=" + m->GetString(p).str();
    return text;
}

// The managers stand in a model saved in the scratch folder, apart from the folder the program
// works in: the files the tests name without a folder are written beside the model.
class JobFileTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    void WriteFile(const char* name, const std::vector<std::string>& lines) { WriteLines(scratch.file(name), lines); }
    // The fixed time decides the log file's name: day 07, hour 14 and minute 02 give
    // model_071402.LOG, the name Events opens. A change of date here has to be followed there. The
    // clock is declared before the object that installs it, so it outlives the installation.
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scopedClock{clock};
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CLogOutputSettings logSettings;
    CKorvexDoc doc;
    CGLJobManager* jm = nullptr;
    int number = 0;

    // Device errors, in the order shown.
    std::vector<std::string> deviceErrors;

    void SetUp() override {
        // Device errors arrive through this sink and not as message boxes. It captures the
        // fixture, so TearDown has to take it out before the fixture goes.
        SetUserMessageSink([this](const CString& text) { deviceErrors.push_back(text.str()); });
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        doc.SetLogSettings(&logSettings);
        // The model's path sets the folder from which file names without a folder are resolved, so
        // it must be set before a test loads a job file.
        doc.SetPathName(scratch.file("model.emu").c_str());
        doc.GetLogFiles().Open(scratch.path().c_str(), "model", TRUE);
        jm = AddManager("JM");
    }
    void TearDown() override {
        SetUserMessageSink({});
        doc.GetLogFiles().Close();
        doc.OnCloseDocument();
    }

    CGLJobManager* AddManager(const char* name) {
        auto* m = new CGLJobManager;
        m->SetDeviceNameEx(name, FALSE);
        m->SetElementNumberOnly(++number);
        m->SetDocument(&doc);
        doc.AddElement(m, TRUE);
        return m;
    }

    // The event log as "level,TYPE,source,text".
    std::vector<std::string> Events() {
        // Entries may still be buffered, so they are flushed before the file is read.
        CEventLog::FlushAll();
        std::ifstream f(scratch.file("model_071402.LOG"), std::ios::binary);
        std::vector<std::string> out;
        for (std::string line; std::getline(f, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line = fw::FromSystem(line);
            size_t pos = 0;
            std::vector<std::string> fields;
            // Six fields are cut off at their commas and the rest is kept as one text, because a
            // message such as "Command error [FOO,1]." has commas of its own. Only lines of level
            // E are returned; others are dropped without a trace.
            for (int i = 0; i < 6; ++i) {
                const size_t comma = line.find(',', pos);
                fields.push_back(line.substr(pos, comma - pos));
                pos = comma + 1;
            }
            if (fields[0] == "E") out.push_back(fields[0] + "," + fields[4] + "," + fields[5] + "," + line.substr(pos));
        }
        return out;
    }
    // The message boxes shown since the last ForgetBoxes.
    std::vector<std::string> Boxes() {
        std::vector<std::string> out;
        for (size_t i = boxesSeen; i < ui.MessageBoxes().size(); ++i) out.push_back(ui.MessageBoxes()[i].text.str());
        return out;
    }
    // The host keeps its boxes for the whole test, so the count seen so far is noted instead of
    // emptying anything. Boxes then starts from that count.
    void ForgetBoxes() { boxesSeen = ui.MessageBoxes().size(); }
    size_t boxesSeen = 0;
    std::vector<std::string> Instructions(std::initializer_list<const char*> parameters) {
        std::vector<std::string> out;
        for (CObject* o : jm->m_listJobInstructions) out.push_back(Record(o, parameters));
        return out;
    }
};

// ---- Reading ---------------------------------------------------------------------------------------

TEST_F(JobFileTest, LinesAreCutAtTheirCommentsAndTheNotesKeepCommentsWithTheirPlaces) {
    WriteFile("Job1.dat", {
                              "// walk to the belt",
                              "GOTO,CONV1   //walk",
                              "WAIT,1",
                              "   GOTO,dir/sub/file.dat",
                              "",
                              "//after three",
                              "  //right after it",
                              "GOTO,a/b//c",
                              "DEFINE_PARAMETER_PROPERTY1,@Speed,Walk speed,1.5",
                              "   ",
                          });
    ASSERT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    EXPECT_EQ(Texts(jm->m_listJobCommands1),
              (std::vector<std::string>{"GOTO,CONV1   ", "WAIT,1", "GOTO,dir/sub/file.dat", "GOTO,a/b"}));
    // A bare number is the count of command lines read before what follows: "3" precedes the
    // comment after the third command, and the second comment there needs no number of its own. A
    // comment behind a command becomes AFTER with that command's number, as AFTER4//c. Empty lines
    // leave no note, and a definition line is kept among the notes, not the commands.
    EXPECT_EQ(Texts(jm->m_listJobFileNotes[0]),
              (std::vector<std::string>{"// walk to the belt", "AFTER1//walk", "1", "3", "//after three",
                                        "//right after it", "AFTER4//c", "4",
                                        "DEFINE_PARAMETER_PROPERTY1,@Speed,Walk speed,1.5"}));
    EXPECT_TRUE(jm->m_listJobFileNotes[1].IsEmpty());
    EXPECT_EQ(jm->m_strParam1Name[0], "@Speed");
    // Rows are indexed from 0 but job files are numbered from 1, so row 0 belongs to file 1. The
    // notes follow the index: file 1 keeps its own under 0.
    EXPECT_EQ(jm->m_nParam1OwnerFile[0], 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(JobFileTest, IncludeReadsTheNamedFileInPlaceAndAFileReadTwiceStopsTheLoad) {
    WriteFile("Job1.dat", {"WAIT,1", "INCLUDE,Sub.dat", "WAIT,2"});
    // Sub.dat leads back to the file that included it. The load is refused as a whole: the WAIT,1
    // and WAIT,3 read before the loop was met do not reach the command list or the notes.
    WriteFile("Sub.dat", {"WAIT,3", "//in sub", "INCLUDE,Job1.dat"});
    EXPECT_FALSE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    EXPECT_TRUE(jm->m_listJobCommands1.IsEmpty());
    EXPECT_TRUE(jm->m_listJobFileNotes[0].IsEmpty());
    EXPECT_EQ(Events(), (std::vector<std::string>{"E,FILE_OPEN,JM, Error! 多次读取了文件Job1.dat 。."}));

    // A plain include goes on after the included lines.
    WriteFile("Sub.dat", {"WAIT,3"});
    EXPECT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    // The included line stands where INCLUDE was, and the INCLUDE line itself does not become a
    // command.
    EXPECT_EQ(Texts(jm->m_listJobCommands1), (std::vector<std::string>{"WAIT,1", "WAIT,3", "WAIT,2"}));

    // A file that includes itself is read once, refused with its name, and the job stays.
    WriteFile("Self.dat", {"WAIT,4", "INCLUDE,Self.dat", "WAIT,5"});
    EXPECT_FALSE(jm->LoadJobFile(1, "Self.dat", jm->m_listJobCommands1));
    EXPECT_EQ(Events().back(), "E,FILE_OPEN,JM, Error! 多次读取了文件Self.dat 。.");
    EXPECT_EQ(Texts(jm->m_listJobCommands1), (std::vector<std::string>{"WAIT,1", "WAIT,3", "WAIT,2"}));
}

TEST_F(JobFileTest, AnIncludeOfAMissingFileIsAnErrorNamingIt) {
    WriteFile("Job2.dat", {"WAIT,1", "INCLUDE,Gone.dat", "WAIT,2"});
    EXPECT_FALSE(jm->LoadJobFile(2, "Job2.dat", jm->m_listJobCommands2));
    // The error names the file that could not be found, not Job2.dat, which asked for it. WAIT,1
    // came before the failure and is not kept either.
    EXPECT_EQ(Events(), (std::vector<std::string>{"E,FILE_OPEN,JM,Gone.dat is not specified."}));
    EXPECT_TRUE(jm->m_listJobCommands2.IsEmpty());
}

// A file refused part way leaves the manager as it was: its lines, notes, defined parameters and
// connection names, with nothing of the refused file.
TEST_F(JobFileTest, AFileRefusedPartWayLeavesTheJobItReplaces) {
    WriteFile("Job1.dat", {"// the old job", "WAIT,1 // first", "DEFINE_PARAMETER_PROPERTY1,@Speed,Walk speed,1.5",
                           "DEFINE_PARAMETER_PROPERTY2,@Side,Side,1,LEFT,RIGHT",
                           "DEFINE_CONNECTION_NAME,@@TargetDeviceName1,Belt", "GOTO,CONV1"});
    ASSERT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    // Copies are taken of everything a load can change, as the originals are what the refused
    // loads below might overwrite.
    const std::vector<std::string> commands = Texts(jm->m_listJobCommands1), notes = Texts(jm->m_listJobFileNotes[0]);
    const CString param1 = jm->m_strParam1Name[0], param2 = jm->m_strParam2Name[0];
    ASSERT_FALSE(param1.IsEmpty());
    ASSERT_FALSE(param2.IsEmpty());
    CString belt;
    ASSERT_TRUE(jm->LookupAttribute("TargetDeviceConnect1", belt));
    ASSERT_EQ(belt, "Belt");

    // Three kinds of failure, each after something has already been read: an unknown keyword
    // behind a new parameter row, a missing include behind a new connection name, and a file
    // including itself. A reader that stored rows or names while reading would fail here, since
    // the definitions come before the line that refuses the file.
    for (const std::vector<std::string>& damaged : {
             std::vector<std::string>{"// new", "WAIT,9", "DEFINE_PARAMETER_PROPERTY1,@Other,Other,2", "FOO,1", "WAIT,8"},
             std::vector<std::string>{"WAIT,9", "DEFINE_CONNECTION_NAME,@@TargetDeviceName1,Other", "INCLUDE,Gone.dat"},
             std::vector<std::string>{"WAIT,9", "INCLUDE,Damaged.dat"},
         }) {
        WriteFile("Damaged.dat", damaged);
        EXPECT_FALSE(jm->LoadJobFile(1, "Damaged.dat", jm->m_listJobCommands1)) << damaged[1];
        EXPECT_EQ(Texts(jm->m_listJobCommands1), commands);
        EXPECT_EQ(Texts(jm->m_listJobFileNotes[0]), notes);
        EXPECT_EQ(jm->m_strParam1Name[0], param1);
        // The refused file defines @Other, which would have taken the next free row. An empty
        // second row shows that it was not added beside the old one.
        EXPECT_TRUE(jm->m_strParam1Name[1].IsEmpty());
        EXPECT_EQ(jm->m_strParam2Name[0], param2);
        CString now;
        EXPECT_TRUE(jm->LookupAttribute("TargetDeviceConnect1", now));
        EXPECT_EQ(now, belt);
    }
}

TEST_F(JobFileTest, AMissingFileChangesNothingAndAnIncludeWithoutANameFailsLikeOne) {
    WriteFile("Job1.dat", {"WAIT,1"});
    ASSERT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    EXPECT_FALSE(jm->LoadJobFile(1, "Nope.dat", jm->m_listJobCommands1));
    EXPECT_EQ(Texts(jm->m_listJobCommands1), std::vector<std::string>{"WAIT,1"});
    EXPECT_EQ(Events(), (std::vector<std::string>{"E,FILE_OPEN,JM,Nope.dat is not specified."}));

    WriteFile("Job3.dat", {"WAIT,1", "INCLUDE,", "WAIT,2"});
    EXPECT_FALSE(jm->LoadJobFile(3, "Job3.dat", jm->m_listJobCommands3));
    EXPECT_TRUE(jm->m_listJobCommands3.IsEmpty());
    // The message starts with the missing name, which is empty here, so only the blank and the
    // rest of the text remain.
    EXPECT_EQ(Events().back(), "E,FILE_OPEN,JM, is not specified.");
}

TEST_F(JobFileTest, AnUnknownKeywordRefusesTheFileAndUnknownVariablesAreReported) {
    // Only @@Foo is reported; the two other variables are known ones. The reading went on after
    // that report, as the command error for FOO further down shows, and it is the unknown keyword
    // that refuses the file.
    WriteFile("Job1.dat", {"WAIT,1", "GOTO,@@Foo", "GOTO,@@BFRecordData9", "GOTO,@@TargetDeviceName3", "FOO,1", "WAIT,2"});
    EXPECT_FALSE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    EXPECT_TRUE(jm->m_listJobCommands1.IsEmpty());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{" Undefined Parameter @@Foo.", "Command error [FOO,1]."}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"E,SYSTEM_MSG,JM, Undefined Parameter @@Foo.",
                                                  "E,CMD_UNDEFINED,JM,Command error [FOO,1]."}));
}

TEST_F(JobFileTest, ALongLineIsReadWhole) {
    // A name of 3000 characters would be cut or split by a reader with a line buffer of fixed
    // size.
    const std::string name(3000, 'x');
    WriteFile("Job1.dat", {"GOTO," + name});
    ASSERT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    EXPECT_EQ(Texts(jm->m_listJobCommands1), std::vector<std::string>{"GOTO," + name});
}

// ---- Compiling -------------------------------------------------------------------------------------

TEST_F(JobFileTest, TheRequestsLoadBindsTheSizeAndCodeVariables) {
    auto* pallet = new CGLPallet;
    pallet->SetDeviceNameEx("P1", FALSE);
    pallet->SetElementNumberOnly(++number);
    doc.AddElement(pallet, TRUE);
    pallet->SetDimensions(1.2f, 1.5f, 0.9f);
    pallet->SetLimit(6);
    pallet->SetVolume(3.25f);
    pallet->SetShiwakeCode("S7");
    CJobInfo request;
    request.m_strTrueRequestDeviceName = "P1";
    request.m_strLoadBarcode = "BC1";
    request.m_strParentBarcode = "BC0";
    // The manager is given the address of a local request, so the pointer is cleared at the end of
    // the test, before the request goes out of scope.
    jm->m_pCurrentJob = &request;
    jm->BindCodesFromRequest();
    jm->BindSizesFromRequest();
    jm->BindTrueRequestDevice();
    // The map is built after the Bind calls because it takes its values from the strings they set;
    // a value bound later would not be in it until the next build.
    jm->BuildVariableMap();
    // The dimensions were given as length, width and height, so 1.5 is the width and 0.9 the
    // height. @@MaxVolume carries the pallet's limit of 6 and @@MaxCount its volume of 3.25.
    // Floating values are written with six decimals, and whole numbers without.
    const struct { const char* name; const char* value; } expected[] = {
        {"@@BoxLength", "1.200000"}, {"@@BoxHeight", "0.900000"}, {"@@BoxWidth", "1.500000"},
        {"@@MaxVolume", "6"},        {"@@MaxCount", "3.250000"},  {"@@BarCode", "BC1"},
        {"@@ParentBarCode", "BC0"},  {"@@ShiwakeCode", "S7"},     {"@@TrueRequestDeviceName", "P1"},
        {"@@ThisDeviceName", "JM"},  {"@@BFPOS_ID", "0"},         {"@@BFPOS_LOCATION_B_ORDER", "17"},
        {"@@LabelInfoList", "@LabelInfoList0"},
    };
    for (const auto& e : expected) {
        CString value;
        EXPECT_TRUE(jm->m_mapJobVariables.Lookup(e.name, value)) << e.name;
        EXPECT_EQ(value, e.value) << e.name;
    }
    // The exact number of job variables. Adding or removing a variable in BuildVariableMap has to
    // be matched here.
    EXPECT_EQ(jm->m_mapJobVariables.GetCount(), 53);

    CStringList lines;
    for (const char* line : {"SET_VALUE,@Len,@@BoxLength", "GOTO,@@Null", "GOTO,@@BatchID", "GOTO,@@TrueRequestDeviceName"})
        lines.AddTail(line);
    ASSERT_TRUE(jm->CompileCommands(lines, true, false));
    // @@Null and @@BatchID pass through with their names unchanged, while @@BoxLength and
    // @@TrueRequestDeviceName are replaced by their values. The variable @Len, with its single
    // sign, is not a job variable and is left as it is.
    EXPECT_EQ(Instructions({"Varname", "Value", "Device"}),
              (std::vector<std::string>{"SET_VALUE|Varname=@Len|Value=1.200000|Device=", "GOTO|Varname=|Value=|Device=@@Null",
                                        "GOTO|Varname=|Value=|Device=@@BatchID", "GOTO|Varname=|Value=|Device=P1"}));
    EXPECT_EQ(static_cast<CMessage*>(jm->m_listJobInstructions.GetHead())->GetSender(), "JM");

    // The element forms read the named element; without one everything is empty.
    jm->BindSizesFromElement("NoSuchLoad");
    jm->BindCodesFromElement("NoSuchLoad");
    EXPECT_EQ(jm->m_strBoxLength + jm->m_strMaxVolume + jm->m_strMaxCount + jm->m_strBarCode, "");
    jm->BindSizesFromElement("P1");
    EXPECT_EQ(jm->m_strMaxVolume, "6");
    jm->m_pCurrentJob = nullptr;
}

TEST_F(JobFileTest, AVariableThatDoesNotResolveFailsTheCompilationWithADeviceError) {
    jm->BuildVariableMap();
    // The first two failures differ in kind: @@Foo is not in the map at all, while @@Location is
    // there without a value. Both raise a device error. An unknown command is only logged, which
    // the null box text stands for.
    const struct { const char* line; const char* log; const char* box; } cases[] = {
        {"GOTO,@@Foo", "E,SYSTEM_MSG,JM, Unknown Parameter @@Foo.", " Unknown Parameter @@Foo."},
        {"GOTO,@@Location", "E,SYSTEM_MSG,JM, Unset Parameter @@Location.", " Unset Parameter @@Location.at TM JM"},
        {"FOO,1", "E,CMD_UNDEFINED,JM,Command error [FOO,1].", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        deviceErrors.clear();
        CStringList lines;
        // A good line goes first, so the empty instruction list afterwards shows that a failure
        // discards what was already compiled and not just the failing line.
        lines.AddTail("WAIT,1");
        lines.AddTail(c.line);
        EXPECT_FALSE(jm->CompileCommands(lines, true, false));
        EXPECT_TRUE(jm->m_listJobInstructions.IsEmpty());
        EXPECT_EQ(Events().back(), c.log);
        const std::vector<std::string> boxes = deviceErrors;
        if (!c.box) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        const std::string& box = boxes[0];
        EXPECT_EQ(box.rfind("DEVICE ERROR:JM", 0), 0u) << box;
        EXPECT_NE(box.find(c.box), std::string::npos) << box;
        EXPECT_TRUE(jm->IsSelected());
    }
}

TEST_F(JobFileTest, ACompilationFailingDuringAStepStopsTheRunAndLeavesNoRecords) {
    jm->BuildVariableMap();
    auto* starter = new ScriptedElement("STARTER", ++number);
    doc.AddElement(starter, TRUE);
    bool returned = false;
    // The compilation runs inside an element's step here. The flag after the call is never set,
    // because the device error ends the step without coming back to this function.
    starter->onStep = [&](ScriptedElement&, float, BOOL) {
        CStringList lines;
        lines.AddTail("WAIT,1");
        lines.AddTail("GOTO,@@Foo");
        jm->CompileCommands(lines, true, false);
        returned = true;
    };
    doc.OnFixedInterval();
    doc.SetFixedStep(0.1);
    doc.OnStartStop();
    ASSERT_TRUE(doc.IsRunning());
    doc.Tick(0.01);
    EXPECT_FALSE(returned);  // the device error ended the step
    EXPECT_FALSE(doc.IsRunning());
    // The WAIT record compiled before the failing line must be gone even though the compilation
    // was left part way.
    EXPECT_TRUE(jm->m_listJobInstructions.IsEmpty());
    EXPECT_EQ(deviceErrors.size(), 1u);
}

TEST_F(JobFileTest, TargetsComeFromTheRequestOrTheFirstLinkOfAFittingGroup) {
    CGLJobManager* first = AddManager("T1");
    CGLJobManager* second = AddManager("T2");
    // T1's group B1 does not fit a request of group A1, while T2 has no group and fits any, so the
    // second link is chosen. Once T1's group becomes the pattern A.*, it fits as well and wins as
    // the first link.
    first->m_strJobRequestGroup = "B1";
    jm->AddControlLink1("TargetDeviceConnect1", first);
    jm->AddControlLink1("TargetDeviceConnect1", second);
    jm->BindRequestVariables("A1");
    EXPECT_EQ(jm->m_strTargetDeviceName1, "T2");
    EXPECT_EQ(jm->m_strTargetDeviceName2, "");
    first->m_strJobRequestGroup = "A.*";
    jm->BindRequestVariables("A1");
    EXPECT_EQ(jm->m_strTargetDeviceName1, "T1");
    second->m_strJobRequestGroup = "Z";
    jm->BindRequestVariables("");  // no group: the first link
    EXPECT_EQ(jm->m_strTargetDeviceName1, "T1");

    CJobInfo request;
    request.m_strTargetDeviceName[0] = "X9";
    // With a current request, the target named in it goes before any link, although the links
    // would still give T1.
    jm->m_pCurrentJob = &request;
    jm->BindRequestVariables("A1");
    EXPECT_EQ(jm->m_strTargetDeviceName1, "X9");
    jm->m_pCurrentJob = nullptr;

    EXPECT_EQ(jm->BindCommunicationManager(), 0);
    EXPECT_EQ(jm->m_strCommunicationManager, "");
    // Of several communication managers the last link counts, here T3. This is the reverse of the
    // targets, where the first fitting link is taken.
    for (CGLJobManager* m : {first, second, AddManager("T3")}) jm->AddControlLink1("CommunicationManagerConnect", m);
    jm->BindCommunicationManager();
    EXPECT_EQ(jm->m_strCommunicationManager, "T3");
    jm->ClearJobVariables();
    EXPECT_EQ(jm->m_strCommunicationManager + jm->m_strTargetDeviceName1, "");
}

// ---- Command parameters and connection names -------------------------------------------------------

TEST_F(JobFileTest, DefinedParametersBecomeSetValueInstructionsInFrontOfEveryJob) {
    // The choice in the file counts from 1 and is stored from 0: 3 becomes 2 and selects Cart. The
    // file defines @Mode first, yet its SET_VALUE comes last, because the rows of the first table
    // are written before those of the second.
    WriteFile("Job1.dat", {"DEFINE_PARAMETER_PROPERTY2,@Mode,Worker mode,3,Walk,Fork,Cart",
                           "DEFINE_PARAMETER_PROPERTY1,@Dest,Destination,@@TargetDeviceName1",
                           "DEFINE_PARAMETER_PROPERTY1,@Speed,Speed,2", "WAIT,1"});
    ASSERT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    EXPECT_EQ(jm->m_nParam2Used[0], 1);
    EXPECT_EQ(Texts(jm->m_listParam2Choices[0]), (std::vector<std::string>{"Walk", "Fork", "Cart"}));
    EXPECT_EQ(jm->m_nParam2Sel[0], 2);
    EXPECT_EQ(jm->m_strParam2Text[0], "Worker mode");
    EXPECT_EQ(Texts(jm->m_listJobCommands1), std::vector<std::string>{"WAIT,1"});

    jm->m_strTargetDeviceName1 = "OUT1";
    // The value of @Dest is itself a job variable, so the map has to be built after the target
    // name is set. It is resolved to OUT1 when the job is compiled, not when the file is loaded.
    jm->BuildVariableMap();
    ASSERT_TRUE(jm->CompileCommands(jm->m_listJobCommands1, true, true));
    const std::vector<std::string> job = {"SET_VALUE|Varname=@Dest|Value=OUT1", "SET_VALUE|Varname=@Speed|Value=2",
                                          "SET_VALUE|Varname=@Mode|Value=Cart", "WAIT|Varname=|Value="};
    EXPECT_EQ(Instructions({"Varname", "Value"}), job);

    // Prepending puts them in front of records already there.
    CStringList lines;
    lines.AddTail("WAIT,1");
    // Compiling starts from an empty instruction list: one WAIT is expected afterwards, not two.
    // The last argument is false this time, so the parameter records come only from the call that
    // follows.
    ASSERT_TRUE(jm->CompileCommands(lines, true, false));
    jm->PrependParameterCommands();
    EXPECT_EQ(Instructions({"Varname", "Value"}), job);

    // A choice outside 1 .. 6 gives the job an empty value.
    WriteFile("Job1.dat", {"DEFINE_PARAMETER_PROPERTY2,@M,Mode,0,a,b"});
    ASSERT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    ASSERT_TRUE(jm->CompileCommands(jm->m_listJobCommands1, true, true));
    EXPECT_EQ(Instructions({"Varname", "Value"}), std::vector<std::string>{"SET_VALUE|Varname=@M|Value="});
    jm->ClearJobInstructions();
}

TEST_F(JobFileTest, DefinitionErrorsShowTheirMessages) {
    // None of these errors refuses the file. The load answers true, shows its message, and keeps
    // the wrong line among the notes as written. A parameter name has to be unique across both
    // tables, as the row with @A in the first and then in the second shows.
    const struct { std::vector<std::string> lines; std::vector<std::string> boxes; } cases[] = {
        {{"DEFINE_PARAMETER_PROPERTY1,@A,Text"}, {"参数过少。 DEFINE_PARAMETER_PROPERTY1,@A,Text"}},
        {{"DEFINE_PARAMETER_PROPERTY2,@M,Mode,0,Walk,Fork"},
         {"1到6之间设定选择编号初始值。DEFINE_PARAMETER_PROPERTY2,@M,Mode,0,Walk,Fork"}},
        {{"DEFINE_PARAMETER_PROPERTY1,@A,Text,1", "DEFINE_PARAMETER_PROPERTY2,@A,Mode,1,Walk,Fork"},
         {"存在同一参数属性的设定。DEFINE_PARAMETER_PROPERTY2,@A,Mode,1,Walk,Fork"}},
        {{"DEFINE_PARAMETER_PROPERTY1,@A,Text,1", "DEFINE_PARAMETER_PROPERTY1,@A,Other,2"},
         {"存在同一参数属性的设定。DEFINE_PARAMETER_PROPERTY1,@A,Other,2"}},
        {{"DEFINE_CONNECTION_NAME,@@Location,X"}, {"DEFINE_CONNECTION_NAME,@@Location,X  的第一个参数@@Location错误。"}},
        {{"DEFINE_CONNECTION_NAME,@@TargetDeviceName2"}, {"参数过少。 DEFINE_CONNECTION_NAME,@@TargetDeviceName2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        ForgetBoxes();
        WriteFile("Job1.dat", c.lines);
        EXPECT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(Texts(jm->m_listJobFileNotes[0]), c.lines);
    }
    // The 101st row of table 1 and the 10th of table 2.
    std::vector<std::string> lines;
    // One definition more than fits goes to each table: 101 against 100 rows, and 10 against 9.
    // The surplus one is reported and dropped, so the last rows still hold @P99 and @C8.
    for (int i = 0; i <= 100; ++i) lines.push_back("DEFINE_PARAMETER_PROPERTY1,@P" + std::to_string(i) + ",T,1");
    for (int i = 0; i <= 9; ++i) lines.push_back("DEFINE_PARAMETER_PROPERTY2,@C" + std::to_string(i) + ",T,1,a,b");
    WriteFile("Job1.dat", lines);
    ForgetBoxes();
    EXPECT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"命令参数属性1的最大值是100。", "命令参数属性1的最大值是9。"}));
    EXPECT_EQ(jm->m_strParam1Name[99], "@P99");
    EXPECT_EQ(jm->m_strParam2Name[8], "@C8");
}

TEST_F(JobFileTest, AConnectionNameCaptionsTheTargetItemOfTheContextMenu) {
    WriteFile("Job1.dat", {"DEFINE_CONNECTION_NAME,@@TargetDeviceName2,出口", "DEFINE_CONNECTION_NAME,@@JobRequestDeviceName,入口"});
    ASSERT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    CString name;
    // The name is stored under the connection and not under the variable: @@JobRequestDeviceName
    // becomes JobRequestConnect, just as @@TargetDeviceName2 becomes TargetDeviceConnect2.
    EXPECT_TRUE(jm->LookupAttribute("JobRequestConnect", name));
    EXPECT_EQ(name, "入口");
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    jm->GetContextMenu(nullptr, 0, 0);
    // The former host is put back at once, since the headless one is a local object and would
    // otherwise stay installed after the test.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].texts[2], "出口に接続");
    // Reading the file again without the line forgets the name.
    WriteFile("Job1.dat", {"WAIT,1"});
    ASSERT_TRUE(jm->LoadJobFile(1, "Job1.dat", jm->m_listJobCommands1));
    EXPECT_FALSE(jm->LookupAttribute("TargetDeviceConnect2", name));
}

// ---- Clearing, reloading and the open sheet --------------------------------------------------------

TEST_F(JobFileTest, ClearingAJobFileAsksAndEmptiesItsRowsLinesAndNotes) {
    WriteFile("A.dat", {"DEFINE_PARAMETER_PROPERTY1,@One,From file 1,1", "WAIT,1"});
    WriteFile("B.dat", {"DEFINE_PARAMETER_PROPERTY1,@Two,From file 2,2", "//note", "WAIT,2",
                        "DEFINE_PARAMETER_PROPERTY2,@Mode,Mode,1,Walk,Fork"});
    // The rows fill up in loading order: @One of file 1 takes row 0 and @Two of file 2 takes row
    // 1. Row 2 is then filled by hand with owner 0, so each kind of owner is present when file 2
    // is cleared.
    ASSERT_TRUE(jm->LoadJobFile(1, "A.dat", jm->m_listJobCommands1));
    ASSERT_TRUE(jm->LoadJobFile(2, "B.dat", jm->m_listJobCommands2));
    jm->m_strJobFileName2 = "B.dat";
    // A row without an owner, as older models hold them.
    jm->m_nParam1Used[2] = 1;
    jm->m_strParam1Name[2] = "@Old";
    jm->m_nParam1OwnerFile[2] = 0;

    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    doc.SelectElement(jm);
    ASSERT_TRUE(commands.Update(33659).m_bEnabled);
    // The answer is given before the command runs, because the box asks during Execute. Cancel
    // leaves the lines and the rows as they were.
    ui.AnswerMessageBox(IDCANCEL);
    commands.Execute(33659);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "清除命令清单2。");
    EXPECT_EQ(ui.MessageBoxes()[0].type & 0xF, UINT(MB_OKCANCEL));
    EXPECT_EQ(jm->m_listJobCommands2.GetCount(), 1);
    EXPECT_EQ(jm->m_strParam1Name[2], "@Old");

    ui.AnswerMessageBox(IDOK);
    commands.Execute(33659);
    // Clearing file 2 takes its own row and the one without an owner, while the row of file 1
    // stays. A row that belongs to no file is therefore lost with the first file cleared.
    EXPECT_EQ(std::vector<CString>({jm->m_strParam1Name[0], jm->m_strParam1Name[1], jm->m_strParam1Name[2]}),
              std::vector<CString>({"@One", "", ""}));
    EXPECT_EQ(std::vector<int>({jm->m_nParam1Used[0], jm->m_nParam1Used[1], jm->m_nParam1Used[2]}),
              std::vector<int>({1, 0, 0}));
    EXPECT_EQ(jm->m_nParam1OwnerFile[1], 2);  // the owner stays
    EXPECT_EQ(jm->m_nParam2Used[0], 0);
    EXPECT_TRUE(jm->m_listParam2Choices[0].IsEmpty());
    EXPECT_TRUE(jm->m_listJobCommands2.IsEmpty());
    EXPECT_TRUE(jm->m_listJobFileNotes[1].IsEmpty());
    // The file name goes back to the default of this job file and not to an empty text.
    EXPECT_EQ(jm->m_strJobFileName2, "Job2.dat");
    EXPECT_EQ(Texts(jm->m_listJobCommands1), std::vector<std::string>{"WAIT,1"});
}

TEST_F(JobFileTest, ReloadingFollowsTheFilesIntoTheOpenSheet) {
    WriteFile("Job1.dat", {"WAIT,1"});
    jm->m_strJobFileName3 = "Missing3.dat";
    jm->m_strJobFileName4 = "Missing4.dat";
    jm->EditProperties();
    CGeneralDialog* sheet = jm->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    const int pages = sheet->GetPageCount();

    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    doc.SelectElement(jm);
    WriteFile("Job1.dat", {"DEFINE_PARAMETER_PROPERTY1,@Speed,Speed,2", "DEFINE_PARAMETER_PROPERTY2,@M,Mode,1,a,b",
                           "WAIT,1"});
    ASSERT_TRUE(commands.Update(33753).m_bEnabled);
    commands.Execute(33753);
    // A parameter page exists only while its table has a row in use. Page indexes count from 0, so
    // the first added page is found at the old page count. Both were absent when the sheet was
    // opened and are added to it while it is open.
    ASSERT_EQ(sheet->GetPageCount(), pages + 2);
    EXPECT_EQ(sheet->GetPage(pages), &sheet->m_commandPage1);
    EXPECT_EQ(sheet->GetPage(pages + 1), &sheet->m_commandPage2);
    EXPECT_EQ(sheet->m_generalPage.m_strCommandFile[1], "Job1.dat");
    // Files 3 and 4 are named but absent: logged, nothing else.
    EXPECT_EQ(Events(), (std::vector<std::string>{"E,FILE_OPEN,JM,Missing3.dat is not specified.",
                                                  "E,FILE_OPEN,JM,Missing4.dat is not specified."}));

    WriteFile("Job1.dat", {"DEFINE_PARAMETER_PROPERTY2,@M,Mode,1,a,b", "WAIT,1"});
    commands.Execute(33753);
    ASSERT_EQ(sheet->GetPageCount(), pages + 1);
    // With the first table empty its page is taken out, and the page of the second table moves up
    // into its place.
    EXPECT_EQ(sheet->GetPage(pages), &sheet->m_commandPage2);
    WriteFile("Job1.dat", {"WAIT,1"});
    commands.Execute(33753);
    EXPECT_EQ(sheet->GetPageCount(), pages);
}

// OK on the sheet reads the job files again: lines edited on disk while the sheet was open take
// effect, and a file that now fails to read leaves the job as it was.
TEST_F(JobFileTest, OkOnTheSheetReadsTheJobFilesAgain) {
    const std::string job1 = scratch.file("Edited1.dat");
    const std::string job3 = scratch.file("Edited3.dat");
    WriteFile(job1.c_str(), {"WAIT,1"});
    WriteFile(job3.c_str(), {"WAIT,3"});
    jm->m_strJobFileName1 = job1.c_str();
    jm->m_strJobFileName3 = job3.c_str();
    jm->m_strJobFileName4 = scratch.file("Missing4.dat").c_str();
    jm->ListCommandFiles();
    ASSERT_EQ(Texts(jm->m_listJobCommands1), std::vector<std::string>{"WAIT,1"});

    jm->EditProperties();
    CGeneralDialog* sheet = jm->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    WriteFile(job1.c_str(), {"WAIT,5", "WAIT,6"});
    // File 3 is broken on disk while file 1 is changed properly. The two are read independently,
    // so the failure of one does not keep the other from being updated.
    WriteFile(job3.c_str(), {"NO_SUCH_KEYWORD,1"});
    ASSERT_TRUE(sheet->PressApply());
    EXPECT_EQ(Texts(jm->m_listJobCommands1), (std::vector<std::string>{"WAIT,5", "WAIT,6"}));
    EXPECT_EQ(Texts(jm->m_listJobCommands3), std::vector<std::string>{"WAIT,3"});
}

// The main menu's command reads the job files of every job manager of the model again, each its own.
TEST_F(JobFileTest, TheReloadOfEveryManagerReadsEachManagersFilesAgain) {
    CGLJobManager* other = AddManager("JM2");
    other->m_strJobFileName1 = "Other1.dat";
    WriteFile("Job1.dat", {"WAIT,1"});
    WriteFile("Other1.dat", {"WAIT,2"});
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Execute(ID_RELOAD_ALL_JOB_FILES));
    EXPECT_EQ(Texts(jm->m_listJobCommands1), std::vector<std::string>{"WAIT,1"});
    EXPECT_EQ(Texts(other->m_listJobCommands1), std::vector<std::string>{"WAIT,2"});

    // Both files edited on disk: nothing selected, both managers take the new lines.
    WriteFile("Job1.dat", {"WAIT,3", "WAIT,4"});
    WriteFile("Other1.dat", {"WAIT,5"});
    // The command works on the whole document, so it must stay enabled with nothing selected.
    doc.ClearSelection();
    ASSERT_TRUE(commands.Update(ID_RELOAD_ALL_JOB_FILES).m_bEnabled);
    ASSERT_TRUE(commands.Execute(ID_RELOAD_ALL_JOB_FILES));
    EXPECT_EQ(Texts(jm->m_listJobCommands1), (std::vector<std::string>{"WAIT,3", "WAIT,4"}));
    EXPECT_EQ(Texts(other->m_listJobCommands1), std::vector<std::string>{"WAIT,5"});
}

// ---- Batch data ------------------------------------------------------------------------------------

// A manager whose record hook makes a request of every record whose first field is not "-", and
// notes the fields it was given.
class RecordingManager : public CGLJobManager {
public:
    std::vector<std::vector<std::string>> records;
    CJobInfo* CreateRequestFromRecord(CJobInfo* previous, CStringArray& fields, CString& key) override {
        std::vector<std::string> r;
        for (const CString& f : fields) r.push_back(f.str());
        records.push_back(r);
        // The key is handed over by reference and keeps growing from one record to the next, so
        // its length tells how many records the reader had passed when a request was made.
        key += "k";
        // Giving back the previous request means that this record makes no new one. The reader
        // must notice that and not queue the same request a second time.
        if (fields[0] == "-") return previous;
        auto* request = new CJobInfo;
        request->m_strRequestDeviceName = fields[0] + "/" + key;
        return request;
    }
};

// The default file names and the names INCLUDE gives are found beside the model, whatever folder
// the program works in: a file of the same name there is never read.
TEST_F(JobFileTest, ReloadingReadsTheDefaultFilesAndTheirIncludesBesideTheModel) {
    const std::filesystem::path models = scratch.path() / "models";
    std::filesystem::create_directories(models);
    WriteLines((models / "Job1.dat").string(), {"WAIT,1", "INCLUDE,common.dat", "WAIT,2"});
    WriteLines((models / "common.dat").string(), {"WAIT,3"});
    WriteLines((models / "Job3.dat").string(), {"WAIT,4"});
    WriteLines((models / "d.csv").string(), {"A,B"});
    // Moves the model from the scratch folder into its subfolder, and with it the place where
    // names without a folder are looked up.
    doc.SetPathName((models / "plant.emu").string().c_str());
    // Files of the same names in the working folder.
    WriteLines((WorkingFolder() / "Job1.dat").string(), {"WAIT,9"});
    // Files of the same names lie in the working folder with a line that occurs nowhere else, so a
    // lookup in the wrong folder would show up as WAIT,9.
    WriteLines((WorkingFolder() / "common.dat").string(), {"WAIT,9"});

    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    doc.SelectElement(jm);
    ASSERT_TRUE(commands.Execute(33753));
    EXPECT_EQ(Texts(jm->m_listJobCommands1), (std::vector<std::string>{"WAIT,1", "WAIT,3", "WAIT,2"}));
    EXPECT_EQ(Texts(jm->m_listJobCommands3), std::vector<std::string>{"WAIT,4"});
    // A stored name with a folder part counts from the model's folder too.
    std::filesystem::create_directories(models / "jobs");
    WriteLines((models / "jobs" / "Pick.dat").string(), {"WAIT,5", "INCLUDE,common.dat"});
    // The backslash is taken as a folder separator on any platform. The INCLUDE inside Pick.dat is
    // looked up in the model's folder and not in jobs, where no common.dat exists.
    ASSERT_TRUE(jm->LoadJobFile(2, "jobs\\Pick.dat", jm->m_listJobCommands2));
    EXPECT_EQ(Texts(jm->m_listJobCommands2), (std::vector<std::string>{"WAIT,5", "WAIT,3"}));

    // A batch data file named without a folder as well.
    auto* m = new RecordingManager;
    m->SetDeviceNameEx("RM", FALSE);
    m->SetDocument(&doc);
    doc.AddElement(m, TRUE);
    WriteLines((WorkingFolder() / "d.csv").string(), {"X,Y"});
    EXPECT_EQ(m->ReadDataFile("d.csv"), 0);
    EXPECT_EQ(m->records, (std::vector<std::vector<std::string>>{{"A", "B"}}));

    for (const char* name : {"Job1.dat", "common.dat", "d.csv"})
        std::filesystem::remove(WorkingFolder() / name);
    // With the three planted files removed the folder must be empty, which also shows that the
    // loads wrote nothing into it.
    EXPECT_TRUE(WorkingFolderEntries().empty());
}

TEST_F(JobFileTest, TheBatchDataReaderHandsEveryRecordToTheRequestHookAndQueuesNewRequests) {
    auto* m = new RecordingManager;
    m->SetDeviceNameEx("RM", FALSE);
    m->SetElementNumberOnly(++number);
    m->SetDocument(&doc);
    doc.AddElement(m, TRUE);
    const std::string longField(2000, 'y');
    WriteFile("d.csv", {" A , \"B\" ,C,", "-,x", "D,,E", longField});
    EXPECT_EQ(m->ReadDataFile("d.csv"), 0);
    // Blanks and quotes around a field are removed, and the comma at the end adds no empty field.
    // An empty field ends the record, so "D,,E" gives D alone and E is lost.
    EXPECT_EQ(m->records, (std::vector<std::vector<std::string>>{{"A", "B", "C"}, {"-", "x"}, {"D"}, {longField}}));
    ASSERT_EQ(m->m_listJobRequests.GetCount(), 3);
    std::vector<std::string> requesters;
    for (CObject* o : m->m_listJobRequests) requesters.push_back(static_cast<CJobInfo*>(o)->m_strRequestDeviceName.str());
    // Four records give three requests, as the one starting with "-" made none. That record still
    // lengthened the key, which is why D carries three letters and not two.
    EXPECT_EQ(requesters, (std::vector<std::string>{"A/k", "D/kkk", longField + "/kkkk"}));
    EXPECT_EQ(m->m_pBatchObject1, nullptr);

    // A missing file also answers 0, the same as a file that was read, so the caller can tell the
    // two apart only by the log entry.
    EXPECT_EQ(m->ReadDataFile("none.csv"), 0);
    EXPECT_EQ(Events().back(), "E,FILE_OPEN,RM,none.csv is not specified.");
    // The base manager reads the file and queues nothing.
    EXPECT_EQ(jm->ReadDataFile("d.csv"), 0);
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
}

} // namespace
