// The shuttle warehouse's port layout: a station for every empty level of a port, and a lift store
// beside the port that feeds (input port) or empties (output port) the stations level by level.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/ElementRoutines.h"
#include "core/undo/UndoCommand.h"
#include "devices/conveyors/sections/GLIOSection3.h"
#include "devices/storage/stores/GLReserver.h"
#include "devices/vehicles/GLLinearTrackSystem.h"

namespace {

constexpr const char* kSectionPrefix = "IOSECTION_";
constexpr double kRadiansPerDegree = 0.01745327777777778;

// A new section of the class under the document's next "IOSECTION_" name, at the origin.
template <class Section>
Section* NewSection(CKorvexDoc* doc) {
    CString name;
    const int number = doc->MakeUniqueName(kSectionPrefix, name);
    auto* section = new Section;
    PlaceNewDevice(section, AddDevicePlacement{doc, 0.0f, 0.0f, 0.0f, name, number});
    return section;
}

}  // namespace

CGLElement* CGLLinearTrackSystem::MakePortStation(int port, int levelIndex) {
    CKorvexDoc* doc = GetDocument();
    if (!doc || port < 0 || port >= kPortCount || levelIndex < 0 || levelIndex >= kMaxLevels) return nullptr;
    const size_t p = size_t(port);
    auto* station = NewSection<CGLIOSection3>(doc);
    station->SetParent(this);
    station->SetMode(m_nPortKind[p] == kInputPort ? 0 : 1);
    PlaceStation(station, m_nPortBank[p], levelIndex, m_nPortKind[p], m_nPortSpan[p], m_nPortSpanSide[p],
                 m_nPortBuffer[p]);
    m_pStation[p][size_t(levelIndex)] = station;
    doc->AddNewElement(station);
    doc->SelectElement(station);
    return station;
}

CGLElement* CGLLinearTrackSystem::MakeReserverSection(CGLReserver* reserver, int mode) {
    CKorvexDoc* doc = GetDocument();
    if (!doc || !reserver) return nullptr;
    CGLElement* section = NewSection<CGLIOSection2>(doc);
    static_cast<CGLIOSection2*>(section)->SetMode(mode == 1 ? 1 : 0);
    section->SetParent(reserver);
    if (!reserver->AddIOSection(section)) {
        // Every cell of that side is taken.
        DeleteElementObject(doc, section);
        return nullptr;
    }
    doc->AddNewElement(section);
    doc->SelectElement(section);
    return section;
}

int CGLLinearTrackSystem::PlaceReserver(int port, CGLReserver* reserver) {
    CKorvexDoc* doc = GetDocument();
    if (!doc || !reserver || port < 0 || port >= kPortCount) return 0;
    const size_t p = size_t(port);
    const int kind = m_nPortKind[p];
    if (kind != kInputPort && kind != kOutputPort) return 0;
    const int levels = std::min(m_nLevelCount, kMaxLevels);
    auto& stations = m_pStation[p];

    // The stations standing already get new links: their state before is kept for undo.
    for (int j = 0; j < levels; ++j)
        if (stations[size_t(j)]) doc->RecordUndo(stations[size_t(j)], CUndoCommand::kConnect);
    std::vector<CGLElement*> made;
    for (int j = 0; j < levels; ++j)
        if (!stations[size_t(j)]) made.push_back(MakePortStation(port, j));
    RegisterExits();

    // The lift store takes the racks' cell sizes and levels.
    reserver->SetCellLength(m_fCellLength);
    reserver->SetCellHeight(m_fCellHeight);
    reserver->SetCellWidth(m_fCellWidth);
    reserver->SetPlatformLength(m_fCellWidth + 0.2f);
    reserver->SetPlatformWidth(m_fCellLength + 0.1f);
    reserver->SetPlatformHeight(0.025f);
    reserver->SetCraneHeight(float(m_nLevelCount) * m_fCellHeight);
    reserver->SetRack1stLevelHeight(m_fRack1stLevelHeight);
    reserver->SetUpMotion();
    reserver->SetDisplayFlag2(m_bDisplayFlag2);
    reserver->SetColor1(0.5f, 0.5f, 0.1f);

    // Its cells face the port: turned back for an input port on the near end (ports 1, 2) and an
    // output port on the far end (ports 3, 4).
    const bool nearEnd = port <= 1;
    const bool turnedBack = kind == kInputPort ? nearEnd : !nearEnd;
    reserver->SetYRotation(GetYRotation() + (turnedBack ? -90.0f : 90.0f));

    // It stands beyond the port's level-1 station along the aisle.
    if (CGLElement* first = stations[0]) {
        const float x0 = first->GetX(), z0 = first->GetZ();
        float gap = (reserver->GetPlatformWidth() + m_fCellLength) * 0.5f + 0.1f;
        if (m_nPortBuffer[p] > 1) gap += (first->GetLength() - m_fCellLength) * 0.5f;
        const float k = nearEnd ? z0 + gap : z0 - gap;
        const double t = double(GetYRotation()) * kRadiansPerDegree;
        reserver->SetX(float(double(GetX()) + double(x0) * std::cos(t) + double(k) * std::sin(t)));
        reserver->SetY(GetY());
        reserver->SetZ(float(double(GetZ()) + double(k) * std::cos(t) - double(x0) * std::sin(t)));
    }

    // One cell of the lift per level, linked with the level's station; then the cell on its other side.
    auto isNew = [&made](CGLElement* e) { return std::find(made.begin(), made.end(), e) != made.end(); };
    for (int i = 1; i <= levels; ++i) {
        CGLElement* station = stations[size_t(i - 1)];
        made.push_back(MakeReserverSection(reserver, kind == kInputPort ? 1 : 2));
        CGLElement* point = kind == kInputPort ? reserver->GetOutputCell(i - 1) : reserver->GetInputCell(i - 1);
        if (!point || !station) continue;
        if (!isNew(point)) doc->RecordUndo(point, CUndoCommand::kConnect);
        if (kind == kInputPort) {
            point->SetNextDevice(station);
            station->SetPreviousDevice(point);
        } else {
            station->SetNextDevice(point);
            point->SetPreviousDevice(station);
        }
    }
    made.push_back(MakeReserverSection(reserver, kind == kInputPort ? 2 : 1));
    for (CGLElement* element : made)
        if (element) doc->RecordUndo(element, CUndoCommand::kCreate);
    return 1;
}
