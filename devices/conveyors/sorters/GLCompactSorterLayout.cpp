// The compact sorter's layout tools: the output builder, removing every output, the joining piece,
// and the commands that add pieces and clear trays and outputs.
#include <cmath>
#include <vector>

#include "core/ElementRoutines.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/GLSorterOutputSection.h"
#include "devices/stations/GLCageInput.h"
#include "devices/stations/GLCageOutput.h"
#include "devices/stations/GLCageStation2.h"

namespace {
// Removes and rebuilds the outputs along one piece and splices a new piece between two others; the
// two document commands do nothing unless the current element is a compact sorter piece. An output
// is a pair: a section owned by the piece and a cage station standing in the document, tied by the
// section's next-device link. BuildOutputs makes that link and DeleteAllOutputs follows it back to
// find the station, so the two must agree on it.
constexpr double kDegToRad = 3.141592653589793 / 180.0;

// Row 33229: a straight piece at the click.
const AddDeviceOperation kAddStraightPiece(33229, [](const AddDevicePlacement& p) -> CGLElement* {
    auto* piece = new CGLCompactSorter;
    piece->Init();
    return PlaceNewDevice(piece, p);
});

// Command 33223: every tray of the chain of the current piece.
const DocumentDeviceCommand kDeleteAllTrays(33223, "删除全部货盘(&Z)", [](CKorvexDoc& doc) {
    if (auto* piece = DynamicDownCast<CGLCompactSorter>(doc.GetCurrentElement())) {
        piece->DeleteAllTrays(piece);
        doc.SetModifiedFlag(TRUE);
    }
});

// Command 33226: every output of the current piece and the cage stations they feed.
const DocumentDeviceCommand kDeleteAllOutputs(33226, "删除全部输出部件(&F)", [](CKorvexDoc& doc) {
    if (auto* piece = DynamicDownCast<CGLCompactSorter>(doc.GetCurrentElement())) {
        piece->DeleteAllOutputs();
        doc.SetModifiedFlag(TRUE);
    }
});
}  // namespace

// Collects the sections first, since emptying the list comes before they are removed and the loop
// still needs them. Elements leave through the document when there is one and are deleted directly
// otherwise. Returns 1 even when there was nothing to remove.
int CGLCompactSorter::DeleteAllOutputs() {
    std::vector<CGLElement*> sections;
    m_OutputSectionList.MoveFirst();
    while (CGLElement* e = m_OutputSectionList.GetNextCargo()) sections.push_back(e);
    m_OutputSectionList.DeleteAll();
    for (CGLElement* section : sections) {
        CGLElement* next = section->GetNextDevice();
        // The section links to the station's input part, not to the station, hence the step up to
        // the parent. A next device whose parent is of another type is left standing.
        if (CGLElement* station = next ? next->GetParent() : nullptr; station && DynamicDownCast<CGLCageStation2>(station)) {
            // Cut first, so that the section does not point into a station that is being removed.
            section->SetNextDevice(nullptr);
            if (m_pDocument) RemoveElementFromDocument(m_pDocument, station);
            else delete station;
        }
        section->SetParent(nullptr);
        if (m_pDocument) RemoveElementFromDocument(m_pDocument, section);
        else delete section;
    }
    return 1;
}

// Lays groups of perGroup outputs from start along the piece, with gap between groups, on one or
// both sides. Returns 0 and builds nothing without a side, a document or usable sizes, or for a
// shape code other than 0.
int CGLCompactSorter::BuildOutputs(int left, int right, double start, double gap, double outputWidth,
                                   double outputDepth, double tilt, int grouped, int stationCapacity, int perGroup) {
    CKorvexDoc* doc = m_pDocument;
    if ((!left && !right) || GetShapeCode() != 0 || !doc) return 0;
    // Ungrouped outputs are groups of one, so the gap then follows each output.
    if (!grouped) perGroup = 1;
    // A group of no outputs would never move on.
    if (perGroup < 1 || !(outputWidth > 0.0) || !(outputDepth > 0.0) || gap < 0.0) return 0;
    const double e = std::fabs(tilt);
    const double L = GetLength(), W = GetWidth(), c = outputWidth, d = outputDepth, b = gap;
    const double m = perGroup * c + b;
    int groups = int((L - start) / m);
    // The last group needs no gap behind it. With length 9.8, start 0, two outputs of width 1 and
    // gap 0.5, m is 2.5 and the division gives 3; the 2.3 left over exceeds 2, so a fourth group
    // fits and ends at 9.5.
    if ((L - start) - groups * m > perGroup * c) ++groups;
    double zLeft = -5.0 * d / 6.0, zRight = 5.0 * d / 6.0;
    if (!m_lstChildren.IsEmpty()) {
        // The first tray stands for all of them. Trays hung at one side push that side's stations
        // out by a full tray width; centred trays push both sides by their overhang, so a tray 1.0
        // wide on a 0.6 piece moves each by 0.2.
        const double wTray = static_cast<CGLElement*>(m_lstChildren.GetHead())->GetWidth();
        if (m_nAttachSide == -1) {
            zLeft -= wTray;
        } else if (m_nAttachSide == 0) {
            const double a = (wTray - W) / 2.0;
            zLeft -= a;
            zRight += a;
        } else if (m_nAttachSide == 1) {
            zRight += wTray;
        }
    }
    // Tilting raises the station's input end by sin(e) * d / 2, so the station is lowered by as
    // much, plus half the piece's width. For 30 degrees, d = 1.2 and W = 0.6 this gives -0.6.
    const double ys = -(std::sin(e * kDegToRad) * d / 2.0 + W / 2.0);
    DropOldestUndoEntry();
    // The loop adds a whole width before it places anything, so the first output is centred at
    // start + c / 2.
    double s = start - c / 2.0;
    for (int g = 0; g < groups; ++g) {
        for (int i = 0; i < perGroup; ++i) {
            s += c;
            for (int side : {-1, 1}) {
                if ((side < 0 && !left) || (side > 0 && !right)) continue;
                // The station stands at its point of the piece's frame, raised by the track
                // height in world y (the piece's world point already carries that height), so a
                // tilted piece does not move it along or across.
                const float local[3] = {float(s), float(ys), float(side < 0 ? zLeft : zRight)};
                float world[3];
                PieceToWorld(local, world);
                CString sectionName;
                const int sectionNumber = doc->MakeUniqueName(CGLSorterOutputSection::kNamePrefix, sectionName);
                auto* section = new CGLSorterOutputSection(0.0f, 0.0f, 0.0f, sectionName, sectionNumber, doc, this);
                // In the piece's own frame, unlike the station's world point, because sections are
                // drawn inside the piece's matrix.
                section->SetPosition(float(s), 0.0f, float(side * (W / 2.0 + 0.6)));
                CString stationName;
                const int stationNumber = doc->MakeUniqueName("CAGE_STATION2_", stationName);
                auto* station = new CGLCageStation2(world[0], world[1], world[2], stationName, stationNumber, doc);
                station->SetWidth(float(c));
                station->SetLength(float(d));
                // Either turn brings the station's -x end, where the input part is put below,
                // round to face the piece.
                station->SetYRotation(GetYRotation() - float(side) * 90.0f);
                station->SetZRotation(float(-e));
                station->SetNyukoFunction(0);
                station->SetDePalletCount(stationCapacity);
                if (CGLCageInput* in = station->GetInputPart()) {
                    in->SetLength(float(0.2 * d));
                    in->SetWidth(float(c));
                    in->SetPosition(float(-0.4 * d), 0.0f, 0.0f);
                    section->SetNextDevice(in);
                    in->SetPreviousDevice(section);
                }
                if (CGLCageOutput* out = station->GetOutputPart()) {
                    out->SetLength(float(0.2 * d));
                    out->SetWidth(float(c));
                }
                if (CGLElement* pallet = station->GetLoad()) {
                    pallet->SetForm(6);
                    // Crossed against the station on purpose of fit: the pallet's length takes the
                    // output width and its width the depth.
                    pallet->SetLength(float(c));
                    pallet->SetWidth(float(d));
                }
                doc->AddNewElement(station);
                doc->AddNewElement(section);
                if (!AddOutputSection(section)) doc->RemoveElement(section, TRUE);
            }
        }
        s += b;
    }
    return 1;
}

// Bridges the end of one piece to the start of another and links the new piece between them.
// Returns null when there is nothing to bridge: a missing piece, the same piece twice, no
// document, or ends that already meet.
CGLCompactSorter* CGLCompactSorter::JoinWithNewPiece(CGLCompactSorter* from, CGLCompactSorter* to) {
    if (!from || !to || from == to) return nullptr;
    CKorvexDoc* doc = from->GetDocument();
    if (!doc) return nullptr;
    // The points as drawing leaves them, worked out here so that no view has to have drawn them.
    from->ComputeEndPoints();
    to->ComputeEndPoints();
    const float* S = from->GetEndPoint();
    const float* E = to->GetStartPoint();
    const double dx = E[0] - S[0], dy = E[1] - S[1], dz = E[2] - S[2];
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1e-6) return nullptr;
    CString name;
    const int number = doc->MakeUniqueName(kNamePrefix, name);
    auto* piece = new CGLCompactSorter(from, S, E, name, number, doc);
    const bool grouped = doc->IsUndoEnabled() && doc->GetUndoManager()->GetOpenComposite();
    if (grouped) {
        // Both neighbours are recorded while they still hold their old links, so this must stay
        // ahead of the four link calls.
        doc->RecordUndo(from, CUndoCommand::kConnect);
        doc->RecordUndo(to, CUndoCommand::kConnect);
    }
    piece->SetNextDevice(to);
    piece->SetPreviousDevice(from);
    from->SetNextDevice(piece);
    to->SetPreviousDevice(piece);
    doc->AddNewElement(piece);
    // Speeds and tray side come from the feeding piece, not from the one that follows.
    piece->m_dPuttingSpeed = from->m_dPuttingSpeed;
    piece->m_fCurrentSpeed = from->m_fCurrentSpeed;
    piece->m_nAttachSide = from->m_nAttachSide;
    if (grouped) doc->RecordUndo(piece, CUndoCommand::kCreate);
    else doc->RecordCreation(piece);
    return piece;
}
