/*
 * Holds a stack of box records on a pallet, stores it and draws it cheaply by showing the
 * completed layers as one block. The stack state and the gaps describe how the boxes in m_BoxList
 * are laid out, and Draw derives the height of the completed layers from them. The two free
 * functions at the end go the other way, turning a live box or pallet element into a record.
 */
#include "custom/pradol/PradolDummyPallet.h"

#include <GL/gl.h>

#include "core/CollectionRoutines.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolPallet.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"

KX_IMPLEMENT_SERIAL(CPradolDummyPallet, CPradolDummyBox, VERSIONABLE_SCHEMA | 1)

namespace {
// The boxes stand on the deck, a fifteenth of the pallet's height up.
constexpr float kDeckShare = 0.0666667f;
}  // namespace

CPradolDummyPallet::CPradolDummyPallet(float x, float y, float z, CString name, float length, float height,
                                       float width, float red, float green, float blue)
    : CPradolDummyBox(x, y, z, name, length, height, width, red, green, blue) {}

// The record owns the boxes in its list, so they are deleted with it.
CPradolDummyPallet::~CPradolDummyPallet() { DeleteBoxes(); }

void CPradolDummyPallet::DeleteBoxes() { DeleteListObjects(m_BoxList); }

void CPradolDummyPallet::SetDefaults() {
    m_nVersion = 1;
    // The stack state describes the boxes in the list, so both are cleared in the same call. Name,
    // size, colour and product data stay as they are.
    m_stack = PradolStackState();
    m_fXGap = m_fZGap = m_fXEdgeGap = m_fZEdgeGap = 0.0f;
    m_bLimit = 0;
    m_bShowLabel = 0;
    m_strWarehouseName = "UNKNOWN";
    DeleteBoxes();
}

void CPradolDummyPallet::Serialize(CArchive& ar) {
    CPradolDummyBox::Serialize(ar);
    if (ar.IsStoring()) {
        const PradolStackState& st = m_stack;
        // The sequence must match the reading branch field by field; the flags go out as 32-bit
        // integers.
        ar << int32_t(m_nVersion) << st.layerHeight << st.rowDepth << st.remainX << st.remainY << st.remainZ
           << st.cursorX << st.layerBaseY << st.cursorZ << m_fXGap << m_fZGap << m_fXEdgeGap << m_fZEdgeGap
           << int32_t(m_bLimit) << int32_t(m_bShowLabel) << m_strWarehouseName;
    } else {
        // The integers pass through locals of the stored width. The version is read only to move
        // past it and decides nothing.
        int32_t version, limit, label;
        PradolStackState& st = m_stack;
        ar >> version >> st.layerHeight >> st.rowDepth >> st.remainX >> st.remainY >> st.remainZ >> st.cursorX >>
            st.layerBaseY >> st.cursorZ >> m_fXGap >> m_fZGap >> m_fXEdgeGap >> m_fZEdgeGap >> limit >> label >>
            m_strWarehouseName;
        m_bLimit = limit;
        m_bShowLabel = label;
        // Removes the boxes held so far, so that those read next replace them.
        DeleteBoxes();
    }
    // The box list closes the record in both directions, after the stack state it belongs to.
    SerializeOwnedObList(ar, m_BoxList, RUNTIME_CLASS(CPradolDummyBox));
}

void CPradolDummyPallet::Draw(int force, int solid, int useOwnColour) {
    if (!force && !GetVisible()) return;
    glPushMatrix();
    EnterFrame();
    // With a height of 0.15 the deck lies at about 0.01. The boxes are drawn from there up, which
    // is why the frame is lifted first.
    const float deck = GetHeight() * kDeckShare;
    glTranslatef(0.0f, deck, 0.0f);
    if (!m_BoxList.IsEmpty()) {
        // A provisional value: the first box found replaces it with the height computed from the
        // full layers.
        float cut = m_stack.layerBaseY;
        float topColour[3] = {0.0f, 0.0f, 0.0f};
        bool first = true;
        // From the top box down to the first box below the cut: the boxes of the unfinished layer
        // (and of the last layer when no other box fits in it).
        for (POSITION pos = m_BoxList.GetTailPosition(); pos;) {
            // GetPrev has already stepped pos downwards, so skipping a null entry cannot stall the
            // loop.
            auto* box = static_cast<CPradolDummyBox*>(m_BoxList.GetPrev(pos));
            if (!box) continue;
            // The topmost box lends its colour and its footprint to the block below, as if the
            // full layers consisted of boxes like it.
            if (first) {
                first = false;
                topColour[0] = box->GetRed();
                topColour[1] = box->GetGreen();
                topColour[2] = box->GetBlue();
                cut = PradolFullLayersHeight(m_stack, box->GetLength(), box->GetWidth(), m_fXGap, m_fZGap);
            }
            // Stopping here relies on the list running from bottom to top. With a cut at 0.6, a
            // box at 0.6 is still drawn and one at 0.4 ends the loop, since the block covers it
            // and what lies beneath.
            if (box->GetPositionY() < cut) break;
            box->Draw(force, solid, useOwnColour);
        }
        // A cut of 0 means there is no full layer to stand for. The block is narrowed by the edge
        // gap on both sides: length 1.1 with a gap of 0.05 gives 1.0.
        if (cut > 0.0f) {
            glColor3f(topColour[0], topColour[1], topColour[2]);
            DrawFloorBox(GetLength() - 2.0f * m_fXEdgeGap, cut, GetWidth() - 2.0f * m_fZEdgeGap, solid);
        }
    }
    // Undoes the lift, because the pallet itself is drawn from its base.
    glTranslatef(0.0f, -deck, 0.0f);
    if (useOwnColour) glColor3f(GetRed(), GetGreen(), GetBlue());
    const float length = GetLength(), height = GetHeight(), width = GetWidth();
    // Two side panels at z = -width/2 and +width/2, two end panels at x = -length/2 and
    // +length/2, then the body block.
    const float panels[4][5] = {{0.0f, -width / 2.0f, length, height, width * 0.02f},
                                {0.0f, width / 2.0f, length, height, width * 0.02f},
                                {-length / 2.0f, 0.0f, length * 0.02f, height, width},
                                {length / 2.0f, 0.0f, length * 0.02f, height, width}};
    // Each row holds x, z, length, height and width. The panels are two percent thick, so a width
    // of 1 gives side panels of 0.02.
    for (const auto& p : panels) {
        glPushMatrix();
        glTranslatef(p[0], 0.0f, p[1]);
        DrawFloorBox(p[2], p[3], p[4], solid);
        glPopMatrix();
    }
    DrawFloorBox(length, height, width, solid);
    glPopMatrix();
}

void CPradolDummyPallet::CopyTo(CGLDummyElement* other) {
    // A target that is not a pallet record, or null, is left unchanged.
    auto* target = DynamicDownCast<CPradolDummyPallet>(other);
    if (!target) return;
    target->m_stack = m_stack;
    target->SetXGap(m_fXGap);
    target->SetZGap(m_fZGap);
    target->SetXEdgeGap(m_fXEdgeGap);
    target->SetZEdgeGap(m_fZEdgeGap);
    target->SetLimit(m_bLimit);
    target->SetLabelShown(m_bShowLabel);
    target->SetWarehouseName(m_strWarehouseName);
}

CGLDummyElement* CPradolDummyPallet::Clone() {
    // Only name, size and colour are taken over; the new record starts without boxes and belongs
    // to the caller.
    return new CPradolDummyPallet(0.0f, 0.0f, 0.0f, GetName(), GetLength(), GetHeight(), GetWidth(), GetRed(),
                                  GetGreen(), GetBlue());
}

// Copies through the accessors and checks neither pointer, so both must be valid.
void CopyPradolBoxToRecord(CPradolBox* box, CPradolDummyBox* record) {
    record->SetBarcode(box->GetBarcode());
    record->SetDestination(box->GetDestination());
    record->SetCode(box->GetCode());
    record->SetProductName(box->GetProductName());
    record->SetCount(box->GetCount());
    record->SetPerPallet(box->GetPerPallet());
    record->SetPerCase(box->GetPerCase());
    record->SetBatchNo(box->GetBatchNo());
    record->SetAreaCode(box->GetAreaCode());
    record->SetTrackCode(box->GetTrackCode());
    record->SetStoreCode(box->GetStoreCode());
    record->SetDenNo(box->GetDenNo());
}

// Returns a new record that the caller owns. A single box also becomes a pallet record, with an
// empty box list, so callers deal with one type for both kinds of load.
CPradolDummyPallet* MakePradolProductRecord(CGLElement* load, CKorvexDoc* /*document*/) {
    if (auto* box = DynamicDownCast<CPradolBox>(load)) {
        auto* record = new CPradolDummyPallet(0.0f, 0.0f, 0.0f, CPradolDummyBox::kRecordName, box->GetLength(),
                                              box->GetHeight(), box->GetWidth(), box->GetColor1Red(),
                                              box->GetColor1Green(), box->GetColor1Blue());
        CopyPradolBoxToRecord(box, record);
        return record;
    }
    if (auto* pallet = DynamicDownCast<CPradolPallet>(load)) {
        auto* record = new CPradolDummyPallet(0.0f, 0.0f, 0.0f, "DUMMY_PALLET_", pallet->GetLength(),
                                              pallet->GetHeight(), pallet->GetWidth(), pallet->GetColor1Red(),
                                              pallet->GetColor1Green(), pallet->GetColor1Blue());
        record->SetBarcode(pallet->GetBarcode());
        record->SetDestination(pallet->GetDestination());
        record->SetCode(pallet->GetCode());
        record->SetProductName(pallet->GetGoodsName());
        record->SetCount(pallet->GetCount());
        // The pallet names these texts differently: customer code goes to the store code, ship
        // date to the batch number and ticket number to the DenNo field.
        record->SetStoreCode(pallet->GetCustomerCode());
        record->SetBatchNo(pallet->GetShipDate());
        record->SetDenNo(pallet->GetTicketNumber());
        return record;
    }
    // Any other kind of load yields null, which callers have to expect.
    return nullptr;
}
