// The desktop program started in another folder finds the files a model names without a folder
// beside the model: it takes up the replay of a work recording the model was saved replaying, and
// the main menu's reload reads a job manager's commands and the files they include from there.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QtModelWindow.h"
#include "common/WorkingFolder.h"
#include "core/ElementRoutines.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/general/GLWorkRecorder.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobManagerCommands.h"

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A recording of one pallet: its record, then the end mark.
void WriteRecording(const fs::path& path, const char* pallet, int number) {
    CGLPallet load(0, 0, 0, pallet, number, nullptr, nullptr);
    CArchive ar;
    ar << int32_t(1);
    ar.WriteObject(&load);
    ar << int32_t(-1);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(ar.GetBuffer().data()), std::streamsize(ar.GetBuffer().size()));
}

std::vector<std::string> Texts(const CStringList& list) {
    std::vector<std::string> out;
    for (const CString& s : list) out.push_back(s.str());
    return out;
}

} // namespace

TEST(QtModelFolderFiles, StartedElsewhereTheProgramReplaysAndReloadsFromTheModelsFolder) {
    QtModelWindow program;
    const fs::path models = program.scratch.path() / "models";
    fs::create_directories(models);
    const fs::path model = models / "plant.emu";
    const std::string recording = "plant_WORK_RECORDER_00003_000000";
    WriteRecording(models / (recording + ".wrk"), "PALLET_00007", 7);
    WriteText(models / (recording + ".dat"), "1,00:00:00,PALLET_00007,ADD_BOX\r\n-1\r\n");
    WriteText(models / "Job1.dat", "WAIT,1\r\nINCLUDE,common.dat\r\n");
    WriteText(models / "common.dat", "WAIT,3\r\n");
    {
        // The model: a job manager with its default job file names, and a work recorder replaying
        // its default files into a conveyor, saved while replaying (built without windows).
        CHeadlessUiHost headless;
        headless.SetKeyHeld(UiKey::Control, true);  // the devices keep their built-in defaults
        ScopedUiHost headlessScope(headless);
        CKorvexDoc doc;
        doc.SetPathName(model.string().c_str());
        doc.SetTitle("plant");
        auto* manager = new CGLJobManager;
        manager->SetDeviceNameEx("JM", FALSE);
        manager->SetElementNumberOnly(1);
        manager->SetDocument(&doc);
        doc.AddElement(manager, TRUE);
        auto* conveyor = new CGLConveyer(0, 0, 0, "CONVEYER_00002", 2, &doc);
        conveyor->SetLength(3.0f);
        doc.AddElement(conveyor, TRUE);
        auto* recorder = static_cast<CGLWorkRecorder*>(
            CreateElementOfClass(RUNTIME_CLASS(CGLWorkRecorder), 0, 0, 0, "WORK_RECORDER_00003", 3, &doc));
        doc.AddElement(recorder, TRUE);
        doc.SetRunningNumber(3);
        recorder->SetNextDevice(conveyor);
        ASSERT_EQ(recorder->GetReplayDataFileName(), CString((recording + ".wrk").c_str()));
        ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
        ASSERT_TRUE(doc.OnSaveDocument(model.string().c_str()));
        recorder->SetMode(CGLWorkRecorder::MODE_STOPPED);
        doc.OnCloseDocument();
    }
    // Files of the same names where the program is started are never read.
    const fs::path working = WorkingFolder();
    WriteRecording(working / (recording + ".wrk"), "PALLET_00099", 99);
    WriteText(working / "Job1.dat", "WAIT,9\r\n");
    WriteText(working / "common.dat", "WAIT,9\r\n");

    ASSERT_TRUE(program.OpenModel(model.string()));
    CKorvexDoc& doc = program.Document();
    auto* recorder = dynamic_cast<CGLWorkRecorder*>(doc.FindElementByName("WORK_RECORDER_00003"));
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_REPLAYING);
    EXPECT_EQ(recorder->GetPendingName(), CString("PALLET_00007"));
    CGLElement* pending = recorder->GetPendingLoad();
    ASSERT_NE(pending, nullptr);
    EXPECT_TRUE(doc.IsInModel(pending));
    // Its time has come: the next step hands it to the conveyor, and the recording ends.
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    CGLElement* conveyor = doc.FindElementByName("CONVEYER_00002");
    ASSERT_NE(conveyor, nullptr);
    ASSERT_EQ(conveyor->GetChildList()->GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(conveyor->GetChildList()->GetHead()), pending);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);

    // The main menu's reload of every job manager's commands.
    auto* manager = dynamic_cast<CGLJobManager*>(doc.FindElementByName("JM"));
    ASSERT_NE(manager, nullptr);
    QtMainWindow& window = *program.frameHost.MainWindow();
    window.UpdateCommands();
    QAction* reload = window.Action(ID_RELOAD_ALL_JOB_FILES);
    ASSERT_NE(reload, nullptr);
    ASSERT_TRUE(reload->isEnabled());
    reload->trigger();
    EXPECT_EQ(Texts(manager->m_listJobCommands1), (std::vector<std::string>{"WAIT,1", "WAIT,3"}));

    for (const std::string& name : {recording + ".wrk", std::string("Job1.dat"), std::string("common.dat")})
        fs::remove(working / name);
    // Nothing was written where the program started.
    const std::vector<std::string> left = WorkingFolderEntries();
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
}
