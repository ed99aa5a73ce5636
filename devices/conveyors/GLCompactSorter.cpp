/*
 * Places a straight sorter piece by its entry point, length and rotation about y, and derives the
 * exit from these. Joining two pieces creates a third that spans from the exit of the first to the
 * entry of the second and links all three in order. The editor reaches the join and the dialogs
 * through two hooks registered during static initialization.
 */
#include "devices/conveyors/GLCompactSorter.h"

#include <cmath>

#include "core/ConnectElements.h"
#include "core/ConnectionMakers.h"
#include "core/ElementContextMenus.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/SorterDialogLauncher.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/SorterOutputDlg.h"
#include "devices/conveyors/SorterTrayDlg.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGLCompactSorter, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr double kDegToRad = 3.141592653589793 / 180.0;

// The view joins two pieces picked one after the other.
int JoinSorters(CGLElement* from, CGLElement* to) {
    // A failed cast gives null, so the join is refused with 0 unless both elements are sorters.
    auto* a = DynamicDownCast<CGLCompactSorter>(from);
    auto* b = DynamicDownCast<CGLCompactSorter>(to);
    return a && b && a->JoinWith(b) ? 1 : 0;
}
// The comma expression makes the registration run as the variable is initialized; its value is not
// used.
[[maybe_unused]] const bool g_joinerRegistered = (SetCompactSorterJoiner(&JoinSorters), true);

// The document's tray and output commands open the sorter's dialogs.
template <class Dialog>
void RunSorterDialog(CGLElement* sorter) {
    // The cast is unchecked, so the caller must pass a compact sorter. The dialog gets it before
    // DoModal starts.
    Dialog dlg;
    dlg.m_pSorter = static_cast<CGLCompactSorter*>(sorter);
    dlg.DoModal();
}
// Registered by address below, so it has to live at namespace scope and not in a function.
const SorterDialogLauncher kDialogLauncher = {
    [](CGLElement* sorter) -> BOOL { return static_cast<CGLCompactSorter*>(sorter)->IsCurvedOrVertical(); },
    &RunSorterDialog<CSorterTrayDlg>,
    &RunSorterDialog<CSorterOutputDlg>,
};
[[maybe_unused]] const bool g_dialogsRegistered = (SetSorterDialogLauncher(&kDialogLauncher), true);
}  // namespace

CGLCompactSorter::CGLCompactSorter() = default;

void CGLCompactSorter::Serialize(CArchive& ar) { CGLElement::Serialize(ar); }

bool CGLCompactSorter::GetExitInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return true;
}

void CGLCompactSorter::GetEntryPosition(int /*j*/, float* x, float* y, float* z) {
    *x = m_fPositionX, *y = m_fPositionY, *z = m_fPositionZ;
}

void CGLCompactSorter::GetExitPosition(float* x, float* y, float* z) {
    // The position is the entry end. At 90 degrees a length of 10 leaves x unchanged and lowers z
    // by 10.
    const double a = m_fRotationY * kDegToRad;
    *x = float(m_fPositionX + m_fLength * std::cos(a));
    *y = m_fPositionY;
    *z = float(m_fPositionZ - m_fLength * std::sin(a));
}

BOOL CGLCompactSorter::GetPositionFor(int kind, float* x, float* y, float* z) {
    // Kind 0, the exit, is the one place answered; otherwise the outputs stay unwritten.
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}

void CGLCompactSorter::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kCompactSorterPopup);
}

// Returns the new connecting piece, or null with nothing changed when the other is missing, is
// this piece itself, or there is no document.
CGLCompactSorter* CGLCompactSorter::JoinWith(CGLCompactSorter* other) {
    CKorvexDoc* doc = m_pDocument;
    if (!other || other == this || !doc) return nullptr;
    float sx, sy, sz, ex, ey, ez;
    GetExitPosition(&sx, &sy, &sz);
    other->GetEntryPosition(0, &ex, &ey, &ez);
    auto* piece = new CGLCompactSorter;
    CString name;
    const int number = doc->MakeUniqueName("COMPACT_SORTER_", name);
    piece->m_strName = name;
    piece->m_nNumber = number;
    piece->SetPosition(sx, sy, sz);
    // The length is measured in the x-z plane; the piece takes its height position from this
    // sorter's exit.
    const double dx = ex - sx, dz = ez - sz;
    piece->SetLength(float(std::sqrt(dx * dx + dz * dz)));
    // The inverse of GetExitPosition, hence the negated dz: dx = 0 and dz = -5 give 90 degrees,
    // whose exit lies 5 lower in z.
    piece->SetYRotation(float(std::atan2(-dz, dx) / kDegToRad));
    piece->SetSpeed(GetSpeed());
    piece->SetWidth(GetWidth());
    piece->SetHeight(GetHeight());
    piece->SetColor1(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    // Inside an open composite both existing pieces are recorded too, before ConnectElements
    // changes their links. Otherwise just the creation is recorded.
    const bool grouped = doc->IsUndoEnabled() && doc->GetUndoManager()->GetOpenComposite();
    if (grouped) {
        doc->RecordUndo(this, CUndoCommand::kConnect);
        doc->RecordUndo(other, CUndoCommand::kConnect);
    }
    ConnectElements(this, piece, 0, 0, 0);
    ConnectElements(piece, other, 0, 0, 0);
    doc->AddNewElement(piece);
    if (grouped) doc->RecordUndo(piece, CUndoCommand::kCreate);
    else doc->RecordCreation(piece);
    return piece;
}

// Returns the previous side, which lies in -1 to 1, so 2 can only mean the new side was refused.
int CGLCompactSorter::SetTrayAlignment(int side) {
    if (side < -1 || side > 1) return 2;
    const int old = m_nAttachSide;
    m_nAttachSide = side;
    return old;
}

// A negative speed is refused with 0.0 and the stored one kept; otherwise the previous speed is
// returned.
double CGLCompactSorter::SetSecondSpeed(double speed) {
    if (speed < 0.0) return 0.0;
    const double old = m_dPuttingSpeed;
    m_dPuttingSpeed = speed;
    return old;
}

float CGLCompactSorter::GetTrackLength() { return GetLength(); }

int CGLCompactSorter::GenerateTrays(BOOL /*copyAlignment*/, CGLCompactSorter* origin, float /*start*/,
                                    float /*pitch*/, float /*width*/, float /*length*/) {
    return m_pDocument && origin ? 1 : 0;
}

int CGLCompactSorter::GenerateOutputs(BOOL /*side1*/, BOOL /*side2*/, float /*offset*/, float /*gap*/,
                                      double /*size*/, double /*depth*/, float /*angle*/, BOOL /*group*/,
                                      int /*count*/, int /*groupSize*/) {
    return 1;
}

CGLElement* CGLCompactSorter::ChooseDischargeTarget(float /*dt*/, CGLElement* /*tray*/, CGLElement* /*load*/) {
    return nullptr;
}

// Trays may sit in either child list, so both are walked; children that are not trays are skipped.
void CGLCompactSorter::ReleaseTrayHolds() {
    for (CObList* list : {GetChildList(), GetChildList2()})
        for (CObject* o : *list)
            if (auto* tray = DynamicDownCast<CGLTray>(o)) tray->ReleasePosition();
}
