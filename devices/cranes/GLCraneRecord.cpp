// The crane's defaults, the settings it copies onto another crane, its model-file record (version
// 31, older versions read with what they held, and the layout of files without the model header)
// and what it lets go of when it is deleted.
#include <cstdint>

#include "core/CountedMessageList.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/GLEditLocationBox.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"

namespace {

// The crane's cell tables hold a load and a status byte per bank, bay and level.
void CheckCellCounts(int banks, int bays, int levels) {
    // Each count is checked alone first, then their product. Widening the first factor makes the
    // whole product 64-bit: three counts of 2000 give 8,000,000,000, which a 32-bit int cannot
    // hold. With a zero or negative count there are no cells to multiply, so the second check is
    // skipped.
    for (int count : {banks, bays, levels}) CheckRecordCount(count, kMaxStorageCount, "crane count");
    if (banks > 0 && bays > 0 && levels > 0)
        CheckRecordCount(int64_t(banks) * bays * levels, kMaxStorageCells, "crane cell count");
}

// The work list: the archive's list form, every entry a message this list owns.
void SerializeWorkList(CArchive& ar, CObList& list) {
    if (ar.IsStoring()) {
        SerializeObList(ar, list);
        return;
    }
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    while (n--) {
        // The unique_ptr holds the entry until the list takes it, so a throw before that frees it.
        // A null entry is an error here: the throw ends the read, and entries read before it stay
        // in the list.
        std::unique_ptr<CMessage> message;
        ReadMessagePointer(ar, message);
        if (!message) CArchive::Throw(CArchiveException::badIndex, "null reference in a list");
        list.AddTail(message.release());
    }
}

void RecordElement(CArchive& ar, CGLElement*& element) {
    if (ar.IsStoring()) ar.WriteObject(element);
    else element = ar.ReadObjectOf<CGLElement>();
}

// An old colour block: three floats blue, green, red; all zeros leave the colour as it was.
void ReadLegacyColor(CArchive& ar, CGLElement* element, void (CGLElement::*set)(float, float, float)) {
    // The three are initialised from left to right, which keeps the file's order; as arguments of
    // one call their order would not be fixed.
    const float blue = ReadRecordFloat(ar), green = ReadRecordFloat(ar), red = ReadRecordFloat(ar);
    // The setter wants red first, so a block of 0.1, 0.7, 0.9 becomes red 0.9, green 0.7, blue
    // 0.1.
    if (blue != 0.0f || green != 0.0f || red != 0.0f) (element->*set)(red, green, blue);
}

}  // namespace

// Sets the starting values of a new crane. SerializeLegacyRecord also runs it before reading, so
// fields which that shorter record lacks end up with what is set here. The calls that size or
// rebuild tables come after the counts and cell sizes have been assigned.
int CGLCrane::Init() {
    CGLElement::Init();
    m_nCraneVersion = kCraneVersion;
    SetLength(0.8f);
    SetWidth(1.0f);
    SetHeight(5.0f);
    SetColor1(0.7f, 0.7f, 0.2f);
    SetColor2(0.7f, 0.7f, 0.2f);
    SetColor3(0.5f, 0.5f, 0.1f);
    m_fColor4[0] = 0.2f, m_fColor4[1] = 0.4f, m_fColor4[2] = 0.8f;
    m_fCraneVerticalSpeed = m_fCraneHorizontalSpeed = 0.7f;
    m_fCraneBaseLength = 1.7f, m_fCraneBaseHeight = 0.13f, m_fCraneBaseWidth = 0.2f;
    m_fCraneHeight = 5.0f;
    m_fCranePlatformLength = 1.2f, m_fCranePlatformHeight = 0.05f, m_fCranePlatformWidth = 1.1f;
    m_fRackCellLength = m_fRackCellHeight = m_fRackCellWidth = 1.1f;
    m_fRackSeperation = 2.3f;
    m_fCraneColumnDiameter = 0.15f;
    m_fBeamHeight = 0.1f;
    m_nBankCount = 2, m_nBayCount = 10, m_nLevelCount = 5;
    m_bTravelForward = m_bLiftUp = m_bTravelArrived = m_bLiftArrived = 0;
    m_fLiftPosition = m_fTravelPosition = 1.0f;
    m_nInputSectionMode = 0;
    m_nTargetBank = m_nTargetBay = m_nTargetLevel = 1;
    m_nJobState = 0;
    m_nGroupNo = 0;
    m_nSectionRows = 2, m_nSectionColumns = 10;
    m_pInputSection1 = m_pInputSection2 = m_pOutputSection1 = m_pOutputSection2 = nullptr;
    m_pSpareSection1 = m_pSpareSection2 = nullptr;
    for (auto& row : m_InputSectionTable)
        for (CGLElement*& entry : row) entry = nullptr;
    for (auto& row : m_OutputSectionTable)
        for (CGLElement*& entry : row) entry = nullptr;
    m_pJobPallet = nullptr;
    // A quarter of the cell height, here 1.1 * 0.25 = 0.275, so the cell height has to be set
    // first. Records of version 1 get their value by the same formula on reading.
    m_fRack1stLevelHeight = m_fRackCellHeight * 0.25f;
    m_strJobPalletName = "";
    m_nExitNo = 0;
    ResizeCellTables();
    m_BaraPalletSize[0] = 2.0f, m_BaraPalletSize[1] = 2.4f, m_BaraPalletSize[2] = 1.6f;
    m_BaraPalletColor[0] = 0.6f, m_BaraPalletColor[1] = 0.1f, m_BaraPalletColor[2] = 0.6f;
    m_nBaraPalletForm = 1;
    m_fReserved = 1.1f;
    m_nReserved1 = m_nReserved2 = m_nReserved3 = 0;
    SetForm(0);
    m_nForm2 = m_nForm3 = 0;
    // The height and depth are the ones ApplyProperties sets for arm mode 1, which is the mode
    // chosen on the next line.
    m_fCraneArmWidth = 1.1f, m_fCraneArmHeight = 0.01f, m_fCraneArmDepth = 0.5f;
    m_nArmMode = 1, m_nArmState = 0;
    m_fArmSpeed = 0.5f;
    m_fColor5[0] = 0.5f, m_fColor5[1] = 0.1f, m_fColor5[2] = 0.5f;
    m_fArmPosition = 0.0f;
    m_bArmOut = 1, m_nArmSide = 1;
    m_fArmMotionSpeed = 0.2f;
    m_fForkMotion = 0.0f, m_fArmLoadLength = 0.0f;
    m_fVAcceleration = m_fHAcceleration = 0.4f;
    m_fVSlowTime = m_fHSlowTime = 1.0f;
    m_fVSlowLength = m_fHSlowLength = 0.05f;
    m_fVUpAcceleration = m_fHUpAcceleration = 0.4f;
    m_fVStartSlowTime = m_fVStartSlowLength = m_fHStartSlowTime = m_fHStartSlowLength = 0.0f;
    SetMotionProfiles();
    m_strJobArea = "";
    m_nCraneNo = 1;
    m_pIOSection = nullptr;
    m_nStorageOrder = 0;
    m_bLevelHeightsEdited = 0;
    RebuildLevelTable();
    m_nBankStartNumber = 1;
    m_bRack1Visible = m_bRack2Visible = 1;
    m_OperationRate.RemoveAllStates();
    m_OperationRate.SetStateCount("稼働率", 0);
    m_nStorageLogic = m_nRetrievalLogic = m_nRetrievalOrder = 0;
    m_bReassignLocation = 1;
    RefreshDisabledCells();
    m_nLocationCode = 1, m_nLocationFlags = 17;
    m_nSelectionLogic = 0;
    m_bRetrievalTurn = 1;
    // Comes after the constants, so whatever it changes wins over them. With Ctrl held it is
    // skipped and the values above stand.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

void CGLCrane::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    auto* crane = DynamicDownCast<CGLCrane>(target);
    if (!crane) return;
    crane->SetVerticalSpeed(GetVerticalSpeed());
    crane->SetHorizontalSpeed(GetHorizontalSpeed());
    crane->SetColor1(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    crane->SetColor2(GetColor2Red(), GetColor2Green(), GetColor2Blue());
    crane->SetColor3(GetColor3Red(), GetColor3Green(), GetColor3Blue());
    crane->SetCraneBaseHeight(GetCraneBaseHeight());
    crane->SetCraneBaseLength(GetCraneBaseLength());
    crane->SetCraneBaseWidth(GetCraneBaseWidth());
    crane->SetCranePlatformHeight(GetCranePlatformHeight());
    crane->SetCranePlatformLength(GetCranePlatformLength());
    crane->SetCranePlatformWidth(GetCranePlatformWidth());
    crane->SetCraneColumnDiameter(GetCraneColumnDiameter());
    crane->SetRackCellHeight(GetRackCellHeight());
    crane->SetRackCellLength(GetRackCellLength());
    crane->SetRackCellWidth(GetRackCellWidth());
    crane->SetRackSeperation(GetRackSeperation());
    crane->SetLevelCount(GetLevelCount());
    crane->SetBankCount(GetBankCount());
    crane->SetBayCount(GetBayCount());
    crane->SetColor4Red(GetColor4Red());
    crane->SetColor4Green(GetColor4Green());
    crane->SetColor4Blue(GetColor4Blue());
    crane->SetBeamHeight(GetBeamHeight());
    crane->SetCraneHeight(GetCraneHeight());
    // Settings are copied, the working state is not: the target starts with lift and travel at 0
    // and carries no load.
    crane->SetLiftPosition(0.0f);
    crane->SetTravelPosition(0.0f);
    crane->SetLoad(nullptr);
}

// Empties the crane's message lists. Both readers call it before they fill those lists, so reading
// into a crane that already holds messages does not leave the old ones behind.
void CGLCrane::DeleteOwnedMessages() {
    DeleteUniqueLists();
    while (!m_WorkList.IsEmpty()) delete static_cast<CMessage*>(m_WorkList.RemoveHead());
}

void CGLCrane::RemoveOwnedElements() {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    // Only other elements of the model: a damaged file can name the crane itself in a link.
    auto removeList = [this, doc](CObList& list) {
        // The walk runs over a copy and the member is emptied first, so a removal that reaches
        // back into the crane finds no entry pointing at an element that is going away. removeOne
        // clears its pointer early for the same effect.
        CObList held(list);
        list.RemoveAll();
        for (CObject* o : held) {
            auto* element = static_cast<CGLElement*>(o);
            // The model is asked again before each removal, so an element that has already gone,
            // for instance because it was listed twice, is passed over.
            if (element != this && doc->IsInModel(element)) RemoveElementFromDocument(doc, element);
        }
    };
    auto removeOne = [this, doc](CGLElement*& element) {
        CGLElement* held = element;
        element = nullptr;
        if (held && held != this && doc->IsInModel(held)) RemoveElementFromDocument(doc, held);
    };
    removeList(GetRackSide(1));
    removeList(GetRackSide(2));
    removeList(m_IOSections);
    removeOne(m_pInputSection1);
    removeOne(m_pOutputSection1);
    removeOne(m_pInputSection2);
    removeOne(m_pOutputSection2);
    // Walks only the used part of the tables. This relies on both sizes lying within the array
    // bounds, which ClampSectionTableSize sees to after they are read from a record.
    for (int column = 0; column < m_nSectionColumns; ++column)
        for (int row = 0; row < m_nSectionRows; ++row) {
            removeOne(m_InputSectionTable[row][column]);
            removeOne(m_OutputSectionTable[row][column]);
        }
    // The load is reached through its accessors, so it is detached first and a local pointer is
    // passed to removeOne, which clears only that local.
    CGLElement* load = GetLoad();
    SetLoad(nullptr);
    removeOne(load);
    removeOne(m_pLoad2);
    removeOne(m_pJobPallet);
    m_pIOSection = nullptr;
    m_bMarkersShown = 0;
}

// Brings both sizes into 0 to kSectionRows and 0 to kSectionColumns. A negative size read from a
// file becomes 0, which makes the loops over the used part run zero times.
void CGLCrane::ClampSectionTableSize() {
    if (m_nSectionRows < 0) m_nSectionRows = 0;
    if (m_nSectionRows > kSectionRows) m_nSectionRows = kSectionRows;
    if (m_nSectionColumns < 0) m_nSectionColumns = 0;
    if (m_nSectionColumns > kSectionColumns) m_nSectionColumns = kSectionColumns;
}

void CGLCrane::SerializeSectionTables(CArchive& ar, int rows, int columns) {
    // The file holds the whole input table, then the whole output table, each column by column:
    // [0][0], [1][0], [0][1], [1][1] for two rows. Swapping the loops would put elements into the
    // wrong places when stored models are read.
    for (auto* table : {&m_InputSectionTable, &m_OutputSectionTable})
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row) RecordElement(ar, (*table)[row][column]);
}

void CGLCrane::SerializeOwnedMessages(CArchive& ar, CObList& list) { SerializeWorkList(ar, list); }

void CGLCrane::Serialize(CArchive& ar) {
    // The older layout is handled completely by SerializeLegacyRecord, in both directions and
    // without the base class's record.
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacyRecord(ar);
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) SerializeCurrentRecord(ar);
    else ReadCurrentRecord(ar);
}

// Writes the newest layout whatever version the crane was read from. ReadCurrentRecord must take
// the values in exactly this order. An added field belongs after the last versioned block and
// before the work list, together with a higher kCraneVersion and a matching version test in the
// reader.
void CGLCrane::SerializeCurrentRecord(CArchive& ar) {
    ar << int32_t(kCraneVersion);
    ar << int32_t(m_bTravelForward) << int32_t(m_bLiftUp) << int32_t(m_bTravelArrived) << int32_t(m_bLiftArrived)
       << int32_t(0);
    ar << m_fCraneBaseHeight << m_fCraneBaseLength << m_fCraneBaseWidth << m_fCraneColumnDiameter << m_fCraneHeight
       << m_fTravelPosition << m_fCraneHorizontalSpeed << m_fCranePlatformHeight << m_fCranePlatformLength
       << m_fCranePlatformWidth << m_fLiftPosition << m_fCraneVerticalSpeed;
    ar << m_fBeamHeight << m_fColor4[2] << m_fRackCellHeight << m_fRackCellLength << m_fRackCellWidth << m_fColor4[1]
       << m_fColor4[0] << m_fRackSeperation;
    ar << int32_t(m_nBankCount) << int32_t(m_nBayCount) << int32_t(m_nTargetBank) << int32_t(m_nTargetBay)
       << int32_t(m_nTargetLevel) << int32_t(m_nJobState) << int32_t(m_nLevelCount);
    for (CGLElement* element : {m_pInputSection1, m_pInputSection2, m_pOutputSection1, m_pOutputSection2, m_pJobPallet})
        ar.WriteObject(element);
    ar << m_strJobPalletName;
    SerializeCountedMessages(ar, m_lstUnique1);
    SerializeCountedMessages(ar, m_lstUnique2);
    ar << m_fRack1stLevelHeight << int32_t(m_nExitNo);
    // Written at full table size, not at the used size stored further down, so the reader knows
    // the number of references without a count.
    SerializeSectionTables(ar, kSectionRows, kSectionColumns);
    for (float v : m_BaraPalletSize) ar << v;
    for (float v : m_BaraPalletColor) ar << v;
    ar << int32_t(m_nBaraPalletForm) << int32_t(m_nGroupNo) << int32_t(m_nInputSectionMode);
    ar.WriteObject(m_pSpareSection1);
    ar.WriteObject(m_pSpareSection2);
    ar << int32_t(m_nSectionRows) << int32_t(m_nSectionColumns);
    ar << int32_t(m_nArmMode) << int32_t(m_nArmState) << m_fArmSpeed << m_fColor5[0] << m_fColor5[1] << m_fColor5[2]
       << m_fArmPosition << int32_t(m_bArmOut) << int32_t(m_nArmSide) << m_fForkMotion << m_fArmMotionSpeed
       << m_fArmLoadLength;
    ar << m_fVAcceleration << m_fVSlowTime << m_fVSlowLength << m_fHAcceleration << m_fHSlowTime << m_fHSlowLength;
    m_TravelMotion.Serialize(ar);
    m_LiftMotion.Serialize(ar);
    ar << m_fReserved << int32_t(m_nReserved1) << int32_t(m_nReserved2);
    ar << int32_t(m_nForm2) << int32_t(m_nForm3) << m_fCraneArmWidth << m_fCraneArmHeight << m_fCraneArmDepth;
    ar << int32_t(m_bReassignLocation);
    SerializeObList(ar, m_IOSections);
    ar << m_strJobArea << int32_t(m_nCraneNo);
    SerializeValueArray(ar, m_CellStatus);
    SerializeObList(ar, m_LocationMarkers);
    ar << int32_t(m_bMarkersShown);
    ar.WriteObject(m_pIOSection);
    ar << int32_t(m_nStorageOrder) << int32_t(m_bLevelHeightsEdited);
    SerializeValueArray(ar, m_BayTable);
    SerializeValueArray(ar, m_LevelTable);
    ar << int32_t(m_nBankStartNumber) << int32_t(m_bRack1Visible) << int32_t(m_bRack2Visible);
    // These two were already written in the arm block above, in the opposite order. The reader
    // takes both pairs, and from version 27 on the second one decides.
    ar << int32_t(m_nArmSide) << int32_t(m_bArmOut);
    ar << int32_t(m_nStorageLogic) << int32_t(m_nRetrievalLogic) << int32_t(m_nRetrievalOrder);
    ar << int32_t(m_nLocationCode) << int32_t(m_nLocationFlags);
    ar << int32_t(m_nSelectionLogic) << int32_t(m_bRetrievalTurn);
    ar << m_fHUpAcceleration << m_fHStartSlowTime << m_fHStartSlowLength << m_fVUpAcceleration << m_fVStartSlowTime
       << m_fVStartSlowLength;
    SerializeWorkList(ar, m_WorkList);
}

// Reads the values in the order SerializeCurrentRecord writes them, with later additions behind a
// test of the version that brought them: v > 7 means present from version 8 on. A field an old
// record lacks either keeps the value it had or is derived from others. A wrong test would shift
// the reads that follow.
void CGLCrane::ReadCurrentRecord(CArchive& ar) {
    auto readInt = [&ar] { return int(ReadRecordInt(ar)); };
    auto readFloat = [&ar] { return ReadRecordFloat(ar); };
    const int v = readInt();
    m_nCraneVersion = v;
    m_bTravelForward = readInt(), m_bLiftUp = readInt(), m_bTravelArrived = readInt(), m_bLiftArrived = readInt();
    readInt();  // always 0
    // Up to version 8, colours 1 to 3 were stored as blocks among the sizes, two here and the
    // third after the next floats. They must be read at these points even when they are all zero,
    // or the floats after them would be misread.
    if (v < 9) {
        ReadLegacyColor(ar, this, &CGLElement::SetColor1);
        ReadLegacyColor(ar, this, &CGLElement::SetColor2);
    }
    for (float* f : {&m_fCraneBaseHeight, &m_fCraneBaseLength, &m_fCraneBaseWidth, &m_fCraneColumnDiameter,
                     &m_fCraneHeight, &m_fTravelPosition, &m_fCraneHorizontalSpeed, &m_fCranePlatformHeight,
                     &m_fCranePlatformLength, &m_fCranePlatformWidth, &m_fLiftPosition, &m_fCraneVerticalSpeed})
        *f = readFloat();
    if (v < 9) ReadLegacyColor(ar, this, &CGLElement::SetColor3);
    for (float* f : {&m_fBeamHeight, &m_fColor4[2], &m_fRackCellHeight, &m_fRackCellLength, &m_fRackCellWidth,
                     &m_fColor4[1], &m_fColor4[0], &m_fRackSeperation})
        *f = readFloat();
    for (int* i : {&m_nBankCount, &m_nBayCount, &m_nTargetBank, &m_nTargetBay, &m_nTargetLevel, &m_nJobState,
                   &m_nLevelCount})
        *i = readInt();
    CheckCellCounts(m_nBankCount, m_nBayCount, m_nLevelCount);
    for (CGLElement** element :
         {&m_pInputSection1, &m_pInputSection2, &m_pOutputSection1, &m_pOutputSection2, &m_pJobPallet})
        RecordElement(ar, *element);
    ar >> m_strJobPalletName;
    DeleteOwnedMessages();
    SerializeCountedMessages(ar, m_lstUnique1);
    SerializeCountedMessages(ar, m_lstUnique2);
    if (v > 1) m_fRack1stLevelHeight = readFloat();
    else m_fRack1stLevelHeight = m_fRackCellHeight * 0.25f;
    if (v > 2) m_nExitNo = readInt();
    if (v > 3) {
        // Versions 4 to 6 stored 2 rows by 10 columns, 40 references over both tables; later ones
        // store the full size. Reading the wrong number would misplace the rest of the record.
        if (v < 7) SerializeSectionTables(ar, 2, 10);
        else SerializeSectionTables(ar, kSectionRows, kSectionColumns);
    }
    if (v > 4) {
        for (float& f : m_BaraPalletSize) f = readFloat();
        for (float& f : m_BaraPalletColor) f = readFloat();
        m_nBaraPalletForm = readInt();
    }
    if (v > 5) m_nGroupNo = readInt();
    if (v > 6) {
        m_nInputSectionMode = readInt();
        // The crane's input sections build their work the way the crane says.
        for (auto& row : m_InputSectionTable)
            for (CGLElement* entry : row)
                if (auto* input = DynamicDownCast<CGLInputSection>(entry)) input->SetWorkListMode(m_nInputSectionMode);
        RecordElement(ar, m_pSpareSection1);
        RecordElement(ar, m_pSpareSection2);
        m_nSectionRows = readInt();
        m_nSectionColumns = readInt();
        // The used part of the tables never reaches past them.
        ClampSectionTableSize();
    }
    if (v > 7) {
        SetArmMode(readInt());
        SetArmState(readInt());
        SetArmSpeed(readFloat());
        // This colour is stored red first, unlike the old blocks, and each value is read into its
        // own variable to keep that order.
        const float red = readFloat(), green = readFloat(), blue = readFloat();
        SetColor5(red, green, blue);
        SetArmPosition(readFloat());
        m_bArmOut = readInt();
        m_nArmSide = readInt();
        m_fForkMotion = readFloat();
        m_fArmMotionSpeed = readFloat();
        m_fArmLoadLength = readFloat();
    }
    if (v > 9) {
        for (float* f : {&m_fVAcceleration, &m_fVSlowTime, &m_fVSlowLength, &m_fHAcceleration, &m_fHSlowTime,
                         &m_fHSlowLength})
            *f = readFloat();
        m_TravelMotion.Serialize(ar);
        m_LiftMotion.Serialize(ar);
    }
    if (v > 10) {
        m_fReserved = readFloat();
        m_nReserved1 = readInt();
        m_nReserved2 = readInt();
    }
    if (v > 11) {
        m_nForm2 = readInt();
        m_nForm3 = readInt();
        m_fCraneArmWidth = readFloat();
        m_fCraneArmHeight = readFloat();
        m_fCraneArmDepth = readFloat();
    }
    if (v > 12) m_bReassignLocation = readInt();
    if (v > 13) SerializeObList(ar, m_IOSections, RUNTIME_CLASS(CGLElement));
    if (v > 14) {
        ar >> m_strJobArea;
        m_nCraneNo = readInt();
    }
    if (v > 15) {
        SerializeValueArray(ar, m_CellStatus);
        SerializeObList(ar, m_LocationMarkers, RUNTIME_CLASS(CGLEditLocationBox));
        m_bMarkersShown = readInt();
        // Versions 16 and 17 hold status values, but these are not kept. They still have to be
        // read to reach the next field; the array keeps its size and is filled with 0.
        if (v < 18)
            for (int i = 0; i < m_CellStatus.GetSize(); ++i) m_CellStatus[i] = 0;
    } else {
        RefreshDisabledCells();
    }
    if (v > 16) RecordElement(ar, m_pIOSection);
    if (v > 18) {
        m_nStorageOrder = readInt();
        // A 2 from versions 19 to 25 is turned into 4. From version 26 on, a 2 stays 2.
        if (v < 26 && m_nStorageOrder == 2) m_nStorageOrder = 4;
    }
    if (v > 19) {
        m_bLevelHeightsEdited = readInt();
        SerializeValueArray(ar, m_BayTable);
        SerializeValueArray(ar, m_LevelTable);
    } else {
        RebuildLevelTable();
    }
    if (v < 21 && GetForm() == 1) SetForm(0);
    if (v == 22) {
        // A block of that version only, read and dropped.
        for (int i = 0; i < 3; ++i) readInt();
        for (int i = 0; i < 2; ++i) {
            CObList dropped;
            SerializeObList(ar, dropped, nullptr);
        }
        for (int i = 0; i < 4; ++i) readInt();
    }
    // Records of versions 15 to 23 lack the start number, so it follows from the crane number read
    // above, two banks to a crane: crane 1 starts at 1, crane 2 at 3, crane 3 at 5. Still older
    // ones hold no crane number either and keep the value already set.
    if (v >= 24) m_nBankStartNumber = readInt();
    else if (v >= 15) m_nBankStartNumber = 2 * m_nCraneNo - 1;
    if (v >= 25) {
        m_bRack1Visible = readInt();
        m_bRack2Visible = readInt();
    }
    if (v >= 27) {
        m_nArmSide = readInt();
        m_bArmOut = readInt();
    }
    if (v >= 28) {
        m_nStorageLogic = readInt();
        m_nRetrievalLogic = readInt();
        m_nRetrievalOrder = readInt();
    }
    if (v >= 29) {
        m_nLocationCode = readInt();
        m_nLocationFlags = readInt();
    }
    if (v >= 30) {
        m_nSelectionLogic = readInt();
        m_bRetrievalTurn = readInt();
    }
    if (v >= 31) {
        for (float* f : {&m_fHUpAcceleration, &m_fHStartSlowTime, &m_fHStartSlowLength, &m_fVUpAcceleration,
                         &m_fVStartSlowTime, &m_fVStartSlowLength})
            *f = readFloat();
    } else {
        // Older records hold one acceleration per axis. It is copied into the Up member too, so
        // 0.4 gives 0.4 in both, and the slow-start lengths and times become 0.
        m_fHUpAcceleration = m_fHAcceleration;
        m_fVUpAcceleration = m_fVAcceleration;
        m_fHStartSlowTime = m_fHStartSlowLength = m_fVStartSlowTime = m_fVStartSlowLength = 0.0f;
    }
    m_nCraneVersion = kCraneVersion;
    // The height the carriage was travelling to: the saved lift motion's target, or where it stands
    // in records without the motion.
    SetDestinationForLift(v > 9 ? m_LiftMotion.m_dTarget : double(m_fLiftPosition));
    // The document has to be set first, because ReportPalletsWithoutCell returns silently without
    // one. That report also has to follow PlaceStoredPallets, since it compares the listed pallets
    // with what their cells hold.
    if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
    PlaceStoredPallets(false);
    ReportPalletsWithoutCell();
    // Markers that came with the file are cleared away by OnModelLoaded, so that call is asked for
    // only when there are some or the flag says they were shown.
    if (m_bMarkersShown || !m_LocationMarkers.IsEmpty()) RunWhenModelBound(ar);
    SerializeWorkList(ar, m_WorkList);
}

void CGLCrane::RunWhenModelBound(CArchive& ar) {
    // Guards against asking twice for the same load; OnModelLoaded resets it. Without a document
    // nothing is asked for and the flag stays false, so a later call can try again.
    if (m_bBoundCallAsked) return;
    CKorvexDoc* doc = RecordDocument(ar);
    if (!doc) return;
    doc->AddPostLoadFixup(this);
    m_bBoundCallAsked = true;
}

void CGLCrane::OnModelLoaded() {
    m_bBoundCallAsked = false;
    m_bMarkersShown = 0;
    RemoveLocationMarkers();
}

void CGLCrane::ReportPalletsWithoutCell() {
    // A pallet a file lists on a side whose cell it does not hold stays listed, but no job reaches
    // it: each is told, so that nobody is misled by it.
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* pallet = static_cast<CGLElement*>(o);
            // The cell must hold this very pallet. If two pallets are listed for bay 3, level 2 of
            // one side, at most one of them is the cell's load and the other is reported; an empty
            // cell leads to a report as well.
            if (GetCellLoad(side, pallet->GetBay(), pallet->GetLevel()) == pallet) continue;
            doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_DEVICE_DATA, this,
                                 FormatString(" %s Not In Its Location %d-%d-%d", pallet->GetName().c_str(), side,
                                              pallet->GetBay(), pallet->GetLevel()));
        }
}

// Stores and reads with the same calls, so one field order serves both. The record carries no
// crane version number, so a field added, removed or moved would make existing files of this
// layout unreadable.
void CGLCrane::SerializeLegacyRecord(CArchive& ar) {
    if (!ar.IsStoring()) {
        // Many settings are not in this record; Init supplies them before the stored values
        // replace some.
        Init();
        ar.GetObjectSchema();
    }
    int unused = 0;
    for (int* i : {&m_bTravelForward, &m_bLiftUp, &m_bTravelArrived, &m_bLiftArrived, &unused}) RecordInt(ar, *i);
    for (float* f : {&m_fCraneBaseHeight, &m_fCraneBaseLength, &m_fCraneBaseWidth, &m_fCraneColumnDiameter,
                     &m_fCraneHeight, &m_fTravelPosition, &m_fCraneHorizontalSpeed, &m_fCranePlatformHeight,
                     &m_fCranePlatformLength, &m_fCranePlatformWidth, &m_fLiftPosition, &m_fCraneVerticalSpeed})
        RecordFloat(ar, *f);
    for (float* f : {&m_fBeamHeight, &m_fColor4[2], &m_fRackCellHeight, &m_fRackCellLength, &m_fRackCellWidth,
                     &m_fColor4[1], &m_fColor4[0], &m_fRackSeperation})
        RecordFloat(ar, *f);
    for (int* i : {&m_nBankCount, &m_nBayCount, &m_nTargetBank, &m_nTargetBay, &m_nTargetLevel, &m_nJobState,
                   &m_nLevelCount})
        RecordInt(ar, *i);
    if (!ar.IsStoring()) CheckCellCounts(m_nBankCount, m_nBayCount, m_nLevelCount);
    for (CGLElement** element :
         {&m_pInputSection1, &m_pInputSection2, &m_pOutputSection1, &m_pOutputSection2, &m_pJobPallet})
        RecordElement(ar, *element);
    RecordString(ar, m_strJobPalletName);
    if (!ar.IsStoring()) DeleteOwnedMessages();
    SerializeCountedMessages(ar, m_lstUnique1);
    SerializeCountedMessages(ar, m_lstUnique2);
    if (!ar.IsStoring()) {
        // This record has no saved motion, so the carriage's present height is taken as its
        // destination.
        SetDestinationForLift(m_fLiftPosition);
        if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
        PlaceStoredPallets(false);
        ReportPalletsWithoutCell();
        if (m_bMarkersShown || !m_LocationMarkers.IsEmpty()) RunWhenModelBound(ar);
    }
    SerializeWorkList(ar, m_WorkList);
}
