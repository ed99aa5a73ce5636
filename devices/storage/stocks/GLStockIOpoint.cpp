/*
 * Creates, edits, draws and places the entry and exit marker of a rack, and routes aisle access
 * through it. The parent rack, and through it the stock, are looked up afresh on each use, so a
 * point without them falls back to plain element behaviour or to zero results. Coordinates are
 * kept in the rack's frame: moves are turned into it and position queries are turned out of it. An
 * access call finds the keeper point of the aisle group, runs the base-class bookkeeping on that
 * point and then passes the outputs on to the group's racks.
 */
#include "devices/storage/stocks/GLStockIOpoint.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/Vect3f.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLStockIOpoint, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/storage/stocks/StockIOPointSheetStrings.inc"
};
// Registration runs during static initialisation, so the table needs no explicit call from this
// class. The sizeof quotient is the number of entries and follows the included list by itself.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The point's entry of the element context menus.
constexpr int kStockIOPointPopup = 142;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Command 33724: an input/output point on the current rack, filed among its points.
const AddDeviceImmediateCommand kAddStockIOPoint(33724, [](CKorvexDoc& doc) {
    auto* rack = DynamicDownCast<CGLRack>(doc.GetCurrentElement());
    // Leaving before MakeUniqueName means that nothing is named, created or recorded when the
    // current element is not a rack.
    if (!rack) return;
    CString name;
    const int number = doc.MakeUniqueName(CGLStockIOpoint::kNamePrefix, name);
    auto* point = new CGLStockIOpoint(0.0f, 0.0f, 0.0f, name, number, &doc);
    point->SetDrawable(0);
    // With the rack as parent, the 0, 0, 0 passed to the constructor means the rack's own origin,
    // not the world's.
    point->SetParent(rack);
    rack->AddIOPoint(point);
    doc.AddNewElement(point);
    doc.RecordCreation(point);
});

// Command 33725: the current input/output point goes to its next type (entrance and exit, entrance,
// exit); on a rack, every point attached to it does.
const DocumentDeviceCommand kCycleStockIOPointType(33725, "切换进出口(&S)", [](CKorvexDoc& doc) {
    CGLElement* current = doc.GetCurrentElement();
    if (auto* point = DynamicDownCast<CGLStockIOpoint>(current)) {
        point->CycleType();
    } else if (auto* rack = DynamicDownCast<CGLRack>(current)) {
        // Each attached point steps on from its own type, so a mixed rack stays mixed: types 0 and
        // 2 become 1 and 0.
        for (CObject* o : rack->GetIOPoints())
            if (auto* attached = DynamicDownCast<CGLStockIOpoint>(o)) attached->CycleType();
    } else {
        // Returning here skips SetModifiedFlag, so the command leaves the document unmodified when
        // neither a point nor a rack is current.
        return;
    }
    doc.SetModifiedFlag();
});
} // namespace

CGLStockIOpoint::CGLStockIOpoint() { CGLStockIOpoint::Init(); }

CGLStockIOpoint::CGLStockIOpoint(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    // The qualified call names this class's Init explicitly; a virtual call in a constructor would
    // not reach a further derived override anyway. It runs before the setters so that the defaults
    // cannot overwrite the arguments.
    CGLStockIOpoint::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
}

CGLStockIOpoint::~CGLStockIOpoint() {
    // While the document closes, the parent is left untouched, so this destructor does not depend
    // on the order in which rack and point are destroyed. Otherwise the rack must drop its
    // reference, or it would keep a dangling pointer.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_pParent) {
        m_pParent->RemoveReference(this);
        m_pParent = nullptr;
    }
}

int CGLStockIOpoint::Init() {
    m_nIOPointVersion = kRecordVersion;
    m_nIOPointSpare = 0;
    m_nIOPointType = kEntranceAndExit;
    m_fLength = 0.25f;
    m_fWidth = 0.5f;
    m_fHeight = 0.05f;
    m_fColor1R = 0.6f, m_fColor1G = 0.8f, m_fColor1B = 0.5f;
    m_fColor2R = 0.8f, m_fColor2G = 0.5f, m_fColor2B = 0.1f;
    m_fColor3R = 0.8f, m_fColor3G = 0.1f, m_fColor3B = 0.1f;
    return 0;
}

void CGLStockIOpoint::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // A point loaded from an older record still carries the old version number; it is raised
        // here because the type is written in any case and the reader decides by this number
        // whether to expect it.
        m_nIOPointVersion = kRecordVersion;
        ar << int32_t(m_nIOPointVersion) << int32_t(m_nIOPointSpare) << int32_t(m_nIOPointType);
        return;
    }
    // The reads must keep the order of the writes. A version 1 record ends after two integers, so
    // reading a type from it would consume the data of whatever follows in the archive.
    RecordInt(ar, m_nIOPointVersion);
    RecordInt(ar, m_nIOPointSpare);
    if (m_nIOPointVersion >= 2) RecordInt(ar, m_nIOPointType);
    else m_nIOPointType = kEntranceAndExit;
}

// ---- Sheet and menu ------------------------------------------------------------------------------

int CGLStockIOpoint::EditProperties() {
    return OpenElementSheet(this, kTypeText, kTypeText, [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetColor2(11587, "IDS_COLOR2");
        b.SetColor3(11588, "IDS_COLOR3");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        // The choices are listed in the order of the enum, entrance and exit, entrance, exit, and
        // are bound directly to the type member.
        b.SetSelect1With3(&m_nIOPointType, 11864, "IDS_IO_POINT_TYPE", 11857, "IDS_ENTRANCE_AND_EXIT", 11858,
                          "IDS_ENTRANCE", 11859, "IDS_EXIT");
    });
}

void CGLStockIOpoint::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kStockIOPointPopup);
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLStockIOpoint::Draw(DrawingView* view, int showAll, int solid) {
    // The prologue runs first in the condition even for a hidden point, because the glPopMatrix at
    // the end is executed on both paths and needs its matching push. With showAll set, hidden
    // points are drawn too.
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid) && (showAll || IsVisible())) {
        // In OpenGL selection mode this name tags the shapes that follow, so a hit can be traced
        // back to the element number.
        glLoadName(GLuint(GetElementNumber()));
        const float L = m_fLength, H = m_fHeight, W = m_fWidth;
        auto arrow = [&] {
            // The two mirrored wedges form one arrow. They lie 0.005 above half the plate height,
            // for example at 0.03 for the default height of 0.05, so that they do not coincide
            // with the plate's surface.
            DrawWedge(0.4 * L, H / 2.0 + 0.005, W / 3.0, solid);
            DrawWedgeMirrored(0.4 * L, H / 2.0 + 0.005, W / 3.0, solid);
        };
        if (IsEntrance()) {
            SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
            ApplySelectionColor();
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, W / 6.0f);
            arrow();
            glPopMatrix();
            // Drawn after the pop, so this middle bar is centred on the point and not shifted with
            // the arrow. Its extra height of 0.01 adds 0.005 on either side, which matches the
            // level of the wedges.
            DrawBox(L / 3.0f, H + 0.01f, W / 3.0f, solid);
        }
        if (IsExit()) {
            SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
            ApplySelectionColor();
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, -W / 6.0f);
            // The half turn is applied about the shifted centre, because the translation comes
            // first. The exit arrow thus sits in the other half of the width and points the
            // opposite way; a point of type 0 shows both arrows.
            glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
            arrow();
            glPopMatrix();
        }
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawBox(L, H, W, solid);
    }
    glPopMatrix();
}

// ---- Placement -----------------------------------------------------------------------------------

CGLRack* CGLStockIOpoint::GetRack() { return DynamicDownCast<CGLRack>(m_pParent); }

CGLStock* CGLStockIOpoint::GetStock() {
    CGLRack* rack = GetRack();
    return rack ? DynamicDownCast<CGLStock>(rack->GetParent()) : nullptr;
}

int CGLStockIOpoint::MoveBy(float dx, float dy, float dz) {
    CGLRack* rack = GetRack();
    if (!rack) return CGLElement::MoveBy(dx, dy, dz);
    float degrees = rack->GetYRotation();
    // The point's local axes are turned by both parents, so their angles add up: a rack at 30
    // degrees in a stock at 60 gives 90.
    if (CGLElement* stock = rack->GetParent()) degrees += stock->GetYRotation();
    const float a = degrees * kDegreesToRadians;
    const float c = std::cos(a), s = std::sin(a);
    // This is the inverse of the parents' rotation, turning a world delta into the rack's frame.
    // At 90 degrees a move of dx = 1, dz = 0 is stored as 0 along x and 1 along z. The height
    // change needs no turning.
    return CGLElement::MoveBy(c * dx - s * dz, dy, c * dz + s * dx);
}

void CGLStockIOpoint::PointAlongFacing(float offset, float* x, float* y, float* z) {
    const float r = GetYRotation() * kDegreesToRadians;
    // At rotation 0 the facing is the positive z axis, at 90 degrees the positive x axis. With the
    // default width of 0.5, the exit offset of 0.25 at 90 degrees is added wholly to x.
    CVect3f p(GetX() + offset * std::sin(r), GetY(), GetZ() + offset * std::cos(r));
    // Conversion comes last because the offset is measured in the rack's frame. Without a rack the
    // stored coordinates are returned as they are.
    if (CGLRack* rack = GetRack()) rack->PointToWorld(p);
    *x = float(p.x), *y = float(p.y), *z = float(p.z);
}

void CGLStockIOpoint::GetPosition(float* x, float* y, float* z) { PointAlongFacing(0.0f, x, y, z); }

void CGLStockIOpoint::GetExitPosition(float* x, float* y, float* z) {
    if (!GetRack()) return GetPosition(x, y, z);
    PointAlongFacing(m_fWidth / 2.0f, x, y, z);
}

void CGLStockIOpoint::GetCenterPosition(float* x, float* y, float* z) {
    if (!GetRack()) return GetPosition(x, y, z);
    PointAlongFacing(-m_fWidth / 2.0f, x, y, z);
}

// ---- Access of the aisle group -------------------------------------------------------------------

CGLElement* CGLStockIOpoint::FindGroupKeeper() {
    CGLRack* rack = GetRack();
    CGLStock* stock = GetStock();
    // The group name comes from the rack but the search belongs to the stock, so both are
    // required. The keeper found may be this very point.
    return rack && stock ? stock->FindGroupEntrancePoint(rack->GetGroupName()) : nullptr;
}

void CGLStockIOpoint::UpdateGroupRacks(int full, int occupied) {
    CGLRack* rack = GetRack();
    CGLStock* stock = GetStock();
    if (!rack || !stock) return;
    CObList racks{10};
    stock->CollectGroupRacks(rack->GetGroupName(), racks);
    for (CObject* o : racks)
        if (auto* member = DynamicDownCast<CGLRack>(o)) member->UpdateGroupAccess(full, occupied);
    // The point's own rack gets this additional call, after the group's racks have been updated.
    rack->SetStreetGroupAccess(full, occupied);
}

BOOL CGLStockIOpoint::ReserveAccess(CGLElement* object, CString key, int* full, int* managed, int priority,
                                    int reserved) {
    CGLElement* keeper = FindGroupKeeper();
    if (!keeper) {
        *full = *managed = 0;
        return 1;
    }
    // The qualified call runs the base-class version on the keeper. A virtual call would land in
    // this override again when the keeper is such a point, and would recurse without end.
    const BOOL answer = keeper->CGLElement::ReserveAccess(object, key, full, managed, priority, reserved);
    // The outputs are passed on whether or not the request was granted, so the racks also follow a
    // refused request.
    UpdateGroupRacks(*full, *managed);
    return answer;
}

void CGLStockIOpoint::ReleaseAccess(CGLElement* object, CString key, int* full, int* occupied) {
    CGLElement* keeper = FindGroupKeeper();
    if (!keeper) {
        *full = *occupied = 0;
        return;
    }
    // Qualified for the same reason as in ReserveAccess. It must use the same keeper, since the
    // reservation was entered in that point's records.
    keeper->CGLElement::ReleaseAccess(object, key, full, occupied);
    UpdateGroupRacks(*full, *occupied);
}

int CGLStockIOpoint::GetAccessCapacity(CString /*key*/, CGLElement* /*object*/) {
    CGLRack* rack = GetRack();
    if (!rack) return 0;
    // Zero on the rack means no limit of its own: with 2 on the rack and 5 on the stock the answer
    // is 2, with 0 on the rack it is 5.
    if (rack->GetCellAccessLimit() != 0) return rack->GetCellAccessLimit();
    CGLStock* stock = GetStock();
    return stock ? stock->GetStreetAccessLimit() : 0;
}

int CGLStockIOpoint::GetStockMember() {
    CGLRack* rack = GetRack();
    return rack ? rack->GetStockMember() : 0;
}

void CGLStockIOpoint::HighlightLinkedElements(BOOL on) {
    if (m_pDocument && m_pDocument->IsClosing()) return;
    CGLRack* rack = GetRack();
    CGLStock* stock = GetStock();
    if (rack && stock) {
        CObList racks{10};
        stock->CollectGroupRacks(rack->GetGroupName(), racks);
        for (CObject* o : racks) {
            auto* member = static_cast<CGLElement*>(o);
            // The same group walk serves for showing and hiding. A rack that changes its group
            // while the links are shown is therefore not reached when they are hidden.
            member->SetHighlightColor(on ? (member == rack ? 4 : 6) : 0);
        }
    }
    CGLElement::HighlightLinkedElements(on);
}
