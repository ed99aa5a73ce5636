// The element base record of the model file, the device library and the copy-and-paste stream:
// the current record (version 21, read back from version 1), the legacy record of files without
// the model header, and the masked write of a model subset.
#include <cstring>
#include <unordered_set>

#include "core/doc/KorvexDoc.h"
#include "core/ConnectionInfo.h"
#include "core/ElementLoadTracker.h"
#include "core/GL3DSGraphic.h"
#include "core/GLElement.h"
#include "core/LayerSet.h"
#include "core/LinkInfo.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/BmfGraphic.h"

namespace {

// The element's BMF model: an object of its own record, taken by one element only.
CBmfGraphic* ReadBmfModel(CArchive& ar) {
    auto* model = ar.ReadObjectOf<CBmfGraphic>();
    if (model && !ar.ClaimObject(model)) CArchive::Throw(CArchiveException::badIndex, "BMF model owned twice");
    return model;
}

// Bits of the write mask: connection fields written as null while a subset is written.
enum : int {
    MASK_NEXT = 0x01,
    MASK_PREVIOUS = 0x02,
    MASK_PREVIOUS2 = 0x04,
    MASK_PREVIOUS3 = 0x08,
    MASK_PREVIOUS4 = 0x10,
    MASK_PREVIOUS_BRANCH = 0x20,
    MASK_PREVIOUS_BRANCH2 = 0x40,
    MASK_BRANCH_NEXT = 0x80,
    MASK_BRANCH_NEXT2 = 0x100,
    MASK_LINK_LISTS = 0x200,
    MASK_PARENT = 0x400,
};

bool UsesCurrentLayout(CArchive& ar) {
    if (auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument)) return doc->UsesCurrentMessageLayout() != 0;
    return ar.m_bVersionHeader;
}

void WriteInts(CArchive& ar, std::initializer_list<int> values) {
    for (int v : values) ar << int32_t(v);
}
void WriteFloats(CArchive& ar, std::initializer_list<float> values) {
    for (float v : values) ar << v;
}
template <class... T>
void ReadAll(CArchive& ar, T&... values) {
    (ar >> ... >> values);
}

CGLElement* ReadElement(CArchive& ar) { return ar.ReadObjectOf<CGLElement>(); }

// Element references (not owned) and the owned control-link records.
void SerializeElementList(CArchive& ar, CObList& list) { SerializeObList(ar, list, RUNTIME_CLASS(CGLElement)); }
void SerializeLinkRecords(CArchive& ar, CObList& list) { SerializeOwnedObList(ar, list, RUNTIME_CLASS(CLinkInfo)); }

// Layer values of records before version 9: a value above 255 keeps its lowest eight bits; a value
// 0 .. 7 is a single layer number.
int ConvertOldLayerValue(int value) {
    if (value > 255) {
        int mask = 0;
        for (int i = 0; i < 8; ++i)
            if (TestMaskBit(value, i)) mask |= 1 << i;
        return mask;
    }
    if (value >= 0 && value <= 7) return 1 << value;
    return value;
}

// A record's child list names neither the element itself, nor a carrier it sits on, nor one child
// twice: deleting the element would delete them (or itself) a second time.
void CheckChildList(CGLElement* element, const CObList& list) {
    // Most records list no child at all, and an opened model reads three lists per element.
    if (list.IsEmpty()) return;
    std::unordered_set<const CObject*> carriers{element};
    for (CGLElement* p = element->GetParent(); p && carriers.insert(p).second;) p = p->GetParent();
    std::unordered_set<const CObject*> seen;
    for (CObject* o : list) {
        if (carriers.count(o)) CArchive::Throw(CArchiveException::badIndex, "an element listed among its own children");
        if (!seen.insert(o).second) CArchive::Throw(CArchiveException::badIndex, "a child listed twice");
    }
}

} // namespace

void CGLElement::ForgetFailedRead() {
    // What the record named is the load's to sort out (the document adopts or deletes every
    // element read): the element neither tells the document nor touches a carrier, group, load or
    // member as it goes.
    m_pDocument = nullptr;
    m_pGroup = nullptr;
    m_pParent = nullptr;
    m_pAttachedChild = nullptr;
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
    m_lstChildren3.RemoveAll();
}

void CGLElement::Serialize(CArchive& ar) {
    const bool current = UsesCurrentLayout(ar);
    if (ar.IsStoring()) {
        const int mask = m_nWriteMask;
        // With the link-list bit the lists of the connection-info record (the entries that point
        // inside the subset) stand in place of the element's own.
        auto* info = (mask & MASK_LINK_LISTS) ? static_cast<CConnectionInfo*>(m_pConnectionInfo) : nullptr;
        CObList& controlLinks1 = info ? info->m_lstControlLinks1 : m_lstControlLinks1;
        CObList& controlLinks2 = info ? info->m_lstControlLinks2 : m_lstControlLinks2;
        CObList& links1 = info ? info->m_lstLinks1 : m_lstLinks1;
        CObList& links2 = info ? info->m_lstLinks2 : m_lstLinks2;
        auto masked = [mask](int bit, CGLElement* p) -> CGLElement* { return (mask & bit) ? nullptr : p; };
        auto writeCommon = [&] {
            ar << m_strBarcode;
            ar << int32_t(m_bStopped);
            WriteInts(ar, {m_bLocked, m_nSpare5, m_bGrouped, m_nTrackMember, m_bLogChildElementCount, m_bVisible, m_bDisplayFlag2,
                           m_bDisplayFlag3, m_bDisplayFlag4});
            WriteFloats(ar, {m_fColor1B, m_fSpare7});
            ar << m_strName << m_fEntrySpace << int32_t(m_nTypeFlag);
            WriteFloats(ar, {m_fColor2B, m_fColor3B, m_fColor2G, m_fColor3G, m_fColor2R, m_fColor3R, m_fSpeed,
                             m_fFloatMember, m_fSpare4, m_fUserValue1, m_fUserValue2, m_fUserValue3, m_fOffsetX,
                             m_fOffsetY, m_fOffsetZ});
            WriteInts(ar, {m_nNumber, m_nPrevNumber});
            WriteFloats(ar, {m_fColor1G, m_fHeight, m_fLength});
            WriteInts(ar, {m_nBank, m_nBay, m_nLevel, m_nColorMode, m_nForm, m_nFloor, m_nLayerMask});
            ar.WriteObject(masked(MASK_BRANCH_NEXT, m_pBranchNextDevice));
            ar.WriteObject(m_pLoad);
            ar.WriteObject(m_pLoad2);
            ar.WriteObject(masked(MASK_NEXT, m_pNextDevice));
            ar << int32_t(m_bPower);
            ar.WriteObject(masked(MASK_PARENT, m_pParent));
            ar.WriteObject(masked(MASK_PREVIOUS_BRANCH, m_pPreviousBranchDevice));
            ar.WriteObject(masked(MASK_PREVIOUS, m_pPreviousDevice));
            ar.WriteObject(masked(MASK_PREVIOUS2, m_pPreviousDevice2));
            ar.WriteObject(masked(MASK_PREVIOUS3, m_pPreviousDevice3));
            ar.WriteObject(masked(MASK_PREVIOUS4, m_pPreviousDevice4));
            ar.WriteObject(m_pGroup);
            ar.WriteObject(m_pBmfModel);
            ar << m_fColor1R;
            WriteInts(ar, {m_bDrawable, m_nSelected, m_nSpare1});
            ar << m_strDestination << m_strName << m_strSubName << m_strNote;
            WriteFloats(ar, {m_fWidth, m_fPositionX, m_fRotationX, m_fPositionY, m_fRotationY, m_fPositionZ,
                             m_fRotationZ});
            ar << int32_t(m_nSelected);
        };
        if (!current) {
            SerializeElementList(ar, m_lstChildren);
            SerializeElementList(ar, m_lstChildren2);
            SerializeElementList(ar, m_lstChildren3);
            m_nLegacyVersion = 8;
            ar << CString("Version4") << int32_t(0) << int32_t(m_nLegacyVersion);
            writeCommon();
            SerializeElementList(ar, links1);
            SerializeElementList(ar, links2);
            return;
        }
        if (!m_pDxfData) m_pDxfData = new CDXFDataEntry;
        if (!m_pDxfDrawing) m_pDxfDrawing = new CDXFFileEntry;
        ar << int32_t(m_nVersion);
        writeCommon();
        for (float v : m_aSegment0) ar << v;
        for (int column = 0; column < 2; ++column)
            for (int row = 0; row < 6; ++row) ar << m_aSegments[row][column];
        WriteFloats(ar, {m_fRefPointX, m_fRefPointY, m_fRefPointZ});
        SerializeLinkRecords(ar, controlLinks1);
        SerializeLinkRecords(ar, controlLinks2);
        ar << m_strAreaName << int32_t(m_nCapacity) << m_fUniformScale;
        WriteFloats(ar, {GetDrawValue1(), GetDrawValue2(), GetDrawValue3()});
        ar.WriteObject(m_pDxfData);
        ar.WriteObject(m_pDxfDrawing);
        WriteFloats(ar, {m_fScaleX, m_fScaleY, m_fScaleZ});
        ar.WriteObject(masked(MASK_BRANCH_NEXT2, m_pBranchNextDevice2));
        ar.WriteObject(masked(MASK_PREVIOUS_BRANCH2, m_pPreviousBranchDevice2));
        if (m_pAttributes) {
            auto* map = new CStringMapObject(m_pAttributes);
            ar.KeepObject(map);  // its address must stay unique while the archive lives
            ar.WriteObject(map);
        } else {
            ar.WriteObject(nullptr);
        }
        ar.WriteObject(m_p3dsModel);
        WriteInts(ar, {m_nViewState, m_nFlags});
        // Raw words: the floats' bits as they are.
        WriteFloats(ar, {m_fModelOffsetX, m_fModelOffsetY, m_fModelOffsetZ, m_fModelRotX, m_fModelRotY, m_fModelRotZ});
        ar << m_fAlpha;
        SerializeElementList(ar, m_lstChildren);
        SerializeElementList(ar, m_lstChildren2);
        SerializeElementList(ar, m_lstChildren3);
        SerializeElementList(ar, links1);
        SerializeElementList(ar, links2);
        return;
    }

    // ---- Loading -------------------------------------------------------------------------------
    m_pDocument = DynamicDownCast<CKorvexDoc>(ar.m_pDocument);
    if (CElementLoadTracker* tracker = CElementLoadTracker::Active()) tracker->NoteCreated(this);
    // The document owns every element; no record of the archive may take one over.
    ar.ClaimObject(this);

    auto readCommon = [&](int version) {
        ar >> m_strBarcode;
        ReadAll(ar, m_bStopped);
        m_nLoadMark = -1;
        ReadAll(ar, m_bLocked, m_nSpare5, m_bGrouped, m_nTrackMember, m_bLogChildElementCount, m_bVisible, m_bDisplayFlag2,
                m_bDisplayFlag3, m_bDisplayFlag4);
        ReadAll(ar, m_fColor1B, m_fSpare7);
        ar >> m_strName;
        ReadAll(ar, m_fEntrySpace, m_nTypeFlag);
        ReadAll(ar, m_fColor2B, m_fColor3B, m_fColor2G, m_fColor3G, m_fColor2R, m_fColor3R, m_fSpeed, m_fFloatMember,
                m_fSpare4, m_fUserValue1, m_fUserValue2, m_fUserValue3, m_fOffsetX, m_fOffsetY, m_fOffsetZ);
        ReadAll(ar, m_nNumber, m_nPrevNumber);
        ReadAll(ar, m_fColor1G, m_fHeight, m_fLength);
        ReadAll(ar, m_nBank, m_nBay, m_nLevel, m_nColorMode, m_nForm, m_nFloor, m_nLayerMask);
        if (version < 9) m_nLayerMask = ConvertOldLayerValue(m_nLayerMask);
        m_pBranchNextDevice = ReadElement(ar);
        m_pLoad = ReadElement(ar);
        m_pLoad2 = ReadElement(ar);
        m_pNextDevice = ReadElement(ar);
        ReadAll(ar, m_bPower);
        m_pParent = ReadElement(ar);
        m_pPreviousBranchDevice = ReadElement(ar);
        m_pPreviousDevice = ReadElement(ar);
        m_pPreviousDevice2 = ReadElement(ar);
        m_pPreviousDevice3 = ReadElement(ar);
        m_pPreviousDevice4 = ReadElement(ar);
        m_pGroup = ReadElement(ar);
        CBmfGraphic* bmf = ReadBmfModel(ar);
        delete m_pBmfModel;
        m_pBmfModel = bmf;
        ReadAll(ar, m_fColor1R);
        ReadAll(ar, m_bDrawable, m_nSelected, m_nSpare1);
        ar >> m_strDestination >> m_strName >> m_strSubName >> m_strNote;
        ReadAll(ar, m_fWidth, m_fPositionX, m_fRotationX, m_fPositionY, m_fRotationY, m_fPositionZ, m_fRotationZ);
        ReadAll(ar, m_nSelected);
    };
    auto checkChildLists = [this] {
        for (const CObList* list : {&m_lstChildren, &m_lstChildren2, &m_lstChildren3}) CheckChildList(this, *list);
    };
    auto dropSelfReferences = [this] {
        for (CGLElement** field : {&m_pBranchNextDevice, &m_pNextDevice, &m_pPreviousBranchDevice, &m_pPreviousDevice,
                                   &m_pPreviousDevice2, &m_pPreviousDevice3, &m_pPreviousDevice4,
                                   &m_pBranchNextDevice2, &m_pPreviousBranchDevice2})
            if (*field == this) *field = nullptr;
    };

    if (!current) {
        SerializeElementList(ar, m_lstChildren);
        SerializeElementList(ar, m_lstChildren2);
        SerializeElementList(ar, m_lstChildren3);
        CString tag;
        int32_t spare;
        ar >> tag >> spare;
        ReadAll(ar, m_nLegacyVersion);
        readCommon(m_nLegacyVersion);
        if (m_nLegacyVersion > 7) {
            SerializeElementList(ar, m_lstLinks1);
            SerializeElementList(ar, m_lstLinks2);
        }
        checkChildLists();
        dropSelfReferences();
        return;
    }

    int32_t v;
    ar >> v;
    m_nLoadedVersion = v;
    readCommon(v);
    if (v > 1) {
        for (float& f : m_aSegment0) ar >> f;
        for (int column = 0; column < 2; ++column)
            for (int row = 0; row < 6; ++row) ar >> m_aSegments[row][column];
    }
    if (v > 2) ReadAll(ar, m_fRefPointX, m_fRefPointY, m_fRefPointZ);
    if (v > 3) {
        SerializeLinkRecords(ar, m_lstControlLinks1);
        SerializeLinkRecords(ar, m_lstControlLinks2);
    }
    if (v > 4) ar >> m_strAreaName;
    if (v > 5) ReadAll(ar, m_nCapacity);
    if (v > 6) ReadAll(ar, m_fUniformScale);
    if (v > 7) {
        float x, y, z;
        ReadAll(ar, x, y, z);
        SetDrawValue1(x);
        SetDrawValue2(y);
        SetDrawValue3(z);
        if (v < 20) {
            // Older records hold both drawing records in place.
            if (!m_pDxfData) m_pDxfData = new CDXFDataEntry;
            if (!m_pDxfDrawing) m_pDxfDrawing = new CDXFFileEntry;
            m_pDxfData->Serialize(ar);
            m_pDxfDrawing->Serialize(ar);
        } else {
            if (m_pDxfData != m_pForeignDxfData) delete m_pDxfData;
            m_pDxfData = nullptr;
            if (m_pDxfDrawing != m_pForeignDxfDrawing) delete m_pDxfDrawing;
            m_pDxfDrawing = nullptr;
            m_pForeignDxfData = nullptr;
            m_pForeignDxfDrawing = nullptr;
            // A record another element took already is a drawing shared with a load (the
            // translater's drawing a passing load shows): held, owned by the one that took it.
            CObject* data = ar.ReadObject(RUNTIME_CLASS(CDXFDataEntry));
            m_pDxfData = static_cast<CDXFDataEntry*>(data);
            if (data && !ar.ClaimObjectFor(data, &m_pDxfData)) m_pForeignDxfData = m_pDxfData;
            CObject* drawing = ar.ReadObject(RUNTIME_CLASS(CDXFFileEntry));
            m_pDxfDrawing = static_cast<CDXFFileEntry*>(drawing);
            if (drawing && !ar.ClaimObjectFor(drawing, &m_pDxfDrawing)) m_pForeignDxfDrawing = m_pDxfDrawing;
        }
    }
    if (v >= 10) {
        ReadAll(ar, m_fScaleX, m_fScaleY, m_fScaleZ);
    } else {
        m_fScaleX = m_fScaleY = m_fScaleZ = m_fUniformScale;
    }
    if (v > 10) {
        m_pBranchNextDevice2 = ReadElement(ar);
        m_pPreviousBranchDevice2 = ReadElement(ar);
    }
    if (v > 11) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CStringMapObject));
        delete m_pAttributes;
        m_pAttributes = nullptr;
        // A map object already taken by another element (a damaged archive) gives no attributes.
        if (object && ar.ClaimObject(object)) {
            m_pAttributes = static_cast<CStringMapObject*>(object)->ReleaseMap();
            ar.KeepObject(object);
        }
    }
    if (v > 12) {
        CGL3DSGraphic* figure = Read3dsFigure(ar);
        if (figure != m_p3dsModel) delete m_p3dsModel;
        m_p3dsModel = figure;
    }
    if (v > 14) ReadAll(ar, m_nViewState);
    if (v > 16) ReadAll(ar, m_nFlags);
    if (v > 18) ReadAll(ar, m_fModelOffsetX, m_fModelOffsetY, m_fModelOffsetZ, m_fModelRotX, m_fModelRotY, m_fModelRotZ);
    if (v > 20) ReadAll(ar, m_fAlpha);
    SerializeElementList(ar, m_lstChildren);
    SerializeElementList(ar, m_lstChildren2);
    SerializeElementList(ar, m_lstChildren3);
    checkChildLists();
    SerializeElementList(ar, m_lstLinks1);
    SerializeElementList(ar, m_lstLinks2);
    dropSelfReferences();
    if (m_pDxfData && m_pDxfData->m_bShow != 0) SetDisplayList(1);
}

void CGLElement::DropDeletedReferences(const CElementLoadTracker& tracker) {
    if (!tracker.HasDestroyed()) return;
    auto gone = [&tracker](const void* p) { return p && tracker.WasDestroyed(p); };
    for (CGLElement** field : {&m_pNextDevice, &m_pBranchNextDevice, &m_pBranchNextDevice2, &m_pPreviousDevice,
                               &m_pPreviousDevice2, &m_pPreviousDevice3, &m_pPreviousDevice4, &m_pPreviousBranchDevice,
                               &m_pPreviousBranchDevice2, &m_pLoad, &m_pLoad2, &m_pParent, &m_pGroup,
                               &m_pAttachedChild})
        if (gone(*field)) *field = nullptr;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2, &m_lstChildren3, &m_lstLinks1, &m_lstLinks2})
        tracker.DropDeletedFrom(*list);
    for (CObList* list : {&m_lstControlLinks1, &m_lstControlLinks2})
        for (POSITION p = list->GetHeadPosition(); p;) {
            POSITION at = p;
            auto* link = static_cast<CLinkInfo*>(list->GetNext(p));
            if (link && gone(link->m_pElement)) {
                list->RemoveAt(at);
                delete link;
            }
        }
    for (CMapStringToPtr* map : {&m_mapNamed1, &m_mapNamed2}) tracker.DropDeletedFrom(*map);
}
