// The sheets of the two preset job managers that build their own: the entry palletizing manager's
// modeless sheet and the inspection-and-packing manager's modal one.
#include "fw/ui/StringTable.h"
#include "logic/jobs/GLEntryPalletizeJM.h"
#include "logic/jobs/GLKenpinKonpouJM.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"
#include "worker/GLInstructionListMan.h"

namespace {

// The ids must match those the sheet rows below pass along with the same names, such as 11685 for
// the first command file button.
const StringTableEntry kPresetSheetStrings[] = {
    {11685, "IDS_COMMAND_FILE1_BUTTON", "作业文件1 >>"},
    {11686, "IDS_COMMAND_FILE2_BUTTON", "作业文件2 >>"},
    {11687, "IDS_COMMAND_FILE3_BUTTON", "作业文件3 >>"},
    {11737, "IDS_RACKFORK", "高位叉车"},
    {11777, "IDS_PICKINGFORK", "拣货叉车"},
};
// A static object registers the texts during program start, before a sheet can be opened.
const StringTableRegistrar kRegisterPresetSheetStrings(kPresetSheetStrings,
                                                       sizeof(kPresetSheetStrings) / sizeof(kPresetSheetStrings[0]));

enum : int { kLengthUnit = 1 };

}  // namespace

// ---- Entry palletizing manager ----------------------------------------------------------------------

int CGLEntryPalletizeJM::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "job manager parameters", "Job Manager");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetCodeText(11684, "IDS_EMPLYEE_ID", &m_strEmployeeCode);
    b.SetCommandFile1(11685, "IDS_COMMAND_FILE1_BUTTON", &m_strJobFileName1, this);
    b.SetCommandFile2(11686, "IDS_COMMAND_FILE2_BUTTON", &m_strJobFileName2, this);
    b.SetCommandFile3(11687, "IDS_COMMAND_FILE3_BUTTON", &m_strJobFileName3, this);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetCodeText(11684, "IDS_EMPLYEE_ID", &m_strEmployeeCode);
    b.SetParameterText(9, 11681, "IDS_WORKING_AREA", &m_strJobArea);
    b.SetParameterText(10, 11682, "IDS_WORKING_TYPE", &m_strJobType);
    b.SetParameterText(11, 11683, "IDS_WORKING_PROCESS", &m_strJobProcess);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    // The list is bound to the form number itself, so the order of the items below is their
    // meaning: the first item is form 0 and the fifth, "IDS_PICKINGFORK", is form 4. An item put
    // in between would shift the forms after it.
    b.SetForm1(&m_nManForm);
    b.AddForm1Item1(11455, "IDS_SIMPLE");
    b.AddForm1Item2(11553, "IDS_FORKLIFT");
    b.AddForm1Item3(11721, "IDS_REACHFORK");
    b.AddForm1Item4(11737, "IDS_RACKFORK");
    b.AddForm1Item5(11777, "IDS_PICKINGFORK");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    AddJobCommandPage(b);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// m_nManFormChoice is a position in m_arrManFormTable and not a form number, hence the lookup. It
// has to be done before the base class runs, because that reads the choice.
int CGLEntryPalletizeJM::ApplyProperties() {
    // The form list here is bound to the form itself (its five entries are forms 0 to 4): the
    // choice the job manager's apply reads follows it, so the chosen form stays.
    m_nManFormChoice = FindChoiceIndex(m_nManForm, m_arrManFormTable);
    return CGLJobManager::ApplyProperties();
}

// ---- Inspection-and-packing manager -------------------------------------------------------------------

int CGLKenpinKonpouJM::EditProperties() {
    CParameterSheetBuilder b(this, "KenpinKonpou TaskMaster parameters");
    b.SetGeneralPage("Kenpin TM", "OK");
    AddSheetRows(b, false);
    AddJobCommandPage(b);
    UpdateCommandPages(b);
    // The time file can be chosen only until it has been loaded; later sheets leave the row out.
    if (!m_bDataFile0Loaded) b.SetDataFile(&m_strKenpinKonpouFile);
    // Any other answer ends here with 0, so the workers are not renamed, no capture is asked for
    // and no file is loaded.
    if (b.DoModal() != 1) return 0;
    m_nManForm = GetChosenManForm();
    // The names are handed out after the sheet has closed, so the workers get the manager's name
    // as it stands then. Linked workers that are not instruction-list men are passed over.
    CObList workers{10};
    CollectLinkedWorkers(workers);
    for (CObject* o : workers)
        if (auto* man = DynamicDownCast<CGLInstructionListMan>(o)) {
            man->SetOwnerManagerName(m_strName);
            man->SetJobManagerName(m_strName);
        }
    m_bCaptureNeeded = 1;
    // The load comes after the sheet so that a file chosen in it is the one read. Once the loaded
    // mark is set, accepting the sheet again does not read the file a second time.
    if (!m_bDataFile0Loaded) LoadTimeFile();
    return 1;
}
