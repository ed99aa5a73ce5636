/*
 * Copies the environment settings into three pages, runs them as a modal sheet and copies the
 * values back on OK. Until OK the settings are only read, so the cancel path has nothing to
 * restore and just deletes the drawing records created meanwhile. A static initialiser hands
 * RunEnvironmentSheet to SetEnvironmentSheetRunner.
 */
#include "propsheet/FloorPropertySheet.h"

#include <iterator>

#include "core/doc/EnvironmentSettings.h"
#include "fw/ui/StringTable.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/FloorPropertyPage1.h"
#include "propsheet/FloorPropertyPage2.h"
#include "propsheet/FloorPropertyPage3.h"

KX_IMPLEMENT_DYNAMIC(CFLoorPropertySheet, CObject)

namespace {
const StringTableEntry kSheetStrings[] = {
    {CFLoorPropertySheet::IDS_CAPTION, nullptr, "环境设定"},
};
const StringTableRegistrar kRegisterSheetStrings(kSheetStrings, std::size(kSheetStrings));
// The comma expression makes the call during static initialisation and yields true; the variable
// exists only to give that call a place to run.
[[maybe_unused]] const bool g_runnerRegistered = (SetEnvironmentSheetRunner(&RunEnvironmentSheet), true);
}  // namespace

int RunEnvironmentSheet(CEnvironmentSettings& s) {
    // The pages outlive the sheet that holds them.
    CFloorPropertyPage1 page1;
    CFloorPropertyPage2 page2;
    CFloorPropertyPage3 page3;
    CFLoorPropertySheet sheet(LoadUiString(CFLoorPropertySheet::IDS_CAPTION), nullptr, 0);
    // Without an Apply button, OK is the single way for values to come back, which is why one copy
    // after DoModal is enough.
    sheet.m_dwFlags |= PSH_NOAPPLYNOW;

    page1.m_fGridRed = s.gridColor[0], page1.m_fGridGreen = s.gridColor[1], page1.m_fGridBlue = s.gridColor[2];
    page1.m_fBackRed = s.backColor[0], page1.m_fBackGreen = s.backColor[1], page1.m_fBackBlue = s.backColor[2];
    page1.m_dGridInterval = s.gridInterval;
    page1.m_strUnit = s.lengthUnitName;
    page1.m_bUnitEnable = TRUE;

    for (CString* unit : {&page2.m_strWidthUnit, &page2.m_strLengthUnit, &page2.m_strHeightUnit,
                          &page2.m_strCenterXUnit, &page2.m_strCenterZUnit})
        *unit = s.lengthUnitName;
    page2.m_nFloorInUse = s.floorInUse;
    // The count comes from the list itself, not from s.floorCount, so the loops below stay within
    // both the settings' floors and the page's lists.
    page2.m_nFloorCount = int(s.floors.size());
    page2.m_bHeightUnitEnable = page2.m_bWidthUnitEnable = page2.m_bLengthUnitEnable = TRUE;
    // Needs m_nFloorCount set, and must run before the loop that indexes the lists. It also zeroes
    // the colours, so calling it after that loop would lose them.
    page2.ResizeFloorArrays();
    page2.m_dDefaultSize = s.defaultSize;
    page2.m_dDefaultLevelHeight = s.defaultLevelHeight;
    for (size_t i = 0; i < s.floors.size(); ++i) {
        const CEnvironmentSettings::Floor& f = s.floors[i];
        page2.m_adLength[i] = f.length;
        page2.m_adWidth[i] = f.width;
        page2.m_adHeight[i] = f.height;
        page2.m_adCenterX[i] = f.centerX;
        page2.m_adCenterZ[i] = f.centerZ;
        page2.m_anShow[i] = f.shown;
        page2.m_afRed[i] = f.red, page2.m_afGreen[i] = f.green, page2.m_afBlue[i] = f.blue;
        page2.m_afDxfScale[i] = f.dxfScale;
    }
    // Attaching follows the resize because a floor outside the page's count is ignored. The page
    // does not own these records.
    for (size_t i = 0; i < s.floors.size(); ++i) page2.AttachDxfEntry(s.floors[i].dxfEntry, int(i));

    page3.m_strLengthUnit = page3.m_strStepUnit = s.lengthUnitName;
    page3.m_strTimeUnit = s.timeUnitName;
    page3.m_fAutoConnectDistance = s.autoConnectDistance;
    page3.m_fDrawInterval = s.drawInterval;
    page3.m_bTimeUnitEnable = page3.m_bLengthUnitEnable = page3.m_bStepUnitEnable = TRUE;
    page3.m_nStepSize = s.stepSize;
    page3.m_nStepAngle = s.stepAngle;
    page3.m_nStepRatio = s.stepRatio;
    page3.m_nLengthUnit = s.lengthUnit;

    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    sheet.AddPage(&page3);
    // Any result other than IDOK counts as Cancel.
    if (sheet.DoModal() != IDOK) {
        page2.DeleteAddedEntries();
        return IDCANCEL;
    }

    // The fields of the floors page always hold the shown floor's values: they reach it first.
    page2.CommitShownFloor();
    s.gridColor[0] = page1.m_fGridRed, s.gridColor[1] = page1.m_fGridGreen, s.gridColor[2] = page1.m_fGridBlue;
    s.backColor[0] = page1.m_fBackRed, s.backColor[1] = page1.m_fBackGreen, s.backColor[2] = page1.m_fBackBlue;
    s.gridInterval = page1.m_dGridInterval;
    s.floorInUse = page2.m_nFloorInUse;
    s.floorCount = page2.m_nFloorCount;
    // The vector owns the new records while the floors receive plain pointers to them. Without the
    // release after the loop, they would be deleted on return and leave those pointers dangling.
    std::vector<std::unique_ptr<CDXFDataEntry>> added = page2.TakeAddedEntries();
    // Floors can only be added, so with 4 floors and one added this grows the list to 5 and keeps
    // the first 4 elements.
    s.floors.resize(size_t(page2.m_nFloorCount));
    for (size_t i = 0; i < s.floors.size(); ++i) {
        CEnvironmentSettings::Floor& f = s.floors[i];
        f.length = page2.m_adLength[i];
        f.width = page2.m_adWidth[i];
        f.height = page2.m_adHeight[i];
        f.centerX = page2.m_adCenterX[i];
        f.centerZ = page2.m_adCenterZ[i];
        f.shown = page2.m_anShow[i];
        f.red = page2.m_afRed[i], f.green = page2.m_afGreen[i], f.blue = page2.m_afBlue[i];
        f.dxfScale = page2.m_afDxfScale[i];
        if (i < page2.m_aDxfEntry.size()) f.dxfEntry = page2.m_aDxfEntry[i];
        f.dxfFile = page2.GetChosenDxfFile(int(i));
        // The flag is derived from the path: an empty one means that no drawing was chosen. Choice
        // and cancellation are only recorded in the settings here; no file is read.
        f.dxfChosen = !f.dxfFile.IsEmpty();
        f.dxfCancelled = page2.IsDxfCancelled(int(i));
    }
    for (auto& entry : added) (void)entry.release();  // now held by the settings' floors
    // The length unit is not taken back: page 3 uses it only to pick its label and its step sizes.
    s.drawInterval = page3.m_fDrawInterval;
    s.autoConnectDistance = page3.m_fAutoConnectDistance;
    s.stepSize = page3.m_nStepSize;
    s.stepAngle = page3.m_nStepAngle;
    s.stepRatio = page3.m_nStepRatio;
    return IDOK;
}
