// The tray conveyor: construction, the tray chain and the insert sections, the step, the entry
// space, reset, the undo hooks of its sections, selection and the add-device command.
#include "devices/conveyors/straight/GLConveyer2.h"

#include <cmath>

#include "core/ElementLoadTracker.h"
#include "core/ElementUtil.h"
#include "core/Vect3f.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyerBlock.h"
#include "devices/conveyors/merges/GLInsertSectionForConveyer.h"
#include "devices/conveyors/merges/MergeFeederLists.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLConveyer2, CGLConveyer, VERSIONABLE_SCHEMA | 1)

// Command 33237 places a tray conveyor at the clicked point.
static const AddDeviceOperation kAddConveyer2(33237, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLConveyer2(p.x, p.y, p.z, p.name, p.number, p.document);
});

namespace {
CGLConveyerBlock* AsBlock(CObject* o) { return static_cast<CGLConveyerBlock*>(o); }
CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }
}  // namespace

CGLConveyer2::CGLConveyer2() { CGLConveyer2::Init(); }

CGLConveyer2::CGLConveyer2(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLConveyer2::Init();
    SetPosition(x, y, z);
    m_nNumber = number;
    m_pDocument = document;
    m_strName = name;
    CreateBlocks();
    CreateInsertSections();
    m_pTargetBlock = nullptr;
}

int CGLConveyer2::Init() {
    m_nBlockRecordVersion = kBlockRecordVersion;
    SetDimensions(10.0f, 0.4f, 0.7f);
    SetColor1(0.8f, 0.6f, 0.3f);
    SetColor2(0.4f, 0.4f, 0.9f);
    m_fSpeed = 0.8f;
    m_fEntrySpace = m_fWidth;
    m_nForm = 0;
    m_nAuxFlag = 0;
    m_fBlockLength = 0.8f;
    m_fBlockHeight = 0.001f;
    m_fBlockWidth = m_fWidth;
    m_fBlockRed = 0.4f;
    m_fBlockGreen = 0.4f;
    m_fBlockBlue = 0.9f;
    m_pWaitingBlock = nullptr;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

CGLConveyer2::~CGLConveyer2() {
    CloseOpenPropertySheet();
    const bool live = m_pDocument && !m_pDocument->IsClosing();
    // The loads on the trays would keep a deleted carrier: they leave the model with the trays.
    DeleteBlocks(live);
    if (live) {
        CObList sections;
        sections.AddTail(m_lstInsertSections);
        m_lstInsertSections.RemoveAll();
        for (CObject* o : sections) {
            AsElement(o)->SetParent(nullptr);
            m_pDocument->RemoveElement(AsElement(o), 0);
        }
    }
    m_lstInsertSections.RemoveAll();
}

// ---- The chain ------------------------------------------------------------------------------------

CGLConveyerBlock* CGLConveyer2::NewBlock() {
    return new CGLConveyerBlock(0.0f, 0.0f, 0.0f, m_fBlockLength, m_fBlockHeight, m_fBlockWidth, m_fBlockRed,
                                m_fBlockGreen, m_fBlockBlue, this);
}

void CGLConveyer2::DiscardBlockLoad(CGLConveyerBlock* block) {
    CGLElement* load = block->GetBlockLoad();
    if (!load) return;
    block->ForgetLoad();
    if (load->GetParent() == block) load->SetParent(nullptr);
    if (m_pDocument) m_pDocument->RemoveElement(load, 0);
}

void CGLConveyer2::DeleteBlocks(bool discardLoads) {
    for (CObject* o : m_lstBlocks) {
        if (discardLoads) DiscardBlockLoad(AsBlock(o));
        delete o;
    }
    m_lstBlocks.RemoveAll();
    m_pWaitingBlock = m_pTargetBlock = nullptr;
}

void CGLConveyer2::SetBlockLength(float length) {
    // A tray length of 0 or below (or not a number) leaves no chain to lay out.
    if (!(length > 0.0f)) return;
    m_fBlockLength = length;
}

void CGLConveyer2::CreateBlocks() {
    DeleteBlocks(true);
    if (!(m_fBlockLength > 0.0f)) return;
    const float count = m_fLength / m_fBlockLength + 1.0f;
    float x = -m_fBlockLength;
    for (int i = 0; float(i) < count; ++i) {
        CGLConveyerBlock* block = NewBlock();
        m_lstBlocks.AddTail(block);
        block->MoveBy(x, 0.0f, 0.0f);
        block->SetParent(this);
        x += m_fBlockLength;
    }
}

void CGLConveyer2::CreateInsertSections() {
    if (!m_pDocument || !(m_fBlockLength > 0.0f)) return;
    float x = 2.0f * m_fBlockLength - m_fLength / 2.0f;
    for (int c = 0; m_fLength / (4.0f * m_fBlockLength) > float(c); ++c) {
        CString name;
        const int number = m_pDocument->MakeUniqueName(CGLInsertSectionForConveyer::kNamePrefix, name);
        auto* section = new CGLInsertSectionForConveyer(x, 0.0f, 0.5f, name, number, m_pDocument);
        m_lstInsertSections.AddTail(section);
        x += 3.0f * m_fBlockLength;
        section->SetParent(this);
        m_pDocument->AddNewElement(section);
    }
}

void CGLConveyer2::RebuildBlocks() {
    int n = 0;
    if (m_fBlockLength > 0.0f) {
        const float q = m_fLength / m_fBlockLength;
        const int t = int(q);
        n = t + 1 + (q - float(t) > 0.0f ? 1 : 0);
    }
    // In order of position: each tray goes before the first one further on.
    CObList reversed;
    for (CObject* o : m_lstBlocks) reversed.AddHead(o);
    m_lstBlocks.RemoveAll();
    for (CObject* o : reversed) {
        const float x = AsBlock(o)->GetX();
        POSITION at = nullptr;
        for (POSITION p = m_lstBlocks.GetHeadPosition(); p;) {
            POSITION here = p;
            if (AsBlock(m_lstBlocks.GetNext(p))->GetX() > x) {
                at = here;
                break;
            }
        }
        if (at) m_lstBlocks.InsertBefore(at, o);
        else m_lstBlocks.AddTail(o);
    }
    for (int count = m_lstBlocks.GetCount(); count < n; ++count) {
        CGLConveyerBlock* block = NewBlock();
        m_lstBlocks.AddTail(block);
        block->SetParent(this);
    }
    while (m_lstBlocks.GetCount() > n) {
        auto* block = AsBlock(m_lstBlocks.RemoveHead());
        if (block == m_pWaitingBlock) m_pWaitingBlock = nullptr;
        if (block == m_pTargetBlock) m_pTargetBlock = nullptr;
        DiscardBlockLoad(block);
        delete block;
    }
    int i = 0;
    for (CObject* o : m_lstBlocks) {
        CGLConveyerBlock* block = AsBlock(o);
        block->SetX(-m_fBlockLength + float(i++) * m_fBlockLength);
        block->SetDimensions(m_fBlockLength, m_fBlockWidth, m_fBlockHeight);
    }
}

void CGLConveyer2::SetBlocksWidth() {
    for (CObject* o : m_lstBlocks) AsBlock(o)->SetWidth(m_fBlockWidth);
}

// ---- The step -------------------------------------------------------------------------------------

int CGLConveyer2::CanHandOverWaitingBlock() {
    if (!m_pNextDevice) return 0;
    CGLElement* load = m_pWaitingBlock->GetBlockLoad();
    if (!load) return 1;
    const float space = m_pNextDevice->GetEntrySpace(this, m_pWaitingBlock);
    return load->GetLength() * 0.5f < space ? 1 : 0;
}

int CGLConveyer2::TryHandOverBlockLoad(CGLConveyerBlock* block) {
    CGLElement* load = block->GetBlockLoad();
    const float space = m_pNextDevice->GetEntrySpace(this, block);
    if (!(load->GetLength() * 0.5f < space)) return 0;
    if (m_pNextDevice->AcceptLoad(load)) block->RemoveReference(load);
    return 1;
}

BOOL CGLConveyer2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    if (m_pWaitingBlock) {
        const float x = m_pWaitingBlock->GetX(), b = m_pWaitingBlock->GetLength();
        const bool mayGo = (x + b < m_fLength) ? CanHandOverWaitingBlock() != 0
                                               : (!m_pWaitingBlock->GetBlockLoad() || CanHandOverWaitingBlock() != 0);
        if (!mayGo) return 0;
        m_pWaitingBlock = nullptr;
    }
    CGLConveyer::UpdateStep(dt, logFlag, source);

    float d = dt * GetSpeed();
    const float loop = float(m_lstBlocks.GetCount()) * m_fBlockLength;
    for (CObject* o : m_lstBlocks) {
        CGLConveyerBlock* block = AsBlock(o);
        if (block->GetX() >= m_fLength) block->SetXZ(block->GetX() - loop, 0.0f);
        // A step longer than the loop goes round it whole first (never for a loop of no length).
        while (loop > 0.0f && d > loop) d -= loop;
        block->MoveBy(d, 0.0f, 0.0f);
        if (block->GetX() + block->GetLength() * 0.5f < m_fLength || m_pWaitingBlock) continue;
        if (!block->GetBlockLoad()) {
            block->SetXZ(block->GetX() - loop, 0.0f);
        } else if (!m_pNextDevice) {
            m_pWaitingBlock = block;
        } else if (TryHandOverBlockLoad(block)) {
            block->SetXZ(block->GetX() - loop, 0.0f);
        } else {
            m_pWaitingBlock = block;
        }
    }
    return 1;
}

// ---- Entry space and placing loads ----------------------------------------------------------------

float CGLConveyer2::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    if (!sender) return 0.0f;
    m_pTargetBlock = nullptr;
    const float s = sender->GetX() + m_fLength / 2.0f;
    float lastLength = sender->GetLength();
    for (CObject* o : m_lstBlocks) {
        CGLConveyerBlock* block = AsBlock(o);
        const float b = block->GetLength();
        lastLength = b;
        const float r = block->GetX() - b / 2.0f;
        if (s - 0.5f < r && r < s + 0.5f && !block->GetBlockLoad()) {
            m_pTargetBlock = block;
            break;
        }
    }
    if (m_pWaitingBlock) return 0.0f;
    if (m_pTargetBlock) return m_pTargetBlock->GetLength();
    if (!sender->IsKindOf(RUNTIME_CLASS(CGLInsertSectionForConveyer))) return lastLength;
    return 0.0f;
}

int CGLConveyer2::PlaceLoadOnTargetBlock(CGLElement* /*section*/, CGLElement* load) {
    if (!m_pTargetBlock || !load) return 0;
    load->SetX(0.0f);
    load->SetFloor(GetFloor());
    if (!m_pTargetBlock->AcceptLoad(load)) return 0;
    m_pTargetBlock = nullptr;
    return 1;
}

// ---- Reset, references, selection -----------------------------------------------------------------

BOOL CGLConveyer2::Reset() {
    int i = 0;
    for (CObject* o : m_lstBlocks) {
        CGLConveyerBlock* block = AsBlock(o);
        DiscardBlockLoad(block);
        block->SetX(-m_fBlockLength + float(i++) * m_fBlockLength);
    }
    // Back at their start places the trays carry nothing: none waits, none is chosen.
    m_pWaitingBlock = m_pTargetBlock = nullptr;
    for (CObject* o : m_lstInsertSections) AsElement(o)->Reset();
    return 1;
}

void CGLConveyer2::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    while (m_lstInsertSections.RemoveValue(element)) {}
    if (m_lstBlocks.RemoveValue(element)) {
        if (element == m_pWaitingBlock) m_pWaitingBlock = nullptr;
        if (element == m_pTargetBlock) m_pTargetBlock = nullptr;
    }
}

void CGLConveyer2::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLConveyer::DropDeletedReferences(tracker);
    for (POSITION p = m_lstInsertSections.GetHeadPosition(); p;) {
        POSITION at = p;
        if (tracker.WasDestroyed(m_lstInsertSections.GetNext(p))) m_lstInsertSections.RemoveAt(at);
    }
    for (CObject* o : m_lstBlocks)
        if (tracker.WasDestroyed(AsBlock(o)->GetBlockLoad())) AsBlock(o)->ForgetLoad();
}

void CGLConveyer2::SelectHeldObjects() {
    if (!m_pDocument) return;
    auto select = [this](CGLElement* e) {
        e->SetSelected(1);
        e->SelectHeldObjects();
        m_pDocument->SelectElement(e);
    };
    if (CGLElement* held = GetLoad()) select(held);
    for (CObject* o : m_lstInsertSections) select(AsElement(o));
}

BOOL CGLConveyer2::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                     double* value, CElementSnapshot* snapshot) {
    const int i = IndexInList(m_lstInsertSections, child);
    if (i >= 0) {
        *owner = 2;
        *kind = 0;
        *index = i;
        return 1;
    }
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

BOOL CGLConveyer2::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                    CElementSnapshot* snapshot) {
    if (owner < 0 || owner > 2) return 0;
    if (owner < 2) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (kind != 0) return 0;
    InsertInListAt(m_lstInsertSections, child, index);
    return 1;
}

// ---- Frames ---------------------------------------------------------------------------------------

int CGLConveyer2::ChildPointToWorld(CVect3f& p, CGLElement* child) {
    if (child && m_lstInsertSections.Find(child)) {
        PointToWorld(p);
        return 1;
    }
    return CGLConveyer::ChildPointToWorld(p, child);
}

int CGLConveyer2::ChildPointFromParent(CVect3f& p, CGLElement* child) {
    if (child && m_lstInsertSections.Find(child)) {
        PointFromParent(p);
        return 1;
    }
    return CGLConveyer::ChildPointFromParent(p, child);
}

// ---- Appearance -----------------------------------------------------------------------------------

void CGLConveyer2::SetTransparency(BOOL on, float alpha) {
    CGLElement::SetTransparency(on, alpha);
    for (CObject* o : m_lstBlocks) AsBlock(o)->SetTransparency(on, alpha);
}

void CGLConveyer2::SetAlpha(float alpha) {
    CGLElement::SetAlpha(alpha);
    for (CObject* o : m_lstBlocks) AsBlock(o)->SetAlpha(alpha);
}
