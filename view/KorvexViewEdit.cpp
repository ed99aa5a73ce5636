// Picking and editing with the mouse and the keyboard in a 3D view: the hits of a pick render,
// selection by click and rubber band, dragging and turning devices, connecting and putting loads
// onto devices by clicking, the camera's orbit, pan and zoom, the keys, and the view's edit
// commands.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/ConnectElements.h"
#include "core/ElementContextMenus.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "fw/ui/BarEditCommandRouter.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "view/ConnectPickedPair.h"
#include "view/KorvexView.h"
#include "view/ViewHost.h"

namespace {

// Turns mouse, wheel and key input into picks, selection changes, moves of devices and camera
// changes. A click only stores its point and raises a request; ProcessHits later receives the hit
// records and passes them on to select, connect or put a load onto a device. What a press or a
// move means depends on m_nPickMode together with the connect, put-onto, rubber-band, follow and
// rotate flags. A drag opens its undo step before the first displacement and the button's release
// closes it. Camera input changes the target, angles or distance and then asks for a redraw.
constexpr double kDegToRad = M_PI / 180.0;
// Display options of the document: move by drag, pick textured boxes, grid (the connection
// switches are with the connections).
constexpr int kOptionMoveByDrag = 0x1;
constexpr int kOptionPickCubes = 0x2;
constexpr int kOptionGrid = 0x100;
// The wheel's threshold, the zoom limits and the height step of wheel-height mode.
constexpr int kWheelThreshold = 100;
constexpr float kWheelHeightStep = 0.2f;
// String shown when a connection click hits no device.
constexpr UINT IDS_NO_DEVICE_AT_CLICK = 385;
// Sub-menus of the element context menu (menu 130) the view opens itself.
constexpr int kSelectionMenu = 1;
constexpr int kRangeSelectionMenu = 132;

std::vector<CGLElement*> Elements(const CObList& list) {
    std::vector<CGLElement*> out;
    for (CObject* o : list) out.push_back(static_cast<CGLElement*>(o));
    return out;
}

// When the direct group is not a CGLGroup it is returned as it is, and an element without a group
// gives null, so callers must test the result.
CGLElement* OutermostGroup(CGLElement* e) {
    if (auto* group = DynamicDownCast<CGLGroup>(e->GetGroup())) return group->GetTopGroup();
    return e->GetGroup();
}

// Asks for the key's present state, which matters in a pick: it is handled after the click and has
// no mouse flags of its own.
bool ShiftHeld() { return GetUiHost().IsKeyHeld(UiKey::Shift); }
bool CtrlHeld() { return GetUiHost().IsKeyHeld(UiKey::Control); }

// "各种连接" opens the connection menu of the element's type code; a code without one offers none.
bool HasConnectionMenu(CGLElement* e) {
    const int code = e ? e->GetTypeCodeEx() : -1;
    return code >= 0 && HasElementPopup(code);
}

bool IsAnyOf(CGLElement* e, std::initializer_list<const char*> classNames) {
    for (const char* name : classNames)
        if (IsKindOfClassNamed(e, name)) return true;
    return false;
}

}  // namespace

// ---- Hits ---------------------------------------------------------------------------------------

CKorvexView::PickHit CKorvexView::FindNearestHit(int hits, const unsigned* buffer, int size) {
    // A record is a name count, the nearest depth, the farthest depth and then the names. From {1,
    // 500, 900, 12, 2, 300, 800, 15, 4} the first record offers element 12 at depth 500, then the
    // second replaces it with element 15, sub-name 4, at depth 300.
    PickHit hit;
    unsigned nearest = 0xFFFFFFFFu;
    // A buffer that overflowed (hits < 0) is read as far as its records are whole.
    int records = hits < 0 ? size : hits;
    int at = 0;
    for (int i = 0; i < records && at + 3 <= size; ++i) {
        const unsigned names = buffer[at];
        // A count larger than the rest of the buffer marks a record that was cut off. The
        // subtraction cannot go below zero, as the loop condition guarantees three more entries.
        if (names > unsigned(size - at - 3)) break;
        const unsigned minDepth = buffer[at + 1];
        // On equal depth the later record wins, and a hit at the greatest possible depth still
        // counts as found.
        if (minDepth <= nearest) {
            nearest = minDepth;
            hit.found = TRUE;
            hit.depth = minDepth;
            if (names >= 1) hit.number = buffer[at + 3];
            if (names >= 2) hit.subName = buffer[at + 4];
        }
        at += 3 + int(names);
    }
    return hit;
}

// Also remembers the result in m_pLastHit, which becomes null for an unknown number.
CGLElement* CKorvexView::FindHitElement(int number) {
    m_pLastHit = m_pDocument ? m_pDocument->FindElementByNumber(number) : nullptr;
    return m_pLastHit;
}

void CKorvexView::ProcessHits(int hits, const unsigned* buffer) {
    if (!m_pDocument) return;
    // A point pick takes precedence and cancels a waiting band, so one set of hits is never used
    // for both. The flags fall before the handlers run because RubberBandSelect renders again, and
    // a request still standing would be answered twice.
    if (m_bPickRequest) {
        m_bPickRequest = 0;
        m_bRubberBandSelectPending = 0;
        SinglePick(hits, buffer);
    } else if (m_bRubberBandSelectPending) {
        m_bRubberBandSelectPending = 0;
        RubberBandSelect(hits, buffer);
    }
}

void CKorvexView::RubberBandSelect(int hits, const unsigned* buffer) {
    CKorvexDoc* doc = m_pDocument;
    // After an overflow the number of records is unknown; the buffer size serves as an upper bound
    // and the checks in the loop stop at the last whole record.
    int records = hits < 0 ? kSelectBufferSize : hits;
    // The name tip names the last element the band took, never one it passed over.
    m_pLastHit = nullptr;
    for (int i = 0, at = 0; i < records && at + 3 <= kSelectBufferSize; ++i) {
        const unsigned names = buffer[at];
        if (names > unsigned(kSelectBufferSize - at - 3)) break;
        CGLElement* e = names >= 1 ? doc->FindElementByNumber(int(buffer[at + 3])) : nullptr;
        at += 3 + int(names);
        // Devices on other floors can lie within the band, but only those of the current floor are
        // taken.
        if (!e || e->GetFloor() != doc->GetCurrentFloor()) continue;
        m_pLastHit = e;
        if (!e->IsGrouped() || m_bDirectGroupSelect) {
            doc->SelectElement(e);
        } else {
            e->OnGroupEvent(1, nullptr);
            // When the group event leaves one item selected, connections are shown just for the
            // member that was hit: the display is switched off for the whole selection and then on
            // for that member.
            if (doc->CountSelectedItems() == 1) {
                for (CGLElement* s : Elements(doc->GetSelection())) SetConnectionDisplay(s, 0);
                SetConnectionDisplay(e, 1);
            }
        }
    }
    for (CGLElement* s : Elements(doc->GetSelection())) s->SetSelected(1);
    // In mode 1 this band chose the targets of a range connection. Mode 2 stands for the complete
    // range, and the render comes before the menu so that the new highlights are visible behind
    // it.
    if (m_nPickMode == 1) {
        m_nPickMode = 2;
        doc->ShowHighlights();
        Render(1);
        if (m_pHost) m_pHost->ShowContextMenu(kRangeSelectionMenu, {}, m_ptMouse[0], m_ptMouse[1]);
    }
}

void CKorvexView::SinglePick(int hits, const unsigned* buffer) {
    CKorvexDoc* doc = m_pDocument;
    const PickHit hit = FindNearestHit(hits, buffer, kSelectBufferSize);
    if (!hit.found) {
        // Connect mode stays on after the message, so the user can simply click again.
        if (m_bConnectMode) UiMessageBox(IDS_NO_DEVICE_AT_CLICK);
        else m_pLastHit = nullptr;
        RedrawByRule();
        return;
    }
    // The height of the picked point is the plane the drag moves on.
    double point[3];
    // Scales the 32-bit depth to the range 0 to 1: 0x80000000 becomes 0.5. If the point cannot be
    // computed, the previous height stays in use.
    if (UnProjectWindowPoint(m_nPickX, m_nPickY, double(hit.depth) / 4294967296.0, point))
        m_fPickHeight = float(point[1]);

    CGLElement* element = FindHitElement(int(hit.number));
    // Connecting comes before putting onto, and both before selecting, so a click in these modes
    // leaves the selection's role as sources or load intact.
    if (m_bConnectMode) {
        ConnectToPicked(element, hit.subName);
    } else if (m_bPutOntoMode) {
        PutOntoPicked(element);
    } else if (element) {
        // Without the option a click on a cube selects nothing; a CGLEditLocationBox is exempt
        // from this and stays selectable.
        if (!(doc->GetDisplayValueB() & kOptionPickCubes) && IsKindOfClassNamed(element, "CGLCube") &&
            !IsKindOfClassNamed(element, "CGLEditLocationBox"))
            return;
        // With direct group selection a member is handled as a device of its own; otherwise the
        // group's event decides what gets selected.
        if (element->IsGrouped() && !m_bDirectGroupSelect) {
            element->OnGroupEvent(1, nullptr);
            if (doc->CountSelectedItems() == 1) {
                for (CGLElement* s : Elements(doc->GetSelection())) SetConnectionDisplay(s, 0);
                SetConnectionDisplay(element, 1);
            }
        } else if (ShiftHeld() || m_nPickMode == 3) {
            // DeselectElement tells whether the element was in the selection, which makes this a
            // toggle: it is taken out and loses its colour, or it is added.
            if (doc->DeselectElement(element)) {
                element->SetSelected(0);
                element->SetHighlightColor(0);
            } else {
                doc->SelectElement(element);
            }
        } else {
            // Adding is enough here, because the press in mode 0 without Shift has already cleared
            // the old selection.
            doc->SelectElement(element);
        }
    }
    RedrawByRule();
}

void CKorvexView::ConnectToPicked(CGLElement* target, unsigned subName) {
    CKorvexDoc* doc = m_pDocument;
    // A click on something that cannot be connected leaves the mode and the sources as they are,
    // ready for another try.
    if (!target || !IsConnectionCandidate(this, target)) return;
    CObList sources{10};
    doc->GetSelectedItems(sources);
    const bool shift = ShiftHeld();
    // With Shift and several sources the job texts decide which sources connect.
    const int matchNames = shift && sources.GetCount() >= 2 ? 1 : 0;
    doc->BeginUndo();
    for (CGLElement* source : Elements(sources)) ConnectPickedPair(this, source, target, int(subName), matchNames);
    // With Shift the modes and the selection survive, so the next click connects the same sources
    // to a further target. The targets reached so far collect in the second highlight list, each
    // once.
    if (shift) {
        CObList& highlights = doc->GetSecondHighlightList();
        if (!highlights.Find(target)) highlights.AddTail(target);
        for (CGLElement* e : Elements(highlights)) e->SetHighlightColor(5);
        return;
    }
    EndConnectModes();
    doc->ClearSelection();
    doc->ClearSecondHighlights();
    doc->EndUndo();
}

void CKorvexView::PutOntoPicked(CGLElement* target) {
    CKorvexDoc* doc = m_pDocument;
    // The load is the current element, but only while something is selected; clicking the load
    // itself does nothing.
    CGLElement* load = doc->GetSelectedCount() ? doc->GetCurrentElement() : nullptr;
    if (!target || target == load) return;
    const bool anyKind = m_bKindMessageDevice || m_bKindReference || m_bKindJobTarget || m_bKindSorter ||
                         m_bKindConveyor || m_bKindNamedPort;
    bool refused = false;
    // The kind flags decide which classes may not receive the load. With a message, reference or
    // job kind a short list applies, sorter and conveyor kinds refuse any target, and a named port
    // alone refuses none.
    if (!anyKind) {
        refused = IsAnyOf(target, {"CGLCube", "CGLSphere", "CGLBox", "CGLTraverser", "CGLCrane", "CGLPalletSource",
                                   "CGLCar", "CGLPartSource", "CGLOutputSection"});
    } else if (m_bKindMessageDevice) {
        refused = IsAnyOf(target, {"CGLCube", "CGLSphere", "CGLMessageDevice"});
    } else if (m_bKindReference || m_bKindJobTarget) {
        refused = IsAnyOf(target, {"CGLCube", "CGLSphere"});
    } else {
        refused = m_bKindSorter || m_bKindConveyor;
    }
    // A refused class keeps the mode on for another click, whereas the checks after
    // EndConnectModes end it even when nothing is moved.
    if (refused) return;
    EndConnectModes();
    // A load needs a carrier to come from; nothing selected puts nothing anywhere.
    CGLElement* carrier = load ? load->GetParent() : nullptr;
    if (!carrier) return;
    // The load must be strictly shorter than the free space: a length of 1.2 does not fit into
    // 1.2.
    if (!(load->GetLength() < target->GetEntrySpace(carrier, load))) return;
    // The load leaves its carrier before the target is asked, so it is never held by both. Every
    // path after this line must therefore give it a holder again.
    load->SetStatusValue(0);
    carrier->RemoveReference(load);
    if (target->AcceptLoad(load)) {
        doc->ClearSelection();
        return;
    }
    // The target refused, so the load's status is set to 1 and it is first offered back to its
    // carrier in the regular way.
    load->SetStatusValue(1);
    if (carrier->AcceptLoad(load)) return;
    // The carrier refuses it back too: it goes back into the carrier's list as it was.
    load->SetParent(carrier);
    carrier->WakeUp();
    carrier->GetChildList()->AddTail(load);
}

// Clears the connect and put-onto flags and the port name together, so no kind is carried into the
// next command. m_nPickMode is not touched; Escape and OnRangeCancel reset it themselves.
void CKorvexView::EndConnectModes() {
    m_bConnectMode = m_bConnectFromBranch = m_bConnectSecond = m_bConnectThird = 0;
    m_bKindMessageDevice = m_bKindReference = m_bKindJobTarget = 0;
    m_bKindSorter = m_bKindConveyor = m_bKindNamedPort = 0;
    m_bPutOntoMode = 0;
    m_strConnectName.Empty();
}

// ---- Mouse capture and menus --------------------------------------------------------------------

void CKorvexView::CaptureMouse() {
    // Pan, band and orbit moves test this flag, so they react only to a drag that began with a
    // press in this view.
    m_bHasCapture = 1;
    if (m_pHost) m_pHost->SetCapture();
}

void CKorvexView::ReleaseMouseCapture() {
    if (!m_bHasCapture) return;
    // The flag falls before the host is called, so a nested call returns at once.
    m_bHasCapture = 0;
    if (m_pHost) m_pHost->ReleaseCapture();
}

void CKorvexView::ShowSelectionMenu(int x, int y) {
    CKorvexDoc* doc = m_pDocument;
    std::vector<CCmdUI> states;
    auto state = [&states](UINT id, bool enabled) {
        CCmdUI ui(id);
        ui.Enable(enabled);
        states.push_back(ui);
    };
    // Direct selection can reach single members of a group; the first two entries are disabled as
    // soon as one of those is selected.
    const bool groupedInDirect = m_bDirectGroupSelect && doc->IsAnySelectedGrouped();
    state(32870, !groupedInDirect);
    state(32871, !groupedInDirect);
    CGLElement* current = doc->GetCurrentElement();
    const bool oneItem = doc->CountSelectedItems() == 1 && current;
    if (oneItem && !current->IsGroup()) {
        state(33303, true);
        state(33709, HasConnectionMenu(current));
    } else {
        state(33303, false);
        // One connection menu has to suit the whole selection, so the devices need a common type
        // code in addition to a menu for that code.
        state(33709, doc->SelectionHasCommonTypeCode() != FALSE && HasConnectionMenu(current));
    }
    // The group's sheet opens for one item whether the group itself or one of its members is the
    // current element (after select all the group is the last one selected).
    state(33679, oneItem);
    if (m_pHost) m_pHost->ShowContextMenu(kSelectionMenu, states, x, y);
}

// ---- Buttons ------------------------------------------------------------------------------------

void CKorvexView::OnLeftButtonDown(int x, int y) { OnLButtonDown(0, x, y); }

BOOL CKorvexView::OnSetCursor() {
    // TRUE reports that the cursor has been set here; FALSE leaves the choice to the caller.
    if (!m_pDocument || !m_pDocument->IsPlacementPending()) return FALSE;
    if (m_pHost) m_pHost->SetViewCursor(CViewHost::Cursor::Cross);
    return TRUE;
}

void CKorvexView::ShowArrowCursor() {
    if (m_pHost) m_pHost->SetViewCursor(CViewHost::Cursor::Arrow);
}

void CKorvexView::OnLButtonDown(UINT flags, int x, int y) {
    // The mouse position is updated first, so the placement click that follows works with the
    // point of this press and not with that of the last move.
    OnMouseMoveAt(x, y);
    if (m_pDocument && m_pDocument->IsPlacementPending()) m_pDocument->OnPlacementClick();
    m_bAntialias = 0;
    m_ptClick[0] = x, m_ptClick[1] = y;
    // A press that ends one of these modes does nothing else. m_bLButtonDown is not set here, and
    // OnLButtonUp then takes its short branch and closes the undo step.
    if (m_bFollowMouse || m_bRotateByMouse || m_bResizeMode) {
        m_bFollowMouse = m_bRotateByMouse = m_bResizeMode = 0;
        return;
    }
    // Returns before the selection is cleared, because the selection holds the sources or the
    // load. Mode 1 is left out so that the press can start the band over the targets.
    if ((m_bConnectMode && m_nPickMode != 1) || m_bPutOntoMode) {
        m_bPickRequest = 1;
        m_nPickX = x, m_nPickY = y;
        m_bLButtonDown = 1;
        return;
    }
    if (!m_pDocument) return;
    // In mode 1 the selected sources move to the highlight list and make room for the targets. In
    // mode 0 a new selection begins. The other modes keep the selection, as Shift does in any
    // mode.
    if (!(flags & MK_SHIFT)) {
        if (m_nPickMode == 1) {
            m_pDocument->MoveSelectionToHighlight();
        } else if (m_nPickMode == 0) {
            m_pDocument->ClearSelection();
            m_pDocument->ClearSecondHighlights();
        }
    }
    m_ptDrag[0] = x, m_ptDrag[1] = y;
    m_bLButtonDown = 1;
    m_nPickX = x, m_nPickY = y;
    if (m_bRubberBand) {
        // The band starts as a rectangle without area at the press; moves only shift its second
        // corner.
        m_rcRubberBand[0] = m_rcRubberBand[2] = x;
        m_rcRubberBand[1] = m_rcRubberBand[3] = y;
        CaptureMouse();
        Render(1);
    } else if (m_nPickMode == 2) {
        if (m_pHost) m_pHost->ShowContextMenu(kRangeSelectionMenu, {}, x, y);
    } else {
        // The request must be raised before the render that is to answer it.
        m_bPickRequest = 1;
        Render(1);
        CaptureMouse();
    }
}

void CKorvexView::OnLButtonUp(UINT /*flags*/, int x, int y) {
    ReleaseMouseCapture();
    if (!m_pDocument) return;
    // Reached when the press only ended a mouse mode, or when DragSelection dropped the button
    // flag at the floor's edge.
    if (!m_bLButtonDown) {
        m_bAutoSnapPending = 0;
        m_pDocument->EndUndoUnlessRunning();
        return;
    }
    m_bLButtonDown = 0;
    // A band serves for one drag. Its release only raises the pending flag for a zoom or a
    // selection, and the redraw below follows it.
    if (m_bRubberBand) {
        m_bRubberBand = 0;
        if (m_bRubberBandZoom) m_bRubberBandZoomPending = 1;
        else m_bRubberBandSelectPending = 1;
    }
    if ((m_nPickMode == 3 || m_nPickMode == 4) && m_pHost) m_pHost->ShowContextMenu(kRangeSelectionMenu, {}, x, y);
    RedrawByRule();
    // The automatic connection comes before EndUndo, so one undo takes back the move and its
    // connections. Holding Ctrl at the drop prevents it.
    if ((m_pDocument->GetDisplayValueB() & kOptionConnectOnDrop) && !CtrlHeld()) AutoConnectDragged(this);
    m_bAutoSnapPending = 0;
    m_pDocument->EndUndo();
    if (!m_pParentFrame) return;
    m_pParentFrame->ShowSelectionInBars();
    if (m_pDocument->GetSelectedCount() > 0) ShowNameTip(1, x, y);
}

void CKorvexView::OnLButtonDblClk(UINT flags, int x, int y) {
    // The one selected element opens its window: its property sheet, as the properties command.
    if (m_pDocument && m_pDocument->CountSelectedItems() == 1)
        if (CGLElement* e = m_pDocument->GetCurrentElement(); e && e->OpenView()) OnEditProperties();
    OnMouseMove(flags, x, y);
}

void CKorvexView::OnRButtonDown(UINT /*flags*/, int x, int y) {
    ShowNameTip(0, x, y);
    if (!m_pDocument) return;
    // While a connection kind is chosen or a pick is waiting, the right button opens no menu that
    // could act on the sources.
    if (m_bConnectMode || m_bKindMessageDevice || m_bKindReference || m_bKindJobTarget || m_bKindSorter ||
        m_bKindConveyor || m_bKindNamedPort || m_bPickRequest)
        return;
    m_ptRightClick[0] = x, m_ptRightClick[1] = y;
    const int entries = m_pDocument->GetSelectedCount();
    if (entries == 1) {
        // With direct group selection the list's head is the member itself, and the menu is opened
        // for that member.
        CGLElement* e = m_bDirectGroupSelect ? static_cast<CGLElement*>(m_pDocument->GetSelection().GetHead())
                                             : m_pDocument->GetCurrentElement();
        if (e) e->GetContextMenu(this, x, y);
    } else if (entries > 1) {
        ShowSelectionMenu(x, y);
    }
    RedrawByRule();
}

void CKorvexView::OnRButtonUp(UINT /*flags*/, int /*x*/, int /*y*/) {
    ReleaseMouseCapture();
    RedrawByRule();
}

void CKorvexView::OnRButtonDblClk(UINT /*flags*/, int x, int y) {
    double point[3];
    // The clicked point on the plane at height 0 becomes the camera's next target; a line of sight
    // that misses the plane changes nothing.
    if (!WindowPointToPlane(x, y, 0.0, point)) return;
    if (!m_bOrtho || m_nProjection == PROJ_PLAN || m_nProjection == PROJ_BOTTOM) {
        m_fNextTargetX = float(point[0]);
        // Front and rear views show X and height, so Z goes to 0 and the height goes into
        // m_fOrthoHeight. The side views below do the same with X and Z exchanged.
        m_fNextTargetZ = float(point[2]);
    } else if (m_nProjection == PROJ_FRONT || m_nProjection == PROJ_REAR) {
        m_fNextTargetX = float(point[0]);
        m_fNextTargetZ = 0.0f;
        m_fOrthoHeight = float(point[1]);
    } else {
        m_fNextTargetX = 0.0f;
        m_fNextTargetZ = float(point[2]);
        m_fOrthoHeight = float(point[1]);
    }
    RedrawByRule();
}

void CKorvexView::OnMButtonDown(UINT /*flags*/, int x, int y) {
    m_ptPan[0] = x, m_ptPan[1] = y;
    m_bMButtonDown = 1;
    CaptureMouse();
}

void CKorvexView::OnMButtonUp(UINT /*flags*/, int /*x*/, int /*y*/) {
    ReleaseMouseCapture();
    m_bMButtonDown = 0;
}

// ---- Moves --------------------------------------------------------------------------------------

void CKorvexView::RotateSelectionBy(float degrees) {
    for (CGLElement* e : Elements(m_pDocument->GetSelection())) e->RotateBy(0.0f, degrees, 0.0f);
}

void CKorvexView::OnMouseMove(UINT flags, int x, int y) {
    OnMouseMoveAt(x, y);
    // The resize mode's value label keeps the value of the step that made it while it shows.
    if (!m_bResizeMode && !IsMouseStill(flags, x, y)) ShowNameTip(0, x, y);
    if (!m_pDocument) return;
    const bool idle = !m_bLButtonDown && !m_bMButtonDown && !m_bConnectMode && !m_bPutOntoMode &&
                      !m_bWheelHeightMode && !m_bFollowMouse;
    if (m_bRotateByMouse) {
        // The first move only records the cursor, which may have travelled far from where the
        // command was given. After that each pixel turns by two degrees: from y = 200 to 195 gives
        // 2 * 5 = 10.
        if (m_bRotateFirstMove) m_bRotateFirstMove = 0;
        else RotateSelectionBy(float(2 * (m_ptRotate[1] - y)));
        m_ptRotate[0] = x, m_ptRotate[1] = y;
        RedrawByRule();
        return;
    }
    if (m_bResizeMode) {
        OnResizeMouseMove(x, y);
        return;
    }
    if (idle) return;

    if (m_bConnectMode || m_bPutOntoMode) {
        m_dLineEndX = x, m_dLineEndY = y;
        if (CGLElement* current = m_pDocument->GetCurrentElement()) {
            float px = 0, py = 0, pz = 0;
            current->GetConnectionPoint(0, &px, &py, &pz);
            double wx = 0, wy = 0;
            // If the device's point cannot be projected, the line keeps its previous start instead
            // of jumping.
            if (ProjectWorldPoint(px, py, pz, wx, wy)) m_dLineStartX = wx, m_dLineStartY = wy;
        }
        RedrawByRule();
        return;
    }
    // The dead zone grows with the window: 930 / 310 = 3 pixels, while a side below 310 gives 0.
    m_nOrbitThresholdX = m_nHeight / 310;
    m_nOrbitThresholdY = m_nWidth / 310;

    const int options = m_pDocument->GetDisplayValueB();
    // Devices move only with Space held, with the drag option on or in follow mode. This keeps a
    // slight movement during a selecting click from shifting them.
    const bool moving = m_bSpaceDown || (options & kOptionMoveByDrag) || m_bFollowMouse;
    if (m_bMButtonDown && (flags & MK_MBUTTON) && !m_bLButtonDown && !m_bRubberBand && m_bHasCapture) {
        Pan(x, y);
    } else if ((m_bLButtonDown || m_bFollowMouse) && !m_bWheelHeightMode && !m_bRubberBand && !m_bMButtonDown &&
               moving && m_pDocument->GetSelectedCount() > 0 && m_nPickMode != 4) {
        DragSelection(x, y);
    } else if (m_bLButtonDown && m_bRubberBand && (flags & MK_LBUTTON) && m_bHasCapture) {
        m_rcRubberBand[2] = x, m_rcRubberBand[3] = y;
        RedrawByRule();
    } else if (m_bLButtonDown && !m_bRubberBand && (flags & MK_LBUTTON) && !(flags & MK_MBUTTON) &&
               (m_pDocument->GetSelectedCount() == 0 || m_nPickMode == 4) && m_bHasCapture) {
        Orbit(x, y);
    }
}

namespace {
// World units per window pixel of an orthographic projection.
double OrthoScale(CKorvexView& view) {
    double fovy, zNear, zFar, aspect;
    view.GetProjectionParameters(view.m_fDistance, fovy, zNear, zFar, aspect);
    // At distance 10 with a field of view of 90 degrees h is 10; with aspect 2 and a width of 1000
    // pixels the result is 2 * 10 * 2 / 1000 = 0.04 units per pixel. A width of zero gives a scale
    // of 0, so nothing moves.
    const double h = view.m_fDistance * std::tan(fovy * kDegToRad / 2.0);
    return view.GetWidth() > 0 ? 2.0 * h * aspect / view.GetWidth() : 0.0;
}
}  // namespace

void CKorvexView::Pan(int x, int y) {
    if (m_bOrtho) {
        const double s = OrthoScale(*this);
        m_fOrthoScale = float(s);
        const double dx = x - m_ptPan[0], dy = y - m_ptPan[1];
        switch (m_nProjection) {
        case PROJ_PLAN:
        case PROJ_BOTTOM:
            // The target moves against the cursor, which makes the scene follow it. The sine is 1
            // at an elevation of 90 and -1 at -90, so Z keeps the right sense from above and from
            // below.
            m_fNextTargetX = float(m_fNextTargetX - s * dx);
            m_fNextTargetZ = float(m_fNextTargetZ - s * dy * std::sin(m_fElevation * kDegToRad));
            break;
        case PROJ_FRONT:
        case PROJ_REAR:
            // The cosine gives the direction of X: 1 at azimuth 0 and -1 at 180.
            m_fNextTargetX = float(m_fNextTargetX - s * dx * std::cos(m_fAzimuth * kDegToRad));
            m_fOrthoHeight = float(m_fOrthoHeight + s * dy);
            break;
        case PROJ_LEFT:
            m_fNextTargetZ = float(m_fNextTargetZ - s * dx);
            m_fOrthoHeight = float(m_fOrthoHeight + s * dy);
            break;
        default:
            m_fNextTargetZ = float(m_fNextTargetZ + s * dx);
            m_fOrthoHeight = float(m_fOrthoHeight + s * dy);
            break;
        }
    } else {
        double from[3], to[3];
        // Shifts the target by the distance between both cursor points on the plane at height 0.
        // If either line of sight misses that plane, for instance above the horizon, the target
        // stays.
        if (WindowPointToPlane(m_ptPan[0], m_ptPan[1], 0.0, from) && WindowPointToPlane(x, y, 0.0, to)) {
            m_fNextTargetX = float(m_fNextTargetX - (to[0] - from[0]));
            m_fNextTargetZ = float(m_fNextTargetZ - (to[2] - from[2]));
        }
    }
    // Each move starts from the last one; without this the whole distance since the press would be
    // added again every time.
    m_ptPan[0] = x, m_ptPan[1] = y;
    RedrawByRule();
}

void CKorvexView::Orbit(int x, int y) {
    const int dx = m_ptClick[0] - x, dy = m_ptClick[1] - y;
    const float elevation = m_fElevation, azimuth = m_fAzimuth;
    // The angles change by half the pixel distance in whole degrees, so a drag of 7 pixels turns
    // by 3.
    if (dy > m_nOrbitThresholdY) m_fElevation -= float(std::abs(dy) / 2);
    else if (dy < -m_nOrbitThresholdY) m_fElevation += float(std::abs(dy) / 2);
    if (dx > m_nOrbitThresholdX) m_fAzimuth += float(std::abs(dx) / 2);
    else if (dx < -m_nOrbitThresholdX) m_fAzimuth -= float(std::abs(dx) / 2);
    // The reference point advances only when an angle has changed. Small steps therefore add up
    // during a slow drag until they pass the dead zone, instead of being lost.
    if (elevation != m_fElevation || azimuth != m_fAzimuth) m_ptClick[0] = x, m_ptClick[1] = y;
    RedrawByRule();
}

BOOL CKorvexView::DragSelection(int x, int y) {
    CKorvexDoc* doc = m_pDocument;
    const CKorvexDoc::FloorPlate floor = doc->GetFloorPlate(doc->GetCurrentFloor());
    // The displacement between the two cursor points on the drag plane.
    float d[3] = {0.0f, 0.0f, 0.0f};
    if (m_bOrtho) {
        const double s = OrthoScale(*this);
        m_fOrthoScale = float(s);
        const double dx = x - m_ptDrag[0], dy = y - m_ptDrag[1];
        switch (m_nProjection) {
        case PROJ_PLAN:
        case PROJ_BOTTOM:
            // Screen y grows downward, which is +Z in the plan view. In the views from the side it
            // is negated to become height, and front and rear differ in the sign of X.
            d[0] = float(s * dx), d[2] = float(s * dy * std::sin(m_fElevation * kDegToRad));
            break;
        case PROJ_FRONT: d[0] = float(s * dx), d[1] = float(-s * dy); break;
        case PROJ_REAR: d[0] = float(-s * dx), d[1] = float(-s * dy); break;
        case PROJ_LEFT: d[1] = float(-s * dy), d[2] = float(s * dx); break;
        default: d[1] = float(-s * dy), d[2] = float(-s * dx); break;
        }
    } else {
        // Moving on the plane of the picked point keeps that point under the cursor. Follow mode
        // has no picked point and uses height 0, or the floor's elevation while walking through or
        // looking through a camera.
        double plane = m_fPickHeight;
        if (m_bFollowMouse) {
            const bool floorAtZero = !m_bWalkThrough && !m_bCameraElementView && !m_bCameraMoving;
            plane = floorAtZero ? 0.0 : floor.elevation;
        }
        double from[3], to[3];
        if (WindowPointToPlane(m_ptDrag[0], m_ptDrag[1], plane, from) && WindowPointToPlane(x, y, plane, to)) {
            d[0] = float(to[0] - from[0]);
            d[2] = float(to[2] - from[2]);
        }
    }

    // Recorded before any displacement, so undo knows the old positions. Once a device standing on
    // its own has moved, m_bAutoSnapPending is set and the rest of the drag adds no second step.
    if (!m_bAutoSnapPending && !m_bFollowMouse) RecordSelectionMoveUndo();

    const bool subDevices = m_bMoveSubDevices && !m_bFollowMouse;
    if (d[0] != 0.0f || d[1] != 0.0f || d[2] != 0.0f) {
        std::vector<CGLElement*> moved;
        // Two selected members lead to the same outermost group; the list of moved elements keeps
        // that group from being shifted twice.
        auto moveOnce = [&](CGLElement* e) {
            if (std::find(moved.begin(), moved.end(), e) != moved.end()) return;
            moved.push_back(e);
            e->MoveBy(d[0], d[1], d[2]);
        };
        for (CGLElement* e : Elements(doc->GetSelection())) {
            const bool movable = (e->IsDrawable() || (subDevices && e->IsHighlighted())) && !e->IsLocked();
            if (!movable) continue;
            if (e->IsGrouped()) {
                if (CGLElement* group = OutermostGroup(e)) moveOnce(group);
                continue;
            }
            // A load is moved by itself only if its carrier is not selected too; otherwise it is
            // left to the carrier's move.
            if (CGLElement* carrier = e->GetParent()) {
                if (!doc->GetSelection().Find(carrier)) moveOnce(e);
                continue;
            }
            m_bAutoSnapPending = 1;
            moveOnce(e);
        }
    }

    // Nothing leaves the current floor by more than 10 m.
    const double halfX = floor.length / 2.0 + 10.0, halfZ = floor.width / 2.0 + 10.0;
    for (CGLElement* e : Elements(doc->GetSelection())) {
        if (e->IsGrouped() || !e->IsDrawable()) continue;
        // A floor 40 long centred at 5 gives half = 20 + 10 = 30 and a range from -25 to 35.
        const double lowX = floor.centerX - halfX, highX = floor.centerX + halfX;
        const double lowZ = floor.centerY - halfZ, highZ = floor.centerY + halfZ;
        if (e->GetX() < lowX || e->GetX() > highX) {
            e->SetX(float(std::clamp(double(e->GetX()), lowX, highX)));
            // Dropping the button flag ends the drag at the edge; the device can be dragged again
            // only after a new press.
            m_bLButtonDown = 0;
        }
        if (e->GetZ() < lowZ || e->GetZ() > highZ) {
            e->SetZ(float(std::clamp(double(e->GetZ()), lowZ, highZ)));
            m_bLButtonDown = 0;
        }
    }

    if (m_pParentFrame) m_pParentFrame->RefreshLocationBar();
    m_ptDrag[0] = x, m_ptDrag[1] = y;
    RedrawByRule();
    return TRUE;
}

// Opens an undo step and leaves it open for the caller: a drag or a turn by mouse closes it at the
// button's release, the quarter turns close it themselves.
void CKorvexView::RecordSelectionMoveUndo() {
    CKorvexDoc* doc = m_pDocument;
    if (!doc) return;
    doc->BeginUndo();
    const CObList& selection = doc->GetSelection();
    const bool subDevices = m_bMoveSubDevices && !m_bFollowMouse;
    for (POSITION pos = selection.GetTailPosition(); pos;) {
        auto* e = static_cast<CGLElement*>(selection.GetPrev(pos));
        bool record = e->IsDrawable() && !e->IsLocked();
        // Gives devices that are not drawable a second chance while sub-devices are being moved:
        // they must be highlighted or be an outermost group. Locked ones are never recorded.
        if (!record && subDevices && !e->IsGrouped() && !e->IsLocked()) {
            auto* group = DynamicDownCast<CGLGroup>(e);
            record = e->IsHighlighted() || (e->IsGroup() && group && group->GetTopGroup() == group);
        }
        if (record) doc->RecordUndo(e, CUndoCommand::kMove);
    }
}

// ---- Wheel and keys -----------------------------------------------------------------------------

BOOL CKorvexView::OnMouseWheel(UINT /*flags*/, int delta, int /*x*/, int /*y*/) {
    m_nWheelDelta = delta;
    if (!m_pDocument) return 1;
    if (!m_bWheelHeightMode || m_bRubberBand || m_pDocument->GetSelectedCount() == 0) {
        // The limits are tested before the factor is applied, so a distance of 2.1 still shrinks
        // to 1.26 and one of 279 still grows to about 391.
        if (delta > kWheelThreshold && m_fDistance > 2.0f) m_fDistance *= 0.6f;
        else if (delta < -kWheelThreshold && m_fDistance < 280.0f) m_fDistance *= 1.4f;
    } else {
        const float step = delta > kWheelThreshold ? kWheelHeightStep : delta < -kWheelThreshold ? -kWheelHeightStep : 0.0f;
        // A turn below the threshold moves nothing and leaves no undo step.
        if (step != 0.0f) {
            m_pDocument->BeginUndo();
            for (CGLElement* e : Elements(m_pDocument->GetSelection())) {
                if (e->IsGrouped() || e->IsLocked()) continue;
                // Exactly one sort moves: the drawable devices normally, the others while
                // sub-devices are being moved.
                if ((e->IsDrawable() != 0) == (m_bMoveSubDevices != 0)) continue;
                m_pDocument->RecordUndo(e, CUndoCommand::kMove);
                e->MoveBy(0.0f, step, 0.0f);
            }
            m_pDocument->EndUndo();
            if (m_pParentFrame) m_pParentFrame->RefreshLocationBar();
        }
    }
    RedrawByRule();
    return 1;
}

void CKorvexView::OnKeyDown(UINT key) {
    CKorvexDoc* doc = m_pDocument;
    switch (key) {
    case VK_SPACE: m_bSpaceDown = 1; break;
    case VK_UP: m_fDistance *= 0.8f; break;
    case VK_DOWN: m_fDistance *= 1.2f; break;
    case VK_ESCAPE:
        if (doc) {
            doc->ClearSelection();
            doc->ClearHighlights();
            doc->ClearSecondHighlights();
        }
        EndConnectModes();
        m_nPickMode = 0;
        break;
    case VK_DELETE: {
        // While connecting, the selection holds the sources, so Delete is ignored.
        const bool connecting = m_bConnectMode || m_bKindMessageDevice || m_bKindReference || m_bKindJobTarget ||
                                m_bKindSorter || m_bKindConveyor || m_bKindNamedPort;
        if (doc && !connecting && doc->GetSelectedCount() > 0) {
            // The last hit may be among the deleted elements, and its pointer must not outlive
            // them.
            m_pLastHit = nullptr;
            doc->OnDelete();
        }
        break;
    }
    case VK_DECIMAL:
    case VK_OEM_PERIOD: ToggleSwapEyes(); break;
    case VK_F2: EnterFullScreen(); break;
    case VK_F3: m_bViewpointPlayback = !m_bViewpointPlayback; break;
    case VK_F4:
        if (doc) doc->OnStartStop();
        break;
    case VK_RETURN:
        // Outside full screen Return does nothing, not even a redraw.
        if (!IsFullScreen()) return;
        if (doc) doc->OnStartStop();
        break;
    default:
        if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
            // The numeric keypad's codes are consecutive, so key 3 selects preset 3.
            ApplyStereoPreset(int(key - VK_NUMPAD0));
            break;
        }
        return;
    }
    RedrawByRule();
}

void CKorvexView::OnKeyUp(UINT key) {
    if (key == VK_SPACE) m_bSpaceDown = 0;
}

// ---- Edit commands ------------------------------------------------------------------------------

void CKorvexView::OnEditProperties() {
    if (!m_pDocument || m_pDocument->CountSelectedItems() != 1) return;
    // The model is marked as modified only if the sheet reports a change, so looking at the
    // properties leaves the document unmodified.
    if (CGLElement* e = m_pDocument->GetCurrentElement())
        if (EditPropertiesChangedModel(e)) m_pDocument->SetModifiedFlag();
    RedrawByRule();
}

void CKorvexView::OnViewOrigin() {
    m_fNextTargetX = m_fNextTargetY = m_fNextTargetZ = 0.0f;
    // An elevation of 90 looks straight down on the origin.
    m_fElevation = 90.0f;
    m_fAzimuth = 0.0f;
    m_fDistance = 25.0f;
    RedrawByRule();
}

void CKorvexView::OnRotateByMouse() {
    EndMouseModes();
    m_bFollowMouse = 0;
    m_bRotateByMouse = 1;
    m_bRotateFirstMove = 1;
    m_ptRotate[0] = m_ptMouse[0], m_ptRotate[1] = m_ptMouse[1];
    // The old positions are recorded now, before the first turn, since the moves in this mode
    // record nothing themselves.
    RecordSelectionMoveUndo();
}

void CKorvexView::OnConnectToNext() {
    m_bConnectMode = 1;
    m_nPickX = m_nPickY = 0;
}

void CKorvexView::OnPutOnto() {
    m_bPutOntoMode = 1;
    m_nPickX = m_nPickY = 0;
}

void CKorvexView::OnRubberBand() {
    m_bRubberBand = !m_bRubberBand;
    // Switched on during connect mode, the band begins a range connection: mode 1 takes over from
    // the single click, while the kind flags stay up for OnRangeExecute.
    if (m_bRubberBand && m_bConnectMode && !m_bRubberBandZoom) {
        m_nPickMode = 1;
        m_bConnectMode = 0;
    }
}

void CKorvexView::OnUpdateRubberBand(CCmdUI* ui) { ui->SetCheck(m_bRubberBand && !m_bRubberBandZoom ? 1 : 0); }

void CKorvexView::OnDuplicateSelection() {
    if (!m_pDocument) return;
    // Works on a copy of the selection, because each pass takes the original out and puts its
    // duplicate in.
    for (CGLElement* e : Elements(m_pDocument->GetSelection())) {
        if (!e->IsDrawable()) continue;
        CGLElement* copy = e->CreateInstance();
        if (!copy) continue;
        e->Copy(copy);
        m_pDocument->AddElement(copy, 0);
        m_pDocument->DeselectElement(e);
        e->SetSelected(0);
        m_pDocument->SelectElement(copy);
    }
    // From here on the duplicates hang on the cursor, and the next click sets them down.
    m_bFollowMouse = 1;
    RedrawByRule();
}

void CKorvexView::OnRotateLeft90() {
    if (!m_pDocument) return;
    // Recording comes first and the closing call last, so the quarter turn is one undo step of its
    // own.
    RecordSelectionMoveUndo();
    RotateSelectionBy(90.0f);
    m_pDocument->EndUndoUnlessRunning();
    RedrawByRule();
}

void CKorvexView::OnRotateRight90() {
    if (!m_pDocument) return;
    RecordSelectionMoveUndo();
    RotateSelectionBy(-90.0f);
    m_pDocument->EndUndoUnlessRunning();
    RedrawByRule();
}

void CKorvexView::OnToggleGrid() {
    if (!m_pDocument) return;
    m_pDocument->SetDisplayValueB(m_pDocument->GetDisplayValueB() ^ kOptionGrid);
    RedrawByRule();
}

void CKorvexView::OnUpdateToggleGrid(CCmdUI* ui) {
    ui->SetCheck(m_pDocument && (m_pDocument->GetDisplayValueB() & kOptionGrid) ? 1 : 0);
}

void CKorvexView::OnUpdateEditCopy(CCmdUI* ui) {
    // A focused edit field in a bar enables the command even with nothing selected.
    bool enabled = HasFocusedBarEdit(this);
    if (!enabled && m_pDocument) {
        for (CGLElement* e : Elements(m_pDocument->GetSelection())) {
            // A grouped member counts through its outermost group: the group must be drawable,
            // whatever the member itself is.
            if (!e->IsGrouped() ? e->IsDrawable() != 0 : (OutermostGroup(e) && OutermostGroup(e)->IsDrawable())) {
                enabled = true;
                break;
            }
        }
        CGLElement* current = m_pDocument->GetCurrentElement();
        if (current && IsKindOfClassNamed(current, "CGLRack")) enabled = true;
    }
    ui->Enable(enabled);
}

void CKorvexView::OnUpdateEditFromClipboard(CCmdUI* ui) {
    // Pasting is possible either as elements in the view's own clipboard format or as text into a
    // bar's edit field.
    ui->Enable(GetUiHost().IsClipboardFormatAvailable(GetClipboardFormat()) || CanPasteIntoBarEdit(this, CF_TEXT));
}

void CKorvexView::AddViewCommands(CCommandTable& table) {
    table.Add(ID_EDIT_PROPERTIES, "", [this] { OnEditProperties(); });
    table.Add(ID_LIGHT_SETTINGS, "光源设置", [this] { OnLightSettings(); });
    table.Add(ID_STEREO_PRESETS, "设置立体参数", [this] { OnStereoPresets(); });
    table.Add(ID_VIEW_ORIGIN, "", [this] { OnViewOrigin(); });
    table.Add(ID_ROTATE_BY_MOUSE, "", [this] { OnRotateByMouse(); });
    table.Add(ID_CONNECT_TO_NEXT, "", [this] { OnConnectToNext(); });
    table.Add(ID_CONNECT_TO_NEXT2, "", [this] { OnConnectToNext(); });
    table.Add(ID_PUT_ONTO, "", [this] { OnPutOnto(); });
    table.Add(ID_RUBBER_BAND, "", [this] { OnRubberBand(); }, [this](CCmdUI& ui) { OnUpdateRubberBand(&ui); });
    table.Add(ID_DUPLICATE_SELECTION, "", [this] { OnDuplicateSelection(); });
    table.Add(ID_ROTATE_LEFT_90, "", [this] { OnRotateLeft90(); });
    table.Add(ID_ROTATE_RIGHT_90, "", [this] { OnRotateRight90(); });
    table.Add(ID_TOGGLE_GRID, "", [this] { OnToggleGrid(); }, [this](CCmdUI& ui) { OnUpdateToggleGrid(&ui); });
    // Saving a device library is offered as copy is.
    table.Add(33079u, "", {}, [this](CCmdUI& ui) { OnUpdateEditCopy(&ui); });
    // The remaining groups of commands add themselves to the same table, so this one call
    // registers them all.
    AddEditCommands(table);
    table.Add(ID_CAMERA_ELEMENT_VIEW, "用摄像机观看", [this] { OnCameraElementView(); },
              [this](CCmdUI& ui) { OnUpdateCameraElementView(&ui); });
    table.Add(ID_NEXT_CAMERA, "下一个摄像机", [this] { OnNextCamera(); });
    AddConnectCommands(table);
    AddServiceCommands(table);
    AddNavigationCommands(table);
    AddViewpointCommands(table);
    AddPrintCommands(table);
    AddModeCommands(table);
    AddCaptureCommands(table);
}
