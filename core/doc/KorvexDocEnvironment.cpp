// The document's half of the environment settings: the values handed to the settings sheet in
// the display units and taken back in metres and seconds.
#include <algorithm>

#include "core/UnitConversion.h"
#include "core/doc/EnvironmentSettings.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiTypes.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"

namespace {
// Stands in for pure black when floor colours are taken back from the sheet.
constexpr float kFloorColor[3] = {0.2f, 0.3f, 0.2f};
}  // namespace

// Fills a settings object, lets the runner edit it, and applies it only on IDOK. Without a
// registered runner the command does nothing.
void CKorvexDoc::OnEnvironmentSettings() {
    EnvironmentSheetRunner run = GetEnvironmentSheetRunner();
    if (!run) return;
    CEnvironmentSettings s;
    std::copy(m_fGridColor, m_fGridColor + 3, s.gridColor);
    std::copy(m_fBackgroundColor, m_fBackgroundColor + 3, s.backColor);
    s.gridInterval = MetresToLengthUnit(m_nLengthUnit, m_dGridInterval);
    s.lengthUnitName = GetLengthUnitName();
    s.timeUnitName = GetTimeUnitName();
    s.lengthUnit = m_nLengthUnit;
    s.floorInUse = m_nCurrentFloor;
    s.floorCount = m_nFloorCount;
    // The defaults are 50 m and 3 m, converted like the other lengths; in a millimetre unit they
    // would show as 50000 and 3000.
    s.defaultSize = MetresToLengthUnit(m_nLengthUnit, 50.0);
    s.defaultLevelHeight = MetresToLengthUnit(m_nLengthUnit, 3.0);
    s.floors.resize(size_t(m_nFloorCount));
    for (int i = 0; i < m_nFloorCount; ++i) {
        CEnvironmentSettings::Floor& f = s.floors[size_t(i)];
        const FloorPlate plate = GetFloorPlate(i);
        f.length = MetresToLengthUnit(m_nLengthUnit, plate.length);
        f.width = MetresToLengthUnit(m_nLengthUnit, plate.width);
        f.height = MetresToLengthUnit(m_nLengthUnit, plate.elevation);
        f.centerX = MetresToLengthUnit(m_nLengthUnit, plate.centerX);
        // The sheet's centerZ is the plate's centerY, and its height is the elevation.
        // ApplyEnvironmentSettings must undo the same pairing.
        f.centerZ = MetresToLengthUnit(m_nLengthUnit, plate.centerY);
        f.shown = plate.shown;
        f.red = plate.color[0], f.green = plate.color[1], f.blue = plate.color[2];
        // Only the pointer is handed over, so the drawing record itself is not duplicated here.
        f.dxfEntry = GetFloorDrawing(i);
        f.dxfScale = f.dxfEntry ? f.dxfEntry->m_fScale1 : 1.0f;
    }
    s.drawInterval = float(TimeToDisplayUnit(m_fRedrawInterval));
    s.autoConnectDistance = float(LengthToDisplayUnit(m_fAutoConnectDistance));
    s.stepSize = m_nStepSelection[0];
    s.stepAngle = m_nStepSelection[1];
    s.stepRatio = m_nStepSelection[2];
    // On IDOK the flag of each floor the sheet returns is overwritten; a floor it left out keeps 1
    // and is read again if it has a file name.
    for (int i = 0; i < m_aFloorRefresh.GetSize(); ++i) m_aFloorRefresh[i] = 1;

    if (run(s) == IDOK) ApplyEnvironmentSettings(s);
    // Runs after a cancel too, and is skipped only while a run is being animated.
    if (!IsRunning() || !IsAnimating()) RedrawAllViews();
}

void CKorvexDoc::ApplyEnvironmentSettings(CEnvironmentSettings& s) {
    std::copy(s.gridColor, s.gridColor + 3, m_fGridColor);
    std::copy(s.backColor, s.backColor + 3, m_fBackgroundColor);
    // Lengths come back in the document's m_nLengthUnit, the unit they were sent out in;
    // s.lengthUnit is not read here.
    m_dGridInterval = LengthUnitToMetres(m_nLengthUnit, s.gridInterval);
    m_nStepSelection[0] = s.stepSize;
    m_nStepSelection[1] = s.stepAngle;
    m_nStepSelection[2] = s.stepRatio;
    m_fRedrawInterval = float(TimeFromDisplayUnit(s.drawInterval));
    m_fAutoConnectDistance = float(LengthFromDisplayUnit(s.autoConnectDistance));

    // Floors added in the sheet: the tables grow (defaults, refresh flag, an empty drawing file
    // record) and the sheet's drawing records pass to the document. The list never shrinks.
    const int oldCount = m_nFloorCount;
    const int newCount = std::min(int(s.floors.size()), kMaxFloors);
    // Drawing records beyond the limit are freed here, as no floor will take them. With 3 old
    // floors, a limit of 5 and 7 floors returned, records 5 and 6 are deleted while 3 and 4 move
    // to the document.
    for (size_t i = size_t(newCount); i < s.floors.size(); ++i)
        if (int(i) >= oldCount) delete s.floors[i].dxfEntry;
    s.floors.resize(size_t(std::max(newCount, 0)));
    if (newCount > oldCount) {
        // Has to come before the loop, which indexes the drawing table at the new floors.
        ResizeFloors(newCount);
        for (int i = oldCount; i < newCount; ++i) {
            CDXFDataEntry* added = s.floors[size_t(i)].dxfEntry;
            if (!added) {
                s.floors[size_t(i)].dxfEntry = m_aFloorDxfData[i];
                continue;
            }
            // The empty record made for the new floor gives way to the sheet's, which the document
            // owns from here on.
            delete m_aFloorDxfData[i];
            m_aFloorDxfData[i] = added;
        }
    }
    // Clamped after the growth so that a floor just added can become current. With 3 floors, 7
    // becomes 2.
    m_nCurrentFloor = std::clamp(s.floorInUse, 0, m_nFloorCount - 1);

    // The second bound covers a sheet that returns fewer floors than the document has; the
    // remaining plates stay unchanged.
    for (int i = 0; i < m_nFloorCount && size_t(i) < s.floors.size(); ++i) {
        const CEnvironmentSettings::Floor& f = s.floors[size_t(i)];
        FloorPlate plate;
        plate.length = LengthUnitToMetres(m_nLengthUnit, f.length);
        plate.width = LengthUnitToMetres(m_nLengthUnit, f.width);
        plate.elevation = LengthUnitToMetres(m_nLengthUnit, f.height);
        plate.centerX = LengthUnitToMetres(m_nLengthUnit, f.centerX);
        plate.centerY = LengthUnitToMetres(m_nLengthUnit, f.centerZ);
        plate.shown = f.shown;
        // Black counts as "no colour set", so a floor cannot be stored as pure black.
        if (f.red == 0.0f && f.green == 0.0f && f.blue == 0.0f) {
            std::copy(kFloorColor, kFloorColor + 3, plate.color);
        } else {
            plate.color[0] = f.red, plate.color[1] = f.green, plate.color[2] = f.blue;
        }
        SetFloorPlate(i, plate);

        // The floor's drawing: a cancel or a new file chosen in the sheet reaches the record now.
        CDXFDataEntry* entry = m_aFloorDxfData[i];
        // Both cases wipe the old drawing first. A new file then gets its name below, while a
        // plain cancel leaves the name empty and falls into the else branch.
        if (f.dxfCancelled || f.dxfChosen) {
            entry->m_strFileName = "";
            entry->m_fScale1 = entry->m_fScale2 = entry->m_fScale3 = entry->m_fScale4 = 1.0f;
            entry->DeleteGroups();
        }
        if (f.dxfChosen) entry->m_strFileName = f.dxfFile;
        int reload = 0;
        if (!entry->m_strFileName.IsEmpty()) {
            entry->m_fScale1 = f.dxfScale;
            entry->m_bShow = 1;
            // Only a drawing without loaded groups is read again. A newly chosen file had its
            // groups deleted above and gets 1; changing just the scale keeps the groups and gives
            // 0.
            reload = entry->m_listGroups.IsEmpty() ? 1 : 0;
        } else {
            entry->DeleteGroups();
            entry->m_bShow = 0;
            delete m_aFloorDxfFile[i];
            // A fresh empty record replaces the old one, so the slot never holds a deleted
            // pointer.
            m_aFloorDxfFile[i] = new CDXFFileEntry;
        }
        m_aFloorRefresh[i] = reload;
    }
    // Files are read in a second pass, once the plates, names and scales have been stored.
    for (int i = 0; i < m_nFloorCount; ++i)
        if (m_aFloorRefresh[i] && !m_aFloorDxfData[i]->m_strFileName.IsEmpty())
            ReadFloorDrawing(i, m_aFloorDxfData[i]->m_strFileName);
    SetModifiedFlag();
}
