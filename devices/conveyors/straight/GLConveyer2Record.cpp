// The tray conveyor's model-file record: the straight conveyor's record, then its own (version 5;
// versions 1 to 4 are read with the fields they had).
#include <cstdint>

#include "core/ElementLoadTracker.h"
#include "devices/conveyors/ConveyorRecordFields.h"
#include "devices/conveyors/straight/GLConveyer2.h"
#include "devices/conveyors/straight/GLConveyerBlock.h"
#include "devices/conveyors/merges/GLInsertSectionForConveyer.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

namespace {

// Reads one record of a tray, which the conveyor owns alone: the elements its record names (its
// load) belong to the model being read, the tray itself does not. True when the tray was created
// by this read (not a reference to one read before).
template <class Read>
bool ReadOwnedTrayRecord(Read read) {
    struct TrayRead {
        CElementLoadTracker local;
        const CGLElement* tray = nullptr;
        ~TrayRead() { local.HandOverToPrevious(tray); }
    } scope;
    scope.tray = read();
    return scope.tray && scope.local.IsLive(scope.tray);
}

// A tray listed twice is damage: the chain would step it twice and delete it twice.
void AppendTray(CObList& chain, CGLConveyerBlock* block, CGLElement* conveyor) {
    if (chain.Find(block)) CArchive::Throw(CArchiveException::badIndex, "tray listed twice");
    chain.AddTail(block);
    block->SetParent(conveyor);
}

}  // namespace

void CGLConveyer2::Serialize(CArchive& ar) {
    CGLConveyer::Serialize(ar);
    if (UsesCurrentRecordLayout(ar)) SerializeBlockRecord(ar);
}

void CGLConveyer2::SerializeBlockRecord(CArchive& ar) {
    if (ar.IsStoring()) {
        m_nBlockRecordVersion = kBlockRecordVersion;
        ar << int32_t(kBlockRecordVersion);
        ar << m_fBlockLength << m_fBlockHeight << m_fBlockWidth << m_fBlockRed << m_fBlockBlue << m_fBlockGreen;
        ar.WriteObject(m_pWaitingBlock);
        ar << int32_t(m_nAuxFlag);
        m_blockFrame.Serialize(ar);
        SerializeObList(ar, m_lstBlocks);
        SerializeObList(ar, m_lstInsertSections);
        return;
    }
    const int v = ReadRecordInt(ar);
    m_nBlockRecordVersion = v;
    m_fBlockLength = ReadRecordFloat(ar);
    m_fBlockHeight = ReadRecordFloat(ar);
    m_fBlockWidth = ReadRecordFloat(ar);
    m_fBlockRed = ReadRecordFloat(ar);
    m_fBlockBlue = ReadRecordFloat(ar);
    m_fBlockGreen = ReadRecordFloat(ar);
    // The waiting tray is one of the chain's, written there in full (or here first).
    CGLConveyerBlock* waiting = nullptr;
    const bool waitingRead = ReadOwnedTrayRecord([&] {
        waiting = ar.ReadObjectOf<CGLConveyerBlock>();
        return waiting;
    });
    if (v > 1) m_nAuxFlag = ReadRecordInt(ar);
    if (v > 3) m_blockFrame.Serialize(ar);
    if (v < 5) ReadOldBlockList(ar);
    else ReadBlockList(ar);
    // A waiting tray that is not in the chain is dropped (a damaged record).
    m_pWaitingBlock = waiting && m_lstBlocks.Find(waiting) ? waiting : nullptr;
    if (waiting && !m_pWaitingBlock && waitingRead) delete waiting;
    SerializeObList(ar, m_lstInsertSections, RUNTIME_CLASS(CGLInsertSectionForConveyer));
    if (v < 3) m_fSpeed = 0.8f;
    m_pTargetBlock = nullptr;
}

// The list record: the stored trays replace the chain built while the conveyor was initialised.
void CGLConveyer2::ReadBlockList(CArchive& ar) {
    DeleteBlocks(false);
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    while (n--) {
        CGLConveyerBlock* block = nullptr;
        ReadOwnedTrayRecord([&] {
            block = static_cast<CGLConveyerBlock*>(ReadListedObject(ar, RUNTIME_CLASS(CGLConveyerBlock)));
            return block;
        });
        AppendTray(m_lstBlocks, block, this);
    }
}

// The older form: an int32 count and the trays as objects, then each tray's record once more.
void CGLConveyer2::ReadOldBlockList(CArchive& ar) {
    DeleteBlocks(false);
    const int32_t n = ReadRecordInt(ar);
    if (n < 0) throw CArchiveException(CArchiveException::badCount, "negative tray count");
    ar.CheckCount(uint32_t(n), 2);
    for (int32_t i = 0; i < n; ++i) {
        CGLConveyerBlock* block = nullptr;
        ReadOwnedTrayRecord([&] {
            block = ar.ReadObjectOf<CGLConveyerBlock>();
            return block;
        });
        if (block) AppendTray(m_lstBlocks, block, this);
    }
    for (CObject* o : m_lstBlocks) {
        auto* block = static_cast<CGLConveyerBlock*>(o);
        ReadOwnedTrayRecord([&] {
            block->ReadRecordAgain(ar);
            return block;
        });
        block->SetParent(this);
    }
}
