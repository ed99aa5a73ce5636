// The worker's parameter lists: the value protocol's entries and their crosswise scale names, the
// corrections at the reset of the execution state, the data-file name a message may set, the XML
// device-parameter file with its form index, and the sheet's form list choosing the three-way
// forklift.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>
#include <vector>

#include "WorkerTestSupport.h"
#include "common/ParameterNames.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/DeviceParameterXml.h"
#include "propsheet/GeneralDialog.h"
#include "worker/figures/WorkerFormTable.h"

namespace {

using WorkerParametersTest = WorkerRunFixture;

// The names from "Form" on.
std::vector<std::string> FromForm(const std::vector<std::string>& names) {
    // If "Form" is missing, find returns the end and the result is empty, so the comparison with
    // the expected names fails instead of reading past the list.
    auto form = std::find(names.begin(), names.end(), "Form");
    return std::vector<std::string>(form, names.end());
}

TEST_F(WorkerParametersTest, TheValueListNamesTheWorkersSettingsAfterTheFormWithoutTheSizes) {
    auto* w = AddWorker();
    // The 10 is the block size in which the list allocates its nodes, not a count of entries. The
    // list holds bare pointers, so the entries are handed to DeleteParameterList at the end.
    CPtrList list{10};
    w->BuildParameterList(&list);
    const auto names = ParameterNames(&list);
    for (const char* size : {"Length", "Width", "Height"})
        EXPECT_EQ(std::count(names.begin(), names.end(), size), 0) << size;
    const std::vector<std::string> expected = {
        "Form", "Layer", "DataFileName", "Speed", "ScaleZ", "ScaleX", "ScaleY", "PathLength", "ForkHeight",
        "PickTime", "DeliverTime", "ForkSpeed", "ForkPalletTransferSpeed", "EmployeeCode", "LocationModifyMode",
        "JobArea", "JobType", "JobProcess", "PickingCapacity"};
    // Compared as whole vectors, so the order counts as well as the names: an entry added, dropped
    // or moved after "Form" fails here.
    EXPECT_EQ(FromForm(names), expected);
    DeleteParameterList(&list);
}

// The protocol's scale names are shifted against the worker's own axes: "ScaleZ" reaches scale X,
// "ScaleX" reaches scale Y and "ScaleY" reaches scale Z. Three different values are set so that
// any other pairing shows, for example 1.5 set as scale X must come back under "ScaleZ".
TEST_F(WorkerParametersTest, ValuesByNameReachTheBoundSettingsWithTheScalesCrosswise) {
    auto* w = AddWorker();
    w->SetScaleX(1.5f);
    w->SetScaleY(2.5f);
    w->SetScaleZ(3.5f);
    const struct {
        const char* name;
        float expected;
    } scales[] = {{"ScaleZ", 1.5f}, {"ScaleX", 2.5f}, {"ScaleY", 3.5f}};
    for (const auto& s : scales) {
        CMessageValue value;
        ASSERT_TRUE(w->GetValueByName(s.name, value)) << s.name;
        EXPECT_FLOAT_EQ(float(value.GetFloat()), s.expected) << s.name;
    }
    // The length answers to "PathLength" only. Asking for "Length" must return false, in line with
    // the sizes being absent from the list of names.
    w->SetLength(4.0f);
    CMessageValue length;
    ASSERT_TRUE(w->GetValueByName("PathLength", length));
    EXPECT_FLOAT_EQ(float(length.GetFloat()), 4.0f);
    CMessageValue none;
    EXPECT_FALSE(w->GetValueByName("Length", none));

    // Texts and integers set by name.
    const struct {
        const char* name;
        const char* text;
    } sets[] = {{"JobArea", "A7"}, {"JobType", "PICK"}, {"JobProcess", "P2"}, {"EmployeeCode", "E5"},
                {"PickingCapacity", "4"}};
    // Every value is handed over as text, the integer too: "4" for PickingCapacity has to arrive
    // as the number 4.
    for (const auto& s : sets) {
        CMessageValue value;
        value.SetString(s.text);
        EXPECT_TRUE(w->SetValueByName(s.name, value)) << s.name;
    }
    EXPECT_EQ(w->GetJobArea(), "A7");
    EXPECT_EQ(w->GetLocationName(), "A7");  // a worker answers its job area
    EXPECT_EQ(w->GetJobType(), "PICK");
    EXPECT_EQ(w->GetJobProcess(), "P2");
    EXPECT_EQ(w->GetEmployeeCode(), "E5");
    EXPECT_EQ(w->GetPickingCapacity(), 4);
}

// Values set by name are stored as they come and corrected only by ResetExecutionState: scale 0
// becomes 0.8, pallet transfer speed 0 becomes 1.1, fork height 1.7 becomes 2.0 and fork speed 0
// becomes 1.3.
TEST_F(WorkerParametersTest, TheResetOfTheExecutionStateCorrectsScalesForkHeightAndSpeeds) {
    auto* w = AddWorker();
    const struct {
        const char* name;
        const char* text;
    } sets[] = {{"ScaleZ", "0"}, {"ForkPalletTransferSpeed", "0"}, {"ForkHeight", "1.7"}, {"ForkSpeed", "0"}};
    for (const auto& s : sets) {
        CMessageValue value;
        value.SetString(s.text);
        ASSERT_TRUE(w->SetValueByName(s.name, value)) << s.name;
    }
    // The zero was sent under "ScaleZ", which is the worker's scale X, so it is looked for there.
    EXPECT_FLOAT_EQ(w->GetScaleX(), 0.0f);
    EXPECT_NEAR(w->GetForkHeight(), 1.7f, 1e-6);  // held until the reset
    w->ResetExecutionState();
    EXPECT_FLOAT_EQ(w->GetScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(w->GetForkPalletTransferSpeed(), 1.1f);
    EXPECT_FLOAT_EQ(w->GetForkHeight(), 2.0f);
    EXPECT_FLOAT_EQ(w->GetForkSpeed(), 1.3f);
}

// A relative name below the folder is taken. An absolute path, a step up with ".." and a drive
// letter are refused: SetValueByName answers 0 and the former name stays.
TEST_F(WorkerParametersTest, AMessageSetsADataFileNameOnlyInsideTheModelsFolder) {
    auto* w = AddWorker();
    const struct {
        const char* name;
        bool taken;
    } cases[] = {{"scripts/w1.dat", true}, {"/etc/passwd", false}, {"../w1.dat", false}, {"C:\\w1.dat", false}};
    for (const auto& c : cases) {
        // Set anew for each case, since otherwise a refusal would leave the name taken by an
        // earlier case and the check below could not tell the two apart.
        w->SetDataFileName("kept.dat");
        CMessageValue value;
        value.SetString(c.name);
        EXPECT_EQ(w->SetValueByName("DataFileName", value), c.taken ? 1 : 0) << c.name;
        EXPECT_EQ(w->GetDataFileName(), c.taken ? CString(c.name) : CString("kept.dat")) << c.name;
    }
    const auto refusals = EventsOfKind("SYSTEM_MSG");
    // One message for each of the three refused names, in the order of the cases; the name that
    // was taken writes none.
    ASSERT_EQ(refusals.size(), 3u);
    EXPECT_NE(refusals[0].text.find("DataFileName Refused : /etc/passwd"), std::string::npos);
}

TEST_F(WorkerParametersTest, TheParameterFileListsTheWorkersGroupsInPlace) {
    auto* w = AddWorker();
    CPtrList list{10};
    w->BuildGroupedParameterList(&list);
    const std::vector<std::string> expected = {
        "Dimention", "Position", "Rotate", "Color1", "Color2", "Color4", "Color3", "Speed", "Power", "Lock", "Form",
        "Visible", "Layer", "RotationTime", "EmployeeCode", "LocationModifyMode", "Scale", "BoxPosition",
        "AvoidanceLength", "HasHT"};
    // The order is part of the expectation, including Color4 standing before Color3.
    EXPECT_EQ(ParameterNames(&list), expected);
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&list, "Dimention"))), (std::vector<std::string>{"ForkHeight"}));
    // Both groups list their members as X, Z, Y, the same order in which SetBoxPosition takes its
    // arguments.
    for (const char* group : {"Scale", "BoxPosition"})
        EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&list, group))),
                  (std::vector<std::string>{"X", "Z", "Y"}))
            << group;
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&list, "Color4"))),
              (std::vector<std::string>{"R", "G", "B"}));
    DeleteParameterList(&list);
}

TEST_F(WorkerParametersTest, TheParameterFileWrittenAndReadBackRestoresTheSettingsAndTheForm) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    doc.SetUnitCodes(0, 0, 0);
    auto* w = AddWorker();
    w->SetForkHeight(2.5f);
    w->SetScaleX(1.25f);
    w->SetScaleZ(0.75f);
    w->SetBoxPosition(0.1f, 0.3f, 0.9f);  // x, z, y
    w->SetIndicatorColor(0.1f, 0.6f, 0.4f);
    w->SetEmployeeCode("E9");
    w->SetHasHT(1);
    w->SetRotationTime(2.0f);
    w->SetForm(101);
    {
        CDeviceParameterXml xml;
        CString error;
        ASSERT_TRUE(xml.SaveParametersTo("w.xml", doc.GetModelList(), &doc, error)) << error.c_str();
    }
    // Each saved setting is overwritten with a different value, so a match after loading can only
    // come from the file.
    w->SetForkHeight(2.0f);
    w->SetScaleX(1.0f);
    w->SetScaleZ(1.0f);
    w->SetBoxPosition(0.0f, 0.0f, 0.0f);
    w->SetIndicatorColor(0.9f, 0.2f, 0.2f);
    w->SetEmployeeCode("");
    w->SetHasHT(0);
    w->SetRotationTime(1.0f);
    w->SetForm(0);
    CDeviceParameterXml xml;
    ASSERT_TRUE(xml.LoadParametersFrom("w.xml", doc.GetModelList()));
    // Loading sets the form choice; the form itself and its pictures follow in this call, so it
    // has to come before the checks of GetForm and m_pFormBitmap1.
    w->OnParametersLoaded();
    EXPECT_NEAR(w->GetForkHeight(), 2.5f, 1e-5);
    EXPECT_FLOAT_EQ(w->GetScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(w->GetScaleZ(), 0.75f);
    EXPECT_NEAR(w->GetBoxPositionY(), 0.9f, 1e-5);
    EXPECT_NEAR(w->GetBoxPositionZ(), 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(w->GetIndicatorGreen(), 0.6f);
    EXPECT_EQ(w->GetEmployeeCode(), "E9");
    EXPECT_EQ(w->GetHasHT(), 1);
    EXPECT_NEAR(w->GetRotationTime(), 2.0f, 1e-5);
    EXPECT_EQ(w->GetForm(), 101);
    EXPECT_TRUE(w->m_pFormBitmap1);  // the form's pictures came with it
}

// The file stores a position in the form table, not a form number: index 10 stands for form 100
// and index 14 for form 104. The table has 15 entries, so 15, 99 and -1 lie outside it.
TEST_F(WorkerParametersTest, TheFormIndexOfTheFileBecomesTheFormAndAnIndexOutsideTheTableIsIgnored) {
    auto* w = AddWorker();
    w->SetForm(3);
    const struct {
        int index;
        int form;
    } cases[] = {{10, 100}, {7, 7}, {99, 7}, {-1, 7}, {14, 104}, {15, 104}};
    // The cases share one worker and build on each other: after index 7 the ignored 99 and -1
    // leave form 7, and after 14 the ignored 15 leaves form 104.
    for (const auto& c : cases) {
        w->SetFormChoice(c.index);  // what the file's "Form" sets
        w->OnParametersLoaded();
        EXPECT_EQ(w->GetForm(), c.form) << c.index;
        CChoiceTable forms;
        BuildWorkerFormTable(forms);
        // An ignored index does not linger in the choice either. After 99 the choice is again the
        // index of form 7, so that a later save writes a valid one.
        EXPECT_EQ(w->GetFormChoice(), FindChoiceIndex(c.form, forms)) << c.index;
        ClearChoiceTable(forms);
    }
}

TEST_F(WorkerParametersTest, TheSheetsFormListChoosesTheThreeWayForklift) {
    auto* w = AddWorker();
    CChoiceTable forms;
    BuildWorkerFormTable(forms);
    // A form number that the table lacks is answered with index 0, the first entry, and not with a
    // negative value.
    EXPECT_EQ(FindChoiceIndex(55, forms), 0);
    ASSERT_EQ(w->EditProperties(), 1);
    CGeneralDialog* sheet = w->GetPropertySheet();
    ASSERT_EQ(sheet->m_colorFormPage.m_formItems.GetCount(), 15);
    // The list's items are the forms' texts in table order.
    std::vector<std::string> items;
    for (const CString& item : sheet->m_colorFormPage.m_formItems) items.push_back(item.str());
    EXPECT_EQ(items[0], "简易");
    EXPECT_EQ(items[7], "三向叉车");
    EXPECT_EQ(items[10], "(Hexlan)厂内叉车 ");
    EXPECT_EQ(items[14], "(Hexlan)叉车");
    // The page holds the index in the list, not the form number. Both are 7 here, whereas index 10
    // would give form 100.
    sheet->m_colorFormPage.m_nForm[1] = 7;  // "三向叉车"
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(w->GetForm(), 7);
    EXPECT_EQ(GetChoiceId(7, forms), 7);
    ClearChoiceTable(forms);
}

}  // namespace
