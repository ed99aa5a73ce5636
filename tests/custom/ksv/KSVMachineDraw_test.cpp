// The KSV machine on screen and in its sheet: the conveyor table by form and legs in the colour of
// the status, a flat DXF model, the sheet's rows and what applying it writes, the context menu and
// the section commands on the machine.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "common/FrontViewTest.h"
#include "core/ElementContextMenus.h"
#include "core/doc/AddDeviceTable.h"
#include "custom/ksv/DefKSVMachineProcess.h"
#include "custom/ksv/GLKSVMachine.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/PropertySheet.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/GeneralDialog.h"

namespace {

class KSVMachineDrawTest : public FrontViewTest {
protected:
    void SetUp() override {
        FrontViewTest::SetUp();
        view.m_fDistance = 40.0f;  // the machine about 70 pixels long
        machine = new CGLKSVMachine;
        machine->SetDeviceNameEx("M1", FALSE);
        machine->SetElementNumberOnly(1);
        machine->SetDrawable(1);
        machine->SetDocument(&doc);
        doc.AddElement(machine, 1);
        machine->SetLength(2.0f);
        machine->SetHeight(1.0f);
        machine->SetWidth(1.0f);
        machine->SetPosition(0.0f, 0.0f, 0.0f);
        for (auto& c : machine->m_statusColors) c[0] = 0.0f, c[1] = 1.0f, c[2] = 0.0f;  // green
        machine->m_statusColors[CGLKSVMachine::kFail][0] = 1.0f;                      // red
        machine->m_statusColors[CGLKSVMachine::kFail][1] = 0.0f;
        machine->m_colorBelt[0] = 0.0f, machine->m_colorBelt[1] = 0.0f, machine->m_colorBelt[2] = 1.0f;
    }
    // 0 red, 1 green, 2 blue: the strongest channel; -1 for the background.
    int Drawn(double x, double y, double z) {
        view.Render(1);
        const std::array<int, 3> c = ColourAt(x, y, z);
        const auto bg = m_gl->ReadPixel(1, 1);
        if (c[0] == bg[0] && c[1] == bg[1] && c[2] == bg[2]) return -1;
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (c[k] > c[best]) best = k;
        return best;
    }
    CGLKSVMachine* machine = nullptr;
};

constexpr int kBackground = -1, kRed = 0, kGreen = 1, kBlue = 2;

TEST_F(KSVMachineDrawTest, TheTableByFormAndLegsInTheStatusColour) {
    machine->SetForm(0);
    machine->m_bLegs = 1;
    EXPECT_EQ(Drawn(1.0, 0.5, 0.5), kGreen);  // the end post, in the colour of no status yet (idle)
    machine->m_bLegs = 0;
    EXPECT_EQ(Drawn(1.0, 0.5, 0.5), kBackground);
    EXPECT_EQ(Drawn(0.0, 1.0, 0.5), kGreen);  // the side rail
    machine->m_nStatus = CGLKSVMachine::kFail;
    EXPECT_EQ(Drawn(0.0, 1.0, 0.5), kRed);
    machine->SetForm(2);  // plane: only the belt
    EXPECT_EQ(Drawn(0.0, 1.0, 0.5), kBlue);
    EXPECT_EQ(Drawn(1.0, 0.5, 0.5), kBackground);
    // Hang form: the posts hang from the table, centred at 1.5 times the height.
    machine->SetForm(3);
    machine->m_bLegs = 1;
    EXPECT_EQ(Drawn(1.0, 0.5, 0.5), kBackground);
    EXPECT_EQ(Drawn(1.0, 1.5, 0.5), kRed);
}

TEST_F(KSVMachineDrawTest, AFlatModelDrawsInTheStatusColourWithAFiniteSize) {
    // One face in the drawing's plane y = 0: no extent across the machine.
    const std::string dxf =
        "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n"
        "10\n0\n20\n0\n30\n0\n11\n2000\n21\n0\n31\n0\n12\n2000\n22\n0\n32\n1000\n13\n0\n23\n0\n33\n1000\n"
        "0\nENDSEC\n0\nEOF\n";
    std::ofstream(dir.file("flat.dxf")) << dxf;
    ASSERT_EQ(machine->EditProperties(), 1);
    CGeneralDialog* sheet = machine->GetPropertySheet();
    machine->SetStopped(1);
    sheet->m_generalPage.SetDXFState(1, machine);
    sheet->m_generalPage.m_strDXFFile = dir.file("flat.dxf").c_str();
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(machine->GetDrawValue1(), 2.0f);
    EXPECT_FLOAT_EQ(machine->GetDrawValue2(), 0.0f);
    EXPECT_FLOAT_EQ(machine->GetDrawValue3(), 1.0f);
    EXPECT_EQ(machine->IsStopped(), 0);
    machine->DestroyProperties();
    // The face stands in the front plane of the machine, from its left end to its right end.
    EXPECT_EQ(Drawn(0.0, 0.5, 0.5), kGreen);
    EXPECT_EQ(Drawn(-1.5, 0.5, 0.5), kBackground);
    machine->m_nStatus = CGLKSVMachine::kFail;
    machine->SetDisplayList(1);
    EXPECT_EQ(Drawn(0.0, 0.5, 0.5), kRed);
}

TEST_F(KSVMachineDrawTest, AnEntityKeepsItsOwnColourUnlessTheStatusColourIsAskedFor) {
    // The same flat face in colour 5 (blue).
    const std::string dxf =
        "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n62\n5\n"
        "10\n0\n20\n0\n30\n0\n11\n2000\n21\n0\n31\n0\n12\n2000\n22\n0\n32\n1000\n13\n0\n23\n0\n33\n1000\n"
        "0\nENDSEC\n0\nEOF\n";
    std::ofstream(dir.file("blue.dxf")) << dxf;
    ASSERT_EQ(machine->EditProperties(), 1);
    CGeneralDialog* sheet = machine->GetPropertySheet();
    sheet->m_generalPage.SetDXFState(1, machine);
    sheet->m_generalPage.m_strDXFFile = dir.file("blue.dxf").c_str();
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    machine->DestroyProperties();
    EXPECT_EQ(Drawn(0.0, 0.5, 0.5), kBlue);
    machine->m_bUseStatusColor = 1;
    machine->SetDisplayList(1);
    EXPECT_EQ(Drawn(0.0, 0.5, 0.5), kGreen);
    machine->m_bUseStatusColor = 0;
    doc.OnStatusColour();  // the document's switch does the same
    machine->SetDisplayList(1);
    EXPECT_EQ(Drawn(0.0, 0.5, 0.5), kGreen);
    doc.OnStatusColour();
    machine->SetDisplayList(1);
    EXPECT_EQ(Drawn(0.0, 0.5, 0.5), kBlue);
}

TEST_F(KSVMachineDrawTest, AModelWithoutFacesMeasuresTwentyMetres) {
    const std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n";
    std::ofstream(dir.file("lines.dxf")) << dxf;
    ASSERT_EQ(machine->EditProperties(), 1);
    CGeneralDialog* sheet = machine->GetPropertySheet();
    sheet->m_generalPage.SetDXFState(1, machine);
    sheet->m_generalPage.m_strDXFFile = dir.file("lines.dxf").c_str();
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(machine->GetDrawValue1(), 20.0f);
    EXPECT_FLOAT_EQ(machine->GetDrawValue2(), 20.0f);
    EXPECT_FLOAT_EQ(machine->GetDrawValue3(), 20.0f);
    machine->DestroyProperties();
    // With a model loaded the sheet shows the model's size.
    ASSERT_EQ(machine->EditProperties(), 1);
    EXPECT_TRUE(machine->GetPropertySheet()->m_dimensionPage.m_bDimShown[9]);
    EXPECT_FLOAT_EQ(machine->GetPropertySheet()->m_dimensionPage.m_fDimension[10], 20.0f);
}

TEST_F(KSVMachineDrawTest, TheSheetRowsAndWhatApplyingWrites) {
    machine->m_fUsageSeconds = 99.0f;
    ASSERT_EQ(machine->EditProperties(), 1);
    CGeneralDialog* sheet = machine->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "KSVMachine Parameters");
    EXPECT_EQ(machine->EditProperties(), 1);
    EXPECT_EQ(machine->GetPropertySheet(), sheet);  // one sheet
    EXPECT_NE(FindSheetPage<CDefKSVMachineProcess>(sheet), nullptr);
    EXPECT_FALSE(sheet->m_dimensionPage.m_bDimShown[9]);  // no model
    // Row 5 reads "Y" and edits the depth (z); row 6 reads "Z" and edits the height (y).
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[5], "Process position Y");
    sheet->m_dimensionPage.m_fDimension[5] = 250.0f;  // shown in millimetres
    sheet->m_dimensionPage.m_fDimension[6] = 750.0f;
    CGeneralDialogPage3List& colours = sheet->m_colorFormPage;
    EXPECT_EQ(colours.m_strColorLabel[4], "FAIL");
    EXPECT_EQ(colours.m_fColor[4][0], 1.0f);
    colours.m_fColor[6][2] = 0.5f;  // SETUP
    colours.m_fColor[7][0] = 0.3f;  // belt
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(machine->m_fProcessZ, 0.25f);
    EXPECT_FLOAT_EQ(machine->m_fProcessY, 0.75f);
    EXPECT_EQ(machine->m_fUsageSeconds, 0.0f);
    EXPECT_EQ(machine->m_statusColors[CGLKSVMachine::kSetup][2], 0.5f);
    EXPECT_EQ(machine->m_statusColors[CGLKSVMachine::kFail][0], 1.0f);
    EXPECT_EQ(machine->m_colorBelt[0], 0.3f);
    machine->DestroyProperties();
    EXPECT_EQ(machine->GetPropertySheet(), nullptr);
    // A machine deleted with its sheet open closes it.
    ASSERT_EQ(machine->EditProperties(), 1);
}

TEST_F(KSVMachineDrawTest, ThePopupAndTheSectionCommands) {
    const MenuItem popup = LoadElementPopup(115);
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{33332, 33590, 33698, 32906, 33000, 32778, 32793, 32794, 32830, 32781, 32837,
                                      32777}));
    doc.ClearSelection();
    doc.SelectElement(machine);
    ASSERT_EQ(doc.GetCurrentElement(), machine);
    for (UINT id : {33590u, 33332u}) {
        const AddDeviceCommandFn* command = FindAddDeviceCommand(id);
        ASSERT_NE(command, nullptr) << id;
        (*command)(doc);
    }
    ASSERT_EQ(machine->GetSections().GetCount(), 2);
    auto* out = static_cast<CGLIOSection2*>(machine->GetSections().GetHead());
    auto* in = static_cast<CGLIOSection2*>(machine->GetSections().GetTail());
    EXPECT_EQ(out->GetDirection(), 1);
    EXPECT_EQ(in->GetDirection(), 0);
    EXPECT_EQ(out->GetParent(), machine);
    EXPECT_NEAR(out->GetX(), 1.05f, 1e-5);  // placed on the output end
    EXPECT_NEAR(in->GetX(), -1.05f, 1e-5);

    // 33698 through the document's commands: a tool of the machine, drawn by it over the table,
    // which the tool animation lowers to the table while a part is processed.
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    EXPECT_EQ(Drawn(0.0, 1.6, 0.5), kBackground);
    ASSERT_TRUE(commands.Execute(33698));
    ASSERT_EQ(machine->GetTools().GetCount(), 1);
    auto* tool = static_cast<CGLElement*>(machine->GetTools().GetHead());
    EXPECT_EQ(tool->GetParent(), machine);
    EXPECT_EQ(doc.FindElementByName(tool->GetName()), tool);
    EXPECT_EQ(tool->GetName().Left(5), CString("CUBE_"));
    EXPECT_EQ(tool->IsDrawable(), 0);  // the machine draws it, in its own frame
    tool->SetColor1(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(Drawn(0.0, 1.6, 0.5), kRed);
    machine->m_fToolOffsetY = -0.5f;  // lowered onto the table
    EXPECT_EQ(Drawn(0.0, 1.6, 0.5), kBackground);
    EXPECT_EQ(Drawn(0.0, 1.15, 0.5), kRed);
    // Anything else current: nothing is added.
    doc.ClearSelection();
    doc.SelectElement(out);
    ASSERT_TRUE(commands.Execute(33698));
    EXPECT_EQ(machine->GetTools().GetCount(), 1);
}

}  // namespace
