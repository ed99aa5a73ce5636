/*
 * Runs loads along a conveyor that halts the first unfinished one at its middle, and looks after
 * the arrow and the item list of the station that owns them. AcceptLoad appends each arrival to
 * the station's child list, so the list runs from the front load to the latest; Step walks it in
 * that order, and EntrySpace measures from its tail. A load's purpose value serves as the finished
 * mark: AcceptLoad sets it to 0, and Step stops the load at the middle while it is 0. No state is
 * kept here; it lies in the station, its children and the caller's pointers.
 */
#include "devices/stations/MidStopStation.h"

#include <algorithm>
#include <cmath>

#include "core/ElementRoutines.h"
#include "core/GLElement.h"
#include "core/GeometryUtil.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/GLEditLocationArrow.h"

namespace midstop {

CGLEditLocationArrow* CreateArrow(CGLElement* station, const ArrowStyle& style) {
    CKorvexDoc* doc = station->GetDocument();
    CString name = style.prefix;
    // Without a document the number is 0 and the name is the bare prefix, so nothing makes it
    // unique.
    const int number = doc ? doc->MakeUniqueName(style.prefix, name) : 0;
    auto* arrow = new CGLEditLocationArrow(0.0f, 0.0f, 0.0f, name, number, doc, station);
    arrow->SetLength(0.5f);
    arrow->SetWidth(0.3f);
    arrow->SetHeight(0.06f);
    arrow->SetDrawable(0);
    arrow->SetParent(station);
    arrow->SetLocked(0);
    arrow->SetVisible(1);
    arrow->SetColor1(0.0f, 0.2f, 0.8f);
    if (style.highlight) arrow->SetHighlightFlag(1);
    if (style.connectOnOpen) arrow->SetConnectOnOpen(1);
    if (style.flag3) arrow->SetArrowFlag3(1);
    arrow->SetContextMenuIndex(style.menu);
    arrow->SetPosition(0.0f, station->GetHeight() + 0.03f, style.z);
    arrow->SetYRotation(style.rotation);
    if (doc) doc->AddElement(arrow, TRUE);
    return arrow;
}

void AimArrow(CGLElement* station, CGLElement* arrow, bool reversed) {
    // The two branches put the angle in the right half turn, because atan alone covers only 180
    // degrees. An arrow at x 0, z 1 gets atan(-inf) = -90, then +180 and +180, which is 270; at x
    // 0, z -1 it gets 90. Reversed, 270 becomes 450 and is normalised to 90.
    const double pi = 3.141592653589793;
    const double x = arrow->GetX(), z = arrow->GetZ();
    double theta;
    if (z > 0.0) {
        theta = std::atan(-z / x);
        if (theta <= 0.0) theta += pi;
        theta += pi;
    } else {
        theta = std::atan(z / -x);
        if (theta <= 0.0) theta += pi;
    }
    // On the origin the direction is undefined: the arrow keeps the way it points.
    if (std::isfinite(theta) && !(x == 0.0 && z == 0.0)) {
        float degrees = float(theta * 180.0 / pi);
        if (reversed) degrees = NormalizeAngle180(degrees + 180.0f);
        arrow->SetYRotation(degrees);
    }
    // This replaces the height CreateArrow gave, so an aimed arrow lies at the station's height
    // without the extra 0.03.
    arrow->SetY(station->GetHeight());
}

bool CreateArrowIfMissing(CGLElement* station, CGLElement*& arrow, const ArrowStyle& style, bool reversed) {
    if (arrow) return false;
    arrow = CreateArrow(station, style);
    AimArrow(station, arrow, reversed);
    return true;
}

void DropArrow(CGLElement* station, CGLElement*& arrow) {
    if (!arrow) return;
    // The caller's pointer is cleared before the removal, so code that runs during it no longer
    // finds the arrow there.
    CGLElement* gone = arrow;
    arrow = nullptr;
    gone->SetLocked(0);
    if (gone->GetParent() == station) gone->SetParent(nullptr);
    if (CKorvexDoc* doc = station->GetDocument()) doc->RemoveElement(gone, 1);
    else delete gone;
}

void RemoveMarkedItems(CGLElement* station, CObList& items, int mark) {
    // The list is emptied before the first removal and the loop runs on a copy, so changes to the
    // station's list during a removal cannot upset the iteration.
    CObList taken(items);
    items.RemoveAll();
    CKorvexDoc* doc = station->GetDocument();
    if (!doc) return;
    for (CObject* o : taken) {
        auto* item = static_cast<CGLElement*>(o);
        if ((item->GetFlags() & mark) && doc->IsInModel(item)) RemoveElementFromDocument(doc, item);
    }
}

namespace {

float RearEnd(CGLElement* load) { return load->GetX() - load->GetLength() / 2.0f; }

CGLElement* LastLoad(CGLElement* station) {
    CObList* children = station->GetChildList();
    return children->IsEmpty() ? nullptr : static_cast<CGLElement*>(children->GetTail());
}

}  // namespace

float EntrySpace(CGLElement* station, CGLElement* load, bool sectionAttached) {
    if (CGLElement* last = LastLoad(station)) return sectionAttached ? 0.0f : RearEnd(last);
    const float length = station->GetLength();
    CGLElement* next = station->GetNextDevice();
    if ((load && load->GetLength() <= length) || !next) return length;
    return length + next->GetEntrySpace(station, load);
}

BOOL AcceptLoad(CGLElement* station, CGLElement* load, bool turn, float turnAngle, bool normalize) {
    if (!load) return 0;
    float room;
    // The room ends at the last load's rear end. With that load's centre at 1.0 and its length 0.8
    // the room is 0.6: a load of 1.0 needs 0.5 and enters, one of 1.4 needs 0.7 and is refused.
    if (CGLElement* last = LastLoad(station)) {
        room = RearEnd(last);
    } else {
        room = station->GetLength();
        CGLElement* next = station->GetNextDevice();
        if (load->GetLength() >= station->GetLength() && next) room += next->GetEntrySpace(station, load);
    }
    if (load->GetLength() / 2.0f > room) return 0;
    station->WakeUp();
    if (CKorvexDoc* doc = station->GetDocument())
        doc->LogElementEvent(0, 1, station, load->GetName() + " arrived at here.");
    load->SetXZ(0.0f, 0.0f);
    load->SetParent(station);
    load->SetDrawable(0);
    load->SetPurpose(0);
    if (turn) {
        const float angle = load->GetYRotation() + turnAngle;
        load->SetYRotation(normalize ? NormalizeAngle180(angle) : angle);
    }
    station->GetChildList()->AddTail(load);
    return 1;
}

void Step(CGLElement* station, float dt, const std::function<void(CGLElement*, float)>& held,
          const std::function<void(CGLElement*)>& left) {
    CObList* children = station->GetChildList();
    if (children->IsEmpty()) return;
    const float length = station->GetLength();
    const float half = length / 2.0f;
    const float v = station->GetSpeed();
    CGLElement* next = station->GetNextDevice();
    auto* front = static_cast<CGLElement*>(children->GetHead());
    // `limit` is the furthest point a load's front may reach. With length 2 and 0.6 of room
    // beyond, it is 2.57, so a load of length 1 can bring its centre to 2.07 and be offered
    // onward. Without a next device it is 1.97, and the centre stops at 1.47, short of the end.
    float limit = length - kGap + (next ? next->GetEntrySpace(station, front) : 0.0f);
    bool holding = false;
    // The loop walks a copy because a hand-over takes the load out of the child list.
    CObList loads(*children);
    for (POSITION pos = loads.GetHeadPosition(); pos;) {
        auto* load = static_cast<CGLElement*>(loads.GetNext(pos));
        const float L = load->GetLength();
        const float x = load->GetX();
        if (!holding && !load->GetPurpose()) {
            const float m = std::min(x + v * dt, limit - L / 2.0f - kGap);
            if (m >= half) {
                // Only one load is held per step; unfinished loads behind it just close up. Step
                // never changes the purpose, so the load stands here until `held` or other code
                // makes it nonzero.
                holding = true;
                load->SetX(half);
                held(load, dt);
                limit = half - L / 2.0f - kGap;
                continue;
            }
        }
        const float f = std::min(x + v * dt, limit - L / 2.0f);
        if (f < length) {
            load->SetX(f);
            limit = f - L / 2.0f - kGap;
            continue;
        }
        if (next && next->AcceptLoad(load)) {
            // `pos` belongs to the copy, so the load is looked up in the live list, where it may
            // already be missing.
            if (POSITION at = children->Find(load)) children->RemoveAt(at);
            if (left) left(load);
            CGLElement* following = pos ? static_cast<CGLElement*>(loads.GetAt(pos)) : nullptr;
            limit = length + next->GetEntrySpace(station, following) + kGap;
        } else {
            // A refused load keeps its old x, so the loads behind it are limited by where it
            // stands, not by where it would have gone.
            limit = x - L / 2.0f - kGap;
        }
    }
}

}  // namespace midstop
