// The view's layer switches, device-name tips and connection-name labels, the axes and device
// commands it hands to the selected element, the ground point under the mouse, and the display
// list of a floor's imported drawing.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFTables.h"
#include "gfx/PolygonListEntry.h"
#include "view/KorvexView.h"
#include "view/ViewElementOperation.h"
#include "view/ViewHost.h"

// The position in this array ties a command to its layer: AddServiceCommands gives entry i the
// mask bit 1 << i and the layer number i + 1. Reordering the entries would make a command switch
// another layer than before.
const UINT CKorvexView::kLayerCommands[8] = {ID_LAYER_1, ID_LAYER_2, ID_LAYER_3, ID_LAYER_4,
                                             ID_LAYER_5, ID_LAYER_6, ID_LAYER_7, ID_LAYER_8};

namespace {

// Degrees into radians as the ground-point operations and the floor drawing turn them.
constexpr double kGroundDegToRad = 3.14159267 / 180.0;
constexpr double kDrawingDegToRad = 3.14159 / 180.0;

// The 33 points of an arc from start to end (counter-clockwise, through 0 when end < start) on a
// radius rx along x and ry along the drawing's y, which becomes -z.
void ArcStrip(double start, double end, double rx, double ry) {
    // Start 350 and end 10 give a span of -340, which becomes 20, so the step is 0.625 and the
    // last point lies at 370 degrees, the same place as 10. Equal angles give a span of 0 and put
    // all 33 points on one spot.
    double span = end - start;
    if (span < 0.0) span += 360.0;
    const double step = span / 32.0;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 32; ++i) {
        const double a = (start + i * step) * kDrawingDegToRad;
        glVertex3d(rx * std::cos(a), 0.0, -ry * std::sin(a));
    }
    glEnd();
}

// Type 1 is a solid line; the other types go on as the stipple pattern. OpenGL forbids switching
// the stipple between glBegin and glEnd, so callers set it before they open the primitive. The
// setting lasts until the next call, which is why each line, arc, polyline and ellipse sets its
// own.
void LinePattern(int lineType) {
    if (lineType == 1) glDisable(GL_LINE_STIPPLE);
    else CGLElement::SetLineStipple(1, lineType);
}

// Sends vertices only, so it must stand between the caller's glBegin and glEnd; the caller's
// primitive decides how they are joined.
void FlatVertices(const CListT<CVertex*>& vertices) {
    for (const CVertex* v : vertices) glVertex3f(v->m_fX, 0.0f, -v->m_fY);
}

} // namespace

// ---- Layers -------------------------------------------------------------------------------------

CString CKorvexView::LayerCommandText(int layer) { return FormatString("图层%d", layer); }

CString CKorvexView::LayerCommandPrompt(int layer) {
    return FormatString(layer == 8 ? "在图层%d设定的设备的显示/显示" : "在图层%d设定的设备的显示/不显示", layer);
}

// The argument is a mask bit, not a layer number. With mask 5, bit 4 gives 1, and the same call
// again gives 5. The document is told before the redraw, and the view keeps its own copy, from
// which the menu check marks are read.
void CKorvexView::ToggleLayer(int bit) {
    const int mask = (m_nLayerMask & bit) ? (m_nLayerMask & ~bit) : (m_nLayerMask | bit);
    if (m_pDocument) m_pDocument->SetVisibleLayers(mask);
    m_nLayerMask = mask;
    RedrawByRule();
}

// ---- Name tips and connection names -----------------------------------------------------------

void CKorvexView::OnShowNameTips() {
    if (m_bShowNameTips) {
        // A label still up has to be taken down here: once the switch is 0, ShowNameTip returns
        // before it reaches its own hiding branch.
        if (m_deviceNameWnd.IsActive()) {
            m_deviceNameWnd.HideLabel();
            m_objectHolder.HideAll();
        }
        m_bShowNameTips = 0;
    } else {
        m_bShowNameTips = 1;
    }
}

void CKorvexView::OnShowConnectionNames() {
    if (m_bShowConnectionNames) {
        if (m_objectHolder.IsShowing()) m_objectHolder.HideAll();
        m_bShowConnectionNames = 0;
    } else {
        // Nothing appears yet. Connection names are put up by ShowNameTip together with a new name
        // tip, so a tip already showing stays without them.
        m_bShowConnectionNames = 1;
    }
}

// Puts the tip up for the last hit element, or takes it down when show is 0. While a label is
// active a further show request changes nothing, so the label neither moves nor changes its name.
// The result is 1 on every path.
int CKorvexView::ShowNameTip(int show, int x, int y) {
    if (!m_bShowNameTips) return 1;
    if (show) {
        // The last hit may have been deleted since the pick that found it.
        if (m_pLastHit && m_pDocument && !m_pDocument->IsInModel(m_pLastHit)) m_pLastHit = nullptr;
        if (!m_deviceNameWnd.IsActive() && m_pLastHit) {
            m_deviceNameWnd.ShowLabel(x, y, m_pLastHit->GetName(), this, 1000);
            if (m_bShowConnectionNames) m_objectHolder.ShowConnectionNames(m_pLastHit, &m_deviceNameWnd, this);
        }
    } else if (m_deviceNameWnd.IsActive()) {
        m_deviceNameWnd.HideLabel();
        m_objectHolder.HideAll();
    }
    return 1;
}

int CKorvexView::IsMouseStill(UINT flags, int x, int y) {
    // With the tips off the mouse counts as still, even with a button held, because this test
    // comes first.
    if (!m_bShowNameTips) return 1;
    if (flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) return 0;
    // The limit of 10 is inclusive and holds for each axis by itself: from a click at x = 100, 110
    // is still and 111 is not.
    return std::abs(x - m_ptClick[0]) <= 10 && std::abs(y - m_ptClick[1]) <= 10 ? 1 : 0;
}

// ---- Commands on the selected element -----------------------------------------------------------

void CKorvexView::OnToggleAxes() {
    CGLElement* current = m_pDocument ? m_pDocument->GetCurrentElement() : nullptr;
    if (!current) return;
    current->SetAxesVisible(!current->AreAxesVisible());
    RedrawByRule();
}

void CKorvexView::OnToggleGroupAxes() {
    CGLElement* current = m_pDocument ? m_pDocument->GetCurrentElement() : nullptr;
    if (!current || !current->IsGrouped()) return;
    // A group that is a CGLGroup hands the toggle on to the result of its GetTopGroup. The null
    // test comes after that step because it has to cover both calls.
    CGLElement* group = current->GetGroup();
    if (auto* g = DynamicDownCast<CGLGroup>(group)) group = g->GetTopGroup();
    if (!group) return;
    group->SetAxesVisible(!group->AreAxesVisible());
    RedrawByRule();
}

void CKorvexView::OnDeviceCommand(UINT id) {
    // Device commands need exactly one selected item. With none or several selected no handler is
    // called, but the view is still redrawn below.
    CGLElement* current = m_pDocument && m_pDocument->CountSelectedItems() == 1 ? m_pDocument->GetCurrentElement() : nullptr;
    if (current) {
        switch (id) {
        case ID_ACCESS_DATABASE: current->OnAccessDatabase(); break;
        case ID_CONTROL_DEVICE: current->OnControlDevice(); break;
        case ID_START_SIMULATION_HOOK: current->OnStartSimulationHook(); break;
        case ID_ADD_PALLET: current->OnAddPallet(); break;
        case ID_REMOVE_PALLET: current->OnRemovePallet(); break;
        default: break;
        }
    }
    RedrawByRule();
}

// Unlike OnDeviceCommand, this asks for no single selection and does not redraw the view itself.
void CKorvexView::OnElementOperation(UINT id) {
    if (m_pDocument) ViewElementOperation::Run(id, m_pDocument->GetCurrentElement());
}

void CKorvexView::OnTruckDeparture() { UiMessageBox("Obsolute func", MB_OK); }

void CKorvexView::OnSetFocus() {
    if (m_pDocument) m_pDocument->PushTimingToBar();
}

// ---- Services -----------------------------------------------------------------------------------

double CKorvexView::GetCurrentFloorHeight() const {
    // A missing document and a floor index out of range both give 0.0, so a caller cannot tell
    // them from a floor at elevation 0. With 3 floors the valid indices are 0 to 2.
    if (!m_pDocument) return 0.0;
    const int floor = m_pDocument->GetCurrentFloor();
    if (floor < 0 || floor >= m_pDocument->GetFloorCount()) return 0.0;
    return m_pDocument->GetFloorElevation(floor);
}

int CKorvexView::IsShowAllOn() const { return m_pDocument && (m_pDocument->GetDisplayValueB() & 0x40) ? 1 : 0; }

// The ground point under the mouse. U(a, b) unprojects the window point (a, b) (counted from the
// bottom left) at the window depth of the world origin.
BOOL CKorvexView::UnProjectGroundPoint(double a, double b, double depth, bool atOriginDepth, double out[3]) {
    // On FALSE the contents of out must not be used. A view without width or height has no usable
    // viewport and is turned away first.
    if (m_nWidth <= 0 || m_nHeight <= 0) return FALSE;
    double projection[16], modelview[16];
    ComputeViewMatrices(projection, modelview);
    const GLint viewport[4] = {0, 0, m_nWidth, m_nHeight};
    // The depth passed in counts only when atOriginDepth is false; otherwise the origin's own
    // window depth replaces it, so those callers can pass any value.
    if (atOriginDepth) {
        double ox, oy;
        if (gluProject(0, 0, 0, modelview, projection, viewport, &ox, &oy, &depth) != GL_TRUE) return FALSE;
    }
    return gluUnProject(a, b, depth, modelview, projection, viewport, &out[0], &out[1], &out[2]) == GL_TRUE;
}

// Measures world units per pixel along one world axis, by unprojecting (0, 0) and (a, b) and
// dividing their distance on that axis by d. If x runs from -20 to 20 over 800 pixels, s is 0.05.
// u0 goes back to the caller as the starting point of its sum. On FALSE neither s nor
// m_fOrthoScale is changed.
BOOL CKorvexView::OrthoPixelSize(double a, double b, double d, int axis, double u0[3], double& s) {
    double u1[3];
    if (!UnProjectGroundPoint(0, 0, 0, true, u0) || !UnProjectGroundPoint(a, b, 0, true, u1)) return FALSE;
    // The absolute value drops the direction, so callers must supply the sign themselves.
    s = std::fabs(u1[axis] - u0[axis]) / d;
    m_fOrthoScale = float(s);
    return TRUE;
}

float CKorvexView::CursorToGroundX() {
    const double w = m_nWidth, h = m_nHeight, mx = m_ptMouse[0];
    double u0[3], s;
    // The fixed orthographic views are worked out by scale; all else goes along the line from the
    // eye. The range test relies on the values of these views lying between PROJ_FRONT and
    // PROJ_RIGHT.
    if (m_bOrtho && m_nProjection >= PROJ_FRONT && m_nProjection <= PROJ_RIGHT) {
        switch (m_nProjection) {
        case PROJ_PLAN:
        case PROJ_BOTTOM: return OrthoPixelSize(w, h, w, 0, u0, s) ? float(u0[0] + s * mx) : 0.0f;
        case PROJ_FRONT:
        case PROJ_REAR:
            if (!OrthoPixelSize(w, w, w, 0, u0, s)) return 0.0f;
            // The cosine brings back the direction: at an azimuth of 180 it is -1, and x falls as
            // the mouse moves right.
            return float(u0[0] + s * std::cos(m_fAzimuth * kGroundDegToRad) * mx);
        // Left and right views have no x to read from the mouse, hence 0. The call is still needed
        // for m_fOrthoScale, which it sets from the z extent.
        default: OrthoPixelSize(w, w, w, 2, u0, s); return 0.0f;
        }
    }
    double n[3];
    // Mouse rows count from the top and OpenGL rows from the bottom: in a height of 600, row 0
    // becomes 599. Depth 0 is the near plane.
    if (!UnProjectGroundPoint(mx, std::trunc(h - m_ptMouse[1] - 1), 0.0, false, n)) return 0.0f;
    const double d = m_fEyeY - n[1];
    // Where the line from the eye through n meets y = 0. With the eye at x 0, y 10 and n at x 1, y
    // 8, this is 10 / 2 = 5. When d is 0 the line runs level and never meets the ground, so 0 is
    // returned.
    return d != 0.0 ? float((n[0] * m_fEyeY - m_fEyeX * n[1]) / d) : 0.0f;
}

float CKorvexView::CursorToGroundZ() {
    const double w = m_nWidth, h = m_nHeight, mx = m_ptMouse[0], my = m_ptMouse[1];
    double u0[3], s;
    if (m_bOrtho && m_nProjection >= PROJ_FRONT && m_nProjection <= PROJ_RIGHT) {
        switch (m_nProjection) {
        case PROJ_PLAN:
        case PROJ_BOTTOM: {
            double uwh[3];
            if (!OrthoPixelSize(w, h, w, 0, u0, s) || !UnProjectGroundPoint(w, h, 0, true, uwh)) return 0.0f;
            // Counts from the window's top edge, as the mouse does, so no row is flipped. With
            // uwh[2] = -15, s = 0.05, an elevation of 90 and my = 100 the result is -10.
            return float(uwh[2] + s * std::sin(m_fElevation * kGroundDegToRad) * my);
        }
        case PROJ_LEFT: return OrthoPixelSize(w, w, w, 2, u0, s) ? float(u0[2] + s * mx) : 0.0f;
        // Seen from the right, z falls as the mouse moves right, the reverse of the left view.
        case PROJ_RIGHT: return OrthoPixelSize(w, w, w, 2, u0, s) ? float(u0[2] - s * mx) : 0.0f;
        default: OrthoPixelSize(w, w, w, 0, u0, s); return 0.0f;
        }
    }
    double f[3];
    // Takes the far plane where CursorToGroundX takes the near one. In perspective both points lie
    // on the same line through the eye, so both meet the ground at the same place.
    if (!UnProjectGroundPoint(mx, std::trunc(h - m_ptMouse[1] - 1), 1.0, false, f)) return 0.0f;
    const double d = m_fEyeY - f[1];
    return d != 0.0 ? float((f[2] * m_fEyeY - m_fEyeZ * f[1]) / d) : 0.0f;
}

float CKorvexView::CursorToGroundY() {
    if (!m_bOrtho || m_nProjection < PROJ_FRONT || m_nProjection > PROJ_RIGHT) return 0.0f;
    if (m_nProjection == PROJ_PLAN || m_nProjection == PROJ_BOTTOM) return 0.0f;
    const bool side = m_nProjection == PROJ_LEFT || m_nProjection == PROJ_RIGHT;
    const double d = side ? m_nHeight : m_nWidth;
    double u0[3], s;
    // Side views measure y itself over the window height; front and rear views measure x over the
    // width and use that scale for the height too.
    if (!OrthoPixelSize(d, d, d, side ? 1 : 0, u0, s)) return 0.0f;
    return float(u0[1] + s * std::trunc(double(m_nHeight) - m_ptMouse[1] - 1));
}

// ---- The floor drawing list ---------------------------------------------------------------------

void CKorvexView::BuildFloorDrawingList(int listId, CDXFDataEntry* drawing) {
    // Records the drawing into the display list without drawing it, so an OpenGL context must be
    // current. A null drawing still leaves a valid, empty list, which clears the earlier picture,
    // and counts as a build.
    if (listId <= 0) return;
    const GLuint list = GLuint(listId);
    if (glIsList(list)) glDeleteLists(list, 1);
    glNewList(list, GL_COMPILE);
    ++m_nFloorListBuilds;
    if (drawing)
        for (CPolygonListEntry* group : drawing->m_listGroups) {
            for (CLineListEntry* e : group->m_listLines) {
                SetDXFColor(e->m_nColor);
                LinePattern(e->m_nLineType);
                glBegin(GL_LINES);
                glVertex3f(e->m_vStart.m_fX, 0.0f, -e->m_vStart.m_fY);
                glVertex3f(e->m_vEnd.m_fX, 0.0f, -e->m_vEnd.m_fY);
                glEnd();
            }
            for (CArcListEntry* e : group->m_listArcs) {
                // The push and pop are recorded too; without them each arc's shift to its centre
                // would add to the next one's.
                glPushMatrix();
                SetDXFColor(e->m_nColor);
                glTranslatef(e->m_vCenter.m_fX, 0.0f, -e->m_vCenter.m_fY);
                LinePattern(e->m_nLineType);
                ArcStrip(e->m_fStartAngle, e->m_fEndAngle, e->m_fRadius, e->m_fRadius);
                glPopMatrix();
            }
            for (CPolylineListEntry* e : group->m_listPolylines) {
                SetDXFColor(e->m_nColor);
                LinePattern(e->m_nLineType);
                // The loop joins the last vertex back to the first, so each polyline is drawn
                // closed.
                glBegin(GL_LINE_LOOP);
                FlatVertices(e->m_listVertices);
                glEnd();
            }
            for (C3DFaceListEntry* e : group->m_list3DFaces) {
                SetDXFColor(e->m_nColor);
                glBegin(GL_POLYGON);
                FlatVertices(e->m_listVertices);
                glEnd();
            }
            for (CTraceListEntry* e : group->m_listTraces) {
                SetDXFColor(e->m_nColor);
                // Vertices are taken four at a time, and a remainder of fewer than four draws
                // nothing.
                glBegin(GL_QUADS);
                FlatVertices(e->m_listVertices);
                glEnd();
            }
            for (CEllipseListEntry* e : group->m_listEllipses) {
                glPushMatrix();
                SetDXFColor(e->m_nColor);
                glTranslatef(e->m_vCenter.m_fX, 0.0f, -e->m_vCenter.m_fY);
                LinePattern(e->m_nLineType);
                // The major axis's end point is kept relative to the centre.
                const double dx = e->m_vMajorAxis.m_fX, dy = e->m_vMajorAxis.m_fY;
                // A major axis of (3, 4) gives r = 5, and a ratio of 0.5 then gives a second
                // radius of 2.5.
                const double r = std::sqrt(dx * dx + dy * dy);
                ArcStrip(e->m_fStartAngle, e->m_fEndAngle, r, r * e->m_fRatio);
                glPopMatrix();
            }
        }
    glEndList();
}

// ---- The command table --------------------------------------------------------------------------

void CKorvexView::AddServiceCommands(CCommandTable& table) {
    // For i = 2 the bit is 4 and the text names layer 3. The handlers copy bit but hold the view
    // by pointer, so the table must not be used after the view is gone.
    for (int i = 0; i < 8; ++i) {
        const int bit = 1 << i;
        table.Add(kLayerCommands[i], LayerCommandText(i + 1), [this, bit] { ToggleLayer(bit); },
                  [this, bit](CCmdUI& ui) { ui.SetCheck((m_nLayerMask & bit) ? 1 : 0); })
            .toolTip = LayerCommandPrompt(i + 1);
    }
    table.Add(ID_SHOW_NAME_TIPS, "显示设备名(&N)", [this] { OnShowNameTips(); },
              [this](CCmdUI& ui) { ui.SetCheck(m_bShowNameTips ? 1 : 0); });
    table.Add(ID_SHOW_CONNECTION_NAMES, "显示连接名(&C)", [this] { OnShowConnectionNames(); },
              [this](CCmdUI& ui) { ui.SetCheck(m_bShowConnectionNames ? 1 : 0); });
    table.Add(ID_TOGGLE_AXES, "坐标轴的显示/不显示(&X)", [this] { OnToggleAxes(); });
    table.Add(ID_TOGGLE_GROUP_AXES, "", [this] { OnToggleGroupAxes(); }).toolTip = "坐标轴中心的显示/不显示。";
    // These ids must match the cases in OnDeviceCommand: one without a case there would only
    // redraw the view.
    for (UINT id : {UINT(ID_ACCESS_DATABASE), UINT(ID_CONTROL_DEVICE), UINT(ID_START_SIMULATION_HOOK),
                    UINT(ID_ADD_PALLET), UINT(ID_REMOVE_PALLET)})
        table.Add(id, "", [this, id] { OnDeviceCommand(id); });
    table.Add(ID_EDIT_ARRIVALS, "进货卡车的到车操作(&K)", [this] { OnElementOperation(ID_EDIT_ARRIVALS); });
    table.Add(ID_TRUCK_DEPARTURE, "卡车发车操作(&K)", [this] { OnTruckDeparture(); });
}
