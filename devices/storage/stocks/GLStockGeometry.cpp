// The stock as the frame of its racks: adopting racks and groups with bank numbers, converting
// points between the stock's frame and the world, the plate's area obstacle, the centre of the
// basic rack block and the places of the racks of a new rack combination.
#include <cmath>

#include "core/CoordinateFrame.h"
#include "core/GLGroup.h"
#include "core/PlacementMatrix.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "gfx/CameraMatrices.h"
#include "view/GL3DText.h"
#include "worker/motion/RoutePlanner.h"

// Visits the links that are not groups, in list order. The callback must not add or remove links,
// since the walk runs over the live list.
void CGLStock::ForEachNonGroupChild(const std::function<void(CGLElement*)>& f) {
    for (CObject* o : m_lstLinks1) {
        auto* child = static_cast<CGLElement*>(o);
        if (!child->IsGroup()) f(child);
    }
}

void CGLStock::ForEachRack(const std::function<void(CGLRack*)>& f) {
    ForEachNonGroupChild([&f](CGLElement* child) {
        if (auto* rack = dynamic_cast<CGLRack*>(child)) f(rack);
    });
}

// ---- Children ------------------------------------------------------------------------------------

int CGLStock::AddMember(CGLElement* element) {
    // Groups are tested before racks. A group whose released flag is set is refused with 0,
    // because AdoptElements rejects a nonzero flag.
    if (!element) return 0;
    if (auto* group = dynamic_cast<CGLGroup*>(element)) return AdoptElements(group->IsReleased(), group);
    if (auto* rack = dynamic_cast<CGLRack*>(element)) return AdoptRack(rack);
    return 0;
}

// Gives the rack the lowest free bank number and links it in bank order. With banks 1, 2 and 4
// present it becomes bank 3, goes in behind bank 2, and the bank count stays 4.
int CGLStock::AdoptRack(CGLRack* rack) {
    int highest = 0;
    ForEachNonGroupChild([&highest](CGLElement* child) {
        if (child->GetBank() > highest) highest = child->GetBank();
    });
    int bank = 1;
    for (bool used = true; used; ) {
        used = false;
        ForEachNonGroupChild([&](CGLElement* child) {
            // The rack itself is left out, so a rack adopted again does not block its own number.
            if (child != rack && child->GetBank() == bank) used = true;
        });
        if (used) ++bank;
    }
    // Old links go first, duplicates included, so the rack ends up in the list exactly once.
    while (m_lstLinks1.RemoveValue(rack)) {}
    POSITION behind = nullptr;
    // Searching from the tail finds the last child with a lower bank, which keeps the new rack
    // behind all of them.
    for (POSITION pos = m_lstLinks1.GetTailPosition(); pos;) {
        POSITION here = pos;
        auto* child = static_cast<CGLElement*>(m_lstLinks1.GetPrev(pos));
        if (!child->IsGroup() && child->GetBank() < bank) {
            behind = here;
            break;
        }
    }
    if (behind) {
        m_lstLinks1.InsertAfter(behind, rack);
        rack->SetBank(bank);
        m_nBankCount = highest > bank ? highest : bank;
    } else {
        // Reached only when the free number is 1: a higher one would mean that another child holds
        // bank 1 and would have been found above.
        m_lstLinks1.AddHead(rack);
        rack->SetBank(1);
        m_nBankCount = highest > 1 ? highest : 1;
    }
    rack->SetParent(this);
    rack->SetDrawable(0);
    rack->SetFloor(GetFloor());
    return 1;
}

// Links a group and those of its members whose parent is this stock, going down through nested
// groups. Members are appended before their group, and anything already linked is not added twice.
// Bank numbers and parents are left alone, unlike in AdoptRack.
int CGLStock::AdoptElements(int flag, CGLElement* element) {
    if (flag || !element) return 0;
    for (CObject* o : *element->GetChildList()) {
        auto* member = static_cast<CGLElement*>(o);
        if (member->GetParent() != this) continue;
        if (member->IsGroup()) {
            AdoptElements(0, member);
            continue;
        }
        if (!m_lstLinks1.Find(member)) m_lstLinks1.AddTail(member);
    }
    if (!m_lstLinks1.Find(element)) m_lstLinks1.AddTail(element);
    if (auto* group = dynamic_cast<CGLGroup*>(element)) group->SetReleased(0);
    return 1;
}

// The index is no list position: it is set to 0 on a hit and left untouched on a miss, where
// FindChild writes -1.
int CGLStock::ContainsChild(CGLElement* element, int* index) {
    if (!m_lstLinks1.Find(element)) return 0;
    if (index) *index = 0;
    return 1;
}

int CGLStock::FindChild(CGLElement* element, int* index) {
    if (m_lstLinks1.Find(element)) {
        if (index) *index = 0;
        return 1;
    }
    if (index) *index = -1;
    return 0;
}

// Converts the placement of each listed element and leaves the stock's own links unchanged. A null
// list is accepted and still returns 1.
int CGLStock::ReleaseElements(int flag, CObList* list) {
    if (flag) return 0;
    if (list)
        for (CObject* o : *list) ToStockFrame(0, static_cast<CGLElement*>(o));
    return 1;
}

// Takes the element's position as local to the stock and overwrites it with the result of
// PointToWorld. Calling it twice would apply the stock's placement twice.
int CGLStock::ToStockFrame(int flag, CGLElement* element) {
    if (flag || !element) return 0;
    CVect3f p(element->GetX(), element->GetY(), element->GetZ());
    PointToWorld(p);
    element->SetPosition(float(p.x), float(p.y), float(p.z));
    auto* text = dynamic_cast<CGL3DText*>(element);
    // Text of form 1 leaves its group and keeps its rotation; only its position is converted.
    if (text && text->GetForm() == 1) {
        element->SetGrouped(0);
        element->SetGroup(nullptr);
        return 1;
    }
    double s[6];
    LocalToWorldRotation(element->GetXRotation(), element->GetYRotation(), element->GetZRotation(), &s[0], &s[1],
                         &s[2], &s[3], &s[4], &s[5]);
    // Only the first three of the six results are used as the new rotation.
    element->SetRotation(float(s[0]), float(s[1]), float(s[2]));
    return 1;
}

int CGLStock::ContainsStockObject(CObject* object) {
    return ContainsChild(static_cast<CGLElement*>(object), nullptr);
}

int CGLStock::FindInElementList(CGLElement* element, int* index) { return FindChild(element, index); }

int CGLStock::RemoveStockObjects(CObList* list) { return ReleaseElements(0, list); }

int CGLStock::RemoveStockObject(CObject* object) {
    auto* element = dynamic_cast<CGLElement*>(object);
    return AdoptElements(0, element);
}

// ---- Points --------------------------------------------------------------------------------------

int CGLStock::ChildToWorld(CVect3f& p, CGLElement* element) {
    // For an element that is not linked, p is still converted, by the base class version, so a
    // return of 0 does not mean that p is unchanged.
    if (!element || !m_lstLinks1.Find(element)) {
        CGLElement::PointToWorld(p);
        return 0;
    }
    // The stock's frame, then its group's or holder's (CGLElement::PointToWorld follows the chain).
    PointToWorld(p);
    return 1;
}

int CGLStock::ChildPointToWorld(CVect3f& p, CGLElement* child) { return ChildToWorld(p, child); }

// The inverse direction: p is taken from the parent's frame into the stock's own, using its
// position and rotation. The conversion happens before the membership test, so p changes even when
// 0 is returned; a null element skips the test.
int CGLStock::PointToStock(CVect3f& p, CGLElement* element) {
    CCoordinateFrame frame;
    frame.SetPlacement(CVect3f(GetX(), GetY(), GetZ()), CVect3f(GetXRotation(), GetYRotation(), GetZRotation()));
    frame.FromParent(p);
    if (!element) return 1;
    return m_lstLinks1.Find(element) ? 1 : 0;
}

// The flag affects only the return value; p is converted either way.
int CGLStock::PointToStock2(CVect3f& p, int flag) {
    PointToStock(p, nullptr);
    return flag == 0 ? 1 : 0;
}

int CGLStock::ChildPointFromParent(CVect3f& p, CGLElement* child) { return PointToStock(p, child); }

int CGLStock::ChildPointFromParent2(CVect3f& p, int flag) { return PointToStock2(p, flag); }

void CGLStock::LocalToWorldPoint(float x, float y, float z, float* outX, float* outY, float* outZ) {
    // The drawing frame computed from the placement chain under an identity camera: what the
    // drawn frame gives in world terms, with or without a view.
    CCameraMatrices camera;
    // Steps of 5 hit the diagonal of the 4 by 4 matrix (0, 5, 10, 15), and steps of 4 that of the
    // 3 by 3 one (0, 4, 8).
    for (int i = 0; i < 4; ++i) camera.m_dModelview[i * 5] = 1.0;
    for (int i = 0; i < 3; ++i) camera.m_dInverseRotation[i * 4] = 1.0;
    CLocalMatrixCalculator frame;
    CaptureElementMatrix(frame, this, camera);
    frame.LocalToWorldF(x, y, z, *outX, *outY, *outZ);
}

// The corners run around the plate, centred on the local origin. A length of 10 and a width of 4
// give (-5, -2), (5, -2), (5, 2) and (-5, 2) in x and z before conversion.
void CGLStock::PlateCornersToWorld(float corners[4][3]) {
    const float hx = m_fStockLength / 2.0f, hz = m_fStockWidth / 2.0f;
    const float local[4][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
    for (int i = 0; i < 4; ++i)
        LocalToWorldPoint(local[i][0], 0.0f, local[i][1], &corners[i][0], &corners[i][1], &corners[i][2]);
}

// Corners are refreshed first, since both the planner and the racks read them from the shared
// record. The returned pointer refers to a member and lives only as long as the stock.
StockObstacleRecord* CGLStock::RegisterObstacles() {
    PlateCornersToWorld(m_obstacle.corners);
    // Cleared on each call and set again only once a planner has taken the plate; the racks are
    // called in either case.
    m_obstacle.registered = 0;
    if (m_pDocument) {
        if (CRoutePlanner* planner = GetFloorPlanner(m_pDocument, GetFloor())) {
            planner->AddAreaObstacle(m_obstacle.corners, m_nPassThrough, GetName());
            m_obstacle.registered = 1;
        }
    }
    ForEachRack([this](CGLRack* rack) { rack->RegisterObstacles(&m_obstacle); });
    return &m_obstacle;
}

void CGLStock::DrawOutline(DrawingView* /*view*/) { RegisterObstacles(); }

void CGLStock::GetBlockCentre(float* x, float* y, float* z) {
    // One separation is counted per full pair of racks. Five racks of cell width 1 with separation
    // 2 span 2 * 2 + 5 = 9, so the centre lies at 4.5.
    const float lx = (std::trunc(m_fRackCount / 2.0f) * m_fRackSeparation + m_fRackCount * m_fRackCellWidth) / 2.0f;
    const float lz = float(m_nBaseBayCount) * m_fRackCellLength / 2.0f;
    LocalToWorldPoint(lx, 0.0f, lz, x, y, z);
}

void CGLStock::GetPosition(float* x, float* y, float* z) { GetBlockCentre(x, y, z); }

void CGLStock::GetNextRackPosition(float* x, float* z) {
    *z = -m_fStockWidth / 2.0f;
    // Starts at the low x edge and moves past each linked rack by its separation and width. On a
    // plate of length 20, two racks of width 1.5 and separation 0.5 give -10 + 4 = -6.
    float next = -m_fStockLength / 2.0f;
    for (CObject* o : m_lstLinks1) {
        if (auto* rack = dynamic_cast<CGLRack*>(static_cast<CGLElement*>(o))) next += rack->GetRackSeparation() + rack->GetWidth();
    }
    *x = next;
}

// ---- Rack combinations ---------------------------------------------------------------------------

void CGLStock::GetFirstRackPosition(float* x, float* z, float xSign, float zSign, float edge, CGLElement* firstRack) {
    // With a negative sign the rack is placed from the far edge, so its own size is subtracted as
    // well. For length 20, edge 1 and width 2, x is -9 with a positive sign and 7 with a negative
    // one. Without a first rack the sizes count as 0.
    const float rackWidth = firstRack ? firstRack->GetWidth() : 0.0f;
    const float rackLength = firstRack ? firstRack->GetLength() : 0.0f;
    *x = xSign > 0.0f ? edge - m_fStockLength / 2.0f : m_fStockLength / 2.0f - rackWidth - edge;
    *z = zSign > 0.0f ? edge - m_fStockWidth / 2.0f : m_fStockWidth / 2.0f - rackLength - edge;
}

// Computes places only and moves no rack. The first place goes to x0 and z0 and the others to
// buffer, which needs room for n * m - 1 entries when n and m are at least 1.
int CGLStock::LayOutRacks(float* x0, float* z0, int n, int m, float xSpace, float zSpace, float between, float edge,
                          StockRackPlace* buffer, int type, int order) {
    if (type != 1 && type != 2 && type != 3) return type - 3;
    CGLElement* first = nullptr;
    for (CObject* o : m_lstLinks1) {
        auto* child = static_cast<CGLElement*>(o);
        if (!child->IsGroup()) {
            first = child;
            break;
        }
    }
    // The sign of the spacing sets the direction of growth; zero counts as positive.
    const float sx = xSpace < 0.0f ? -1.0f : 1.0f;
    const float sz = zSpace < 0.0f ? -1.0f : 1.0f;
    GetFirstRackPosition(x0, z0, sx, sz, edge, first);
    const float W = first ? first->GetWidth() : 0.0f;
    const float L = first ? first->GetLength() : 0.0f;
    // xSpace already carries its sign, while the width and between need sx. With W 2, xSpace -3
    // and between 0.5 the plain step is -5 and the paired step -2.5.
    const float plainX = sx * W + xSpace;
    const float pairedX = sx * (W + between);
    const float stepZ = sz * L + zSpace;
    int written = 0;
    auto put = [&](float x, float z, int flag) {
        buffer[written].x = x;
        buffer[written].z = z;
        buffer[written].orientation = flag;
        ++written;
    };

    if (order != 0) {
        // Rows of n racks along x, rows advancing along z.
        float z = *z0;
        for (int row = 0; row < m; ++row) {
            float x = *x0;
            if (row > 0) {
                z += stepZ;
                // The first rack of row 0 is the one in x0 and z0, so only later rows write their
                // first place here.
                put(x, z, type == 3 ? 0 : 1);
            }
            for (int i = 1; i < n; ++i) {
                int flag = 1;
                if (type == 1) {
                    x += plainX;
                } else {
                    // Parity alternates the steps, and each row starts the same way because row *
                    // n is even whenever n is. With n = 4, type 2 steps plain, paired, plain and
                    // type 3 paired, plain, paired.
                    const int k = (n % 2 == 1) ? i - 1 : row * n + i - 1;
                    const bool even = k % 2 == 0;
                    const bool plain = type == 2 ? even : !even;
                    x += plain ? plainX : pairedX;
                    flag = plain ? 0 : 1;
                }
                put(x, z, flag);
            }
        }
        return 1;
    }

    // Order 0: columns of m racks along z, columns advancing along x.
    float x = *x0;
    int previousPlain = 0;
    for (int i = 0; i < n; ++i) {
        int flag = 1;
        if (type == 1) {
            if (i > 0) x += plainX;
        } else if (type == 2) {
            // Computed from x0 each time; the integer divisions count the gaps passed so far. With
            // W 2, between 0.5 and xSpace 3 the offsets are 0, 5, 7.5 and 12.5, again plain,
            // paired, plain.
            x = *x0 + sx * (float(i) * W + float(i / 2) * between) + float((i + 1) / 2) * xSpace;
            // The last column gets 1 whatever its parity. Growing towards positive x with n = 4,
            // columns 1 to 3 get 0, 1 and 1.
            if (i > 0) flag = (i == n - 1 || (i % 2 == 1 && sx < 0.0f) || (i % 2 == 0 && sx > 0.0f)) ? 1 : 0;
        } else {
            if (i > 0) {
                // A paired step and a plain step in turn, the paired step first.
                const bool paired = (i % 2) == 1;
                x += paired ? pairedX : plainX;
                previousPlain = paired ? 0 : 1;
            } else {
                previousPlain = 1;
            }
            // The direction swaps the two orientations: towards positive x, columns 0, 1, 2 get 0,
            // 1, 0, and towards negative x they get 1, 0, 1.
            const int plainFlag = sx < 0.0f ? 1 : 0;
            flag = previousPlain ? plainFlag : 1 - plainFlag;
        }
        for (int j = 0; j < m; ++j) {
            // This place is already returned in x0 and z0.
            if (i == 0 && j == 0) continue;
            const float z = *z0 + float(j) * stepZ;
            put(x, z, (type == 2 && i == 0) ? 1 : flag);
        }
    }
    return 1;
}
