// The satellite-fork crane's settings, its flow-rack lanes (built, placed, removed, looked up),
// its model-file record and its property sheet.
#include "devices/cranes/GLSatFCrane.h"

#include <cmath>

#include "core/RandomValues.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/cranes/LocTable.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogSatF.h"
#include "propsheet/ParameterSheetBuilder.h"

// Keeps the settings of a crane whose lowest rack levels can hold sloping lanes, and turns those
// settings into lane elements stored in the rack cells. ApplyProperties copies the sheet into the
// settings, compares them with the shape of the last build and calls BuildFlowRackLanes when they
// differ. A pallet reaches a lane through the cell it carries: the two AddPalletToRack methods
// offer it to the lane in that cell first and to the base crane's store second. Lanes lie in the
// same lists as pallets, so code that walks a rack side has to tell them apart.
KX_IMPLEMENT_SERIAL(CGLSatFCrane, CGLCrane, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr float kDegreesToRadians = 3.141592f / 180.0f;
}  // namespace

// The qualified call runs this class's Init only; a further derived part does not exist yet during
// construction.
CGLSatFCrane::CGLSatFCrane() { CGLSatFCrane::Init(); }

CGLSatFCrane::~CGLSatFCrane() {
    while (!m_LocTable.IsEmpty()) delete m_LocTable.RemoveHead();
}

// Leaves the location table, the sheet's data-file name and the built shape as they are.
int CGLSatFCrane::Init() {
    m_nSatFVersion = kSatFVersion;
    m_bUseFlowRack = 0;
    m_fTopLevelLength = 2.0f;
    m_fFirstLevelLength = 3.0f;
    m_nFlowRackLevels = 4;
    m_fInclination = 5.0f;
    m_fSlideSpeed = 0.5f;
    m_nFirstLevelCapacity = 10;
    m_bAutoDeletePallet = 0;
    m_strLoadFileName.Empty();
    m_bLoadFileRead = 0;
    SetArmMode(1);
    return 1;
}

BOOL CGLSatFCrane::Reset() {
    CGLCrane::Reset();
    m_nArmSide = 1;
    m_bArmOut = 1;
    SetArmLoadLength(0.0f);
    m_strLoadFileName.Empty();
    // With the flag cleared, the next ApplyProperties reads the named data file again;
    // m_strDataFileName itself survives a reset.
    m_bLoadFileRead = 0;
    return 1;
}

bool CGLSatFCrane::IsLane(CObject* o) const { return DynamicDownCast<CGLShootConveyer>(o) != nullptr; }

// ---- Settings ---------------------------------------------------------------------------------------

bool CGLSatFCrane::LimitFlowRackLevelCount(int count) {
    if (count < 0) return false;
    // Zero levels also clears the use flag, so a flow rack is not left switched on without any
    // level.
    if (count == 0) {
        m_nFlowRackLevels = 0;
        m_bUseFlowRack = 0;
        return false;
    }
    // On a crane of 3 levels, 5 is stored as 3 and 2 stays 2; both return true.
    m_nFlowRackLevels = count > GetLevelCount() ? GetLevelCount() : count;
    return true;
}

// Besides the use flag this guards two divisions: GetLaneLength divides by the level count and
// GetLaneCapacity by the first level's length. Check it before calling either.
bool CGLSatFCrane::IsFlowRackValid() {
    return m_bUseFlowRack && m_nFlowRackLevels != 0 && m_fFirstLevelLength != 0.0f && m_fTopLevelLength != 0.0f;
}

// Lengths change by an equal step per level, the difference of the two settings divided by the
// level count. With first 3, top 2 and 4 levels the step is -0.25, so levels 1 to 4 get 3, 2.75,
// 2.5 and 2.25.
float CGLSatFCrane::GetLaneLength(int level) const {
    const float n = float(m_nFlowRackLevels);
    return m_fFirstLevelLength + float(level - 1) * (m_fTopLevelLength - m_fFirstLevelLength) / n;
}

int CGLSatFCrane::GetLaneCapacity(int level) const {
    if (level <= 1) return m_nFirstLevelCapacity;
    // Scales the first level's capacity by the length ratio and cuts off the fraction. With
    // lengths 3, 2.75, 2.5 and 2.25 and a first capacity of 10, the levels hold 10, 9, 8 and 7.
    return int(GetLaneLength(level) / m_fFirstLevelLength * float(m_nFirstLevelCapacity));
}

// ---- Lanes ------------------------------------------------------------------------------------------

CGLShootConveyer* CGLSatFCrane::GetLaneAt(int side, int bay, int level) {
    for (CObject* o : GetRackSide(side)) {
        auto* lane = DynamicDownCast<CGLShootConveyer>(o);
        if (lane && lane->GetBay() == bay && lane->GetLevel() == level) return lane;
    }
    return nullptr;
}

// Looks at the rack lists, not at the use flag: lanes still present count even while the flow rack
// is switched off.
bool CGLSatFCrane::HasLanes() {
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side))
            if (IsLane(o)) return true;
    return false;
}

// The values are matched to LaneShape by position, so their order must follow the struct's fields.
// A further setting that shapes the lanes belongs in both places, or changing it would not trigger
// a rebuild.
CGLSatFCrane::LaneShape CGLSatFCrane::CurrentShape() {
    return {m_bUseFlowRack,       m_nFlowRackLevels, GetBankCount(),     GetBayCount(),       m_nFirstLevelCapacity,
            m_fTopLevelLength,    m_fFirstLevelLength, m_fInclination, m_fSlideSpeed, GetRackCellLength(),
            GetRackCellWidth()};
}

void CGLSatFCrane::RemoveFlowRackLanes() {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    for (int bank = 1; bank <= GetBankCount(); ++bank)
        for (int level = 1; level <= m_nFlowRackLevels; ++level)
            for (int bay = 1; bay <= GetBayCount(); ++bay) {
                // The lookup goes by cell, not by type, so a plain pallet standing in a flow-rack
                // cell is removed as well.
                CGLElement* stored = FindStoredLoadAt(bank, bay, level);
                if (!stored) continue;
                RemoveReference(stored);
                stored->SetParent(nullptr);
                doc->RemoveElement(stored, 0);
            }
    // An all-zero shape has the use flag off and so never equals that of a valid flow rack; the
    // next apply with a valid one builds again.
    m_BuiltShape = LaneShape{};
}

bool CGLSatFCrane::BuildFlowRackLanes() {
    CKorvexDoc* doc = GetDocument();
    if (!doc || !IsFlowRackValid()) return false;
    // Comes after the checks, so a refused build leaves the present lanes untouched.
    RemoveFlowRackLanes();
    const float width = GetRackCellWidth();
    const float a = m_fInclination * kDegreesToRadians;
    for (int side = 1; side <= 2; ++side)
        for (int level = 1; level <= m_nFlowRackLevels; ++level)
            for (int bay = 1; bay <= GetBayCount(); ++bay) {
                CString location;
                // Area A, start number 1, side 2, bay 3, level 1 give "A-02-03-01"; the lane's
                // name and barcode put "FLOWRACK" and "bar" in front of it.
                location.Format("%s-%02d-%02d-%02d", (const char*)GetJobArea(), GetBankStartNumber() + side - 1, bay,
                                level);
                CString offered;
                const int number = doc->MakeUniqueName("FLOWRACK" + location, offered);
                auto* lane = new CGLShootConveyer(0.0f, 0.0f, 0.0f, "FLOWRACK" + location, number, doc);
                const float length = GetLaneLength(level);
                lane->SetStatusValue(0);
                lane->SetLength(length);
                lane->SetBoxLimit(GetLaneCapacity(level));
                // The lane is turned by 90 degrees into the cell, so its width is taken from the
                // cell's length and its own length runs across the rack.
                lane->SetWidth(GetRackCellLength());
                lane->SetSpeed(m_fSlideSpeed);
                lane->SetHeight(0.0f);
                lane->SetBankBayLevel(side, bay, level);
                lane->SetBarcode("bar" + location);
                // Half the difference between cell width and lane length, with opposite signs for
                // the two sides. A width of 2 and a length of 3 give -0.5 on side 1 and +0.5 on
                // side 2.
                const float dz = side == 1 ? (width - length) / 2.0f : (length - width) / 2.0f;
                lane->SetPosition(-width * std::sin(a), 0.0f, dz);
                lane->SetRotation(0.0f, side == 1 ? 90.0f : -90.0f, -m_fInclination);
                // Calls the base crane's store directly. This class's override would first look
                // for a lane in the cell to put the element on, but here the lane itself has to
                // fill the cell.
                const int stored = side == 1 ? CGLCrane::AddPalletToRack1(lane) : CGLCrane::AddPalletToRack2(lane);
                if (!stored) {
                    // The lane is not yet in the document at this point, so it can simply be
                    // deleted. Registering it before the store succeeded would leave the document
                    // with a dangling pointer.
                    delete lane;
                    continue;
                }
                doc->AddNewElement(lane);
            }
    m_BuiltShape = CurrentShape();
    return true;
}

CGLElement* CGLSatFCrane::LookUpBarcodeCell(const CString& barcode, int& bank, int& bay, int& level,
                                            int ignoreAnnounced) {
    // The cell is found into locals first, so bank, bay and level keep their values when null is
    // returned. TakeJobPallet relies on this to carry a pallet back to where it came from. Only
    // the first lane with the barcode is tried; if it is full, the result is null.
    int b = 0, y = 0, l = 0;
    CGLShootConveyer* lane = FindLaneOfBarcode(barcode, &b, &y, &l);
    if (!lane || lane->GetFreePlaces(ignoreAnnounced) <= 0) return nullptr;
    bank = b, bay = y, level = l;
    return lane;
}

CGLShootConveyer* CGLSatFCrane::FindLaneOfBarcode(const CString& barcode, int* bank, int* bay, int* level) {
    for (int b = 1; b <= GetBankCount(); ++b)
        for (int l = 1; l <= m_nFlowRackLevels; ++l)
            for (int y = 1; y <= GetBayCount(); ++y) {
                auto* lane = DynamicDownCast<CGLShootConveyer>(FindStoredLoadAt(b, y, l));
                if (!lane || lane->GetBarcode() != barcode) continue;
                // A non-null bank stands for all three pointers: callers pass either all of them
                // or none.
                if (bank) *bank = b, *bay = y, *level = l;
                return lane;
            }
    return nullptr;
}

bool CGLSatFCrane::PutLoadOnLane(CGLElement* pallet) {
    // The cell is the one written on the pallet, so its bank, bay and level must be set
    // beforehand. A cell that holds no lane gives false, and the caller falls back on the base
    // crane's store.
    auto* lane = DynamicDownCast<CGLShootConveyer>(FindStoredLoadAt(pallet->GetBank(), pallet->GetBay(),
                                                                    pallet->GetLevel()));
    if (!lane) return false;
    pallet->SetYRotation(0.0f);
    if (!lane->AcceptLoad(pallet)) return false;
    // While no simulation runs nothing would move the pallet down the lane, so it is packed to the
    // end at once.
    if (!GetDocument() || !GetDocument()->IsRunning()) lane->PackToEnd();
    // Counts off one pending delivery, and only after the lane has taken the pallet.
    lane->DecrementPendingCount();
    return true;
}

int CGLSatFCrane::AddPalletToRack1(CGLElement* pallet) {
    if (!pallet) return 0;
    // Ends the claim made by RequestTransferByBarcode; with the flag at 0 FindStoredLoadByBarcode
    // can offer the pallet again.
    pallet->SetTypeFlag(0);
    if (m_bUseFlowRack && PutLoadOnLane(pallet)) return 1;
    return CGLCrane::AddPalletToRack1(pallet);
}

int CGLSatFCrane::AddPalletToRack2(CGLElement* pallet) {
    if (!pallet) return 0;
    pallet->SetTypeFlag(0);
    if (m_bUseFlowRack && PutLoadOnLane(pallet)) return 1;
    return CGLCrane::AddPalletToRack2(pallet);
}

CGLElement* CGLSatFCrane::FindStoredLoadByBarcode(const CString& barcode) {
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* element = static_cast<CGLElement*>(o);
            // A flag other than 0 marks a pallet already promised to a transfer; skipping it keeps
            // two requests from getting the same one.
            if (element->GetTypeFlag() != 0) continue;
            if (m_bUseFlowRack && IsLane(o)) continue;
            if (element->GetBarcode() == barcode) return element;
        }
    return nullptr;
}

CGLElement* CGLSatFCrane::PickRandomRackSide() {
    std::vector<CGLElement*> stored;
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side))
            if (!IsLane(o)) stored.push_back(static_cast<CGLElement*>(o));
    if (stored.empty()) return nullptr;
    return stored[size_t(RandomIndex(int(stored.size()), 0))];
}

bool CGLSatFCrane::HasIOConnection() {
    for (CObject* o : GetIOSections()) {
        auto* section = dynamic_cast<CGLIOSection2*>(static_cast<CGLElement*>(o));
        if (section && section->GetDirection() == 1) return true;
    }
    // Lanes serve as exits too, so a crane without any output section still counts as connected
    // when it has one.
    return HasLanes();
}

bool CGLSatFCrane::FindLocationCode(CString text, CString& location) {
    for (int bank = 1; bank <= GetBankCount(); ++bank)
        for (int level = 1; level <= m_nFlowRackLevels; ++level)
            for (int bay = 1; bay <= GetBayCount(); ++bay) {
                CGLElement* stored = FindStoredLoadAt(bank, bay, level);
                // What lies on a lane is in the lane's child list, so only elements with children
                // are searched, and pallets standing directly in a cell are not reported.
                if (!stored || !stored->GetChildList()) continue;
                for (CObject* o : *stored->GetChildList()) {
                    if (!text.IsEmpty() && static_cast<CGLElement*>(o)->GetBarcode() != text) continue;
                    // Numbers are padded with blanks and the bank counts from 1: area A, bank 1,
                    // bay 3, level 2 give "A- 1- 3- 2".
                    location.Format("%s-%2d-%2d-%2d", (const char*)GetJobArea(), bank, bay, level);
                    return true;
                }
            }
    return false;
}

void CGLSatFCrane::DeleteStoredLoads() {
    CKorvexDoc* doc = GetDocument();
    if (doc) doc->BeginUndo();
    for (int side = 1; side <= 2; ++side) {
        CObList& list = GetRackSide(side);
        for (POSITION pos = list.GetTailPosition(); pos;) {
            // GetPrev moves pos on before the element is taken out, so the saved position can be
            // removed without breaking the walk.
            const POSITION at = pos;
            auto* element = static_cast<CGLElement*>(list.GetPrev(pos));
            if (IsLane(element)) continue;
            ClearCellLoad(side, element->GetBay(), element->GetLevel());
            list.RemoveAt(at);
            // Recorded before the document lets go of the element.
            if (doc) doc->RecordUndo(element, CUndoCommand::kDelete);
            if (doc) doc->RemoveElement(element, 0);
        }
    }
    if (doc) doc->EndUndo();
}

// ---- Record -----------------------------------------------------------------------------------------

void CGLSatFCrane::Serialize(CArchive& ar) {
    CGLCrane::Serialize(ar);
    if (ar.IsStoring()) {
        // The current version is written, not the one read, because lanes of an old record were
        // converted on reading and must not be converted a second time. Reading below has to keep
        // the same order and widths.
        ar << int32_t(kSatFVersion) << int32_t(m_bUseFlowRack) << m_fTopLevelLength << m_fFirstLevelLength
           << int32_t(m_nFlowRackLevels) << m_fInclination << m_fSlideSpeed << int32_t(m_nFirstLevelCapacity)
           << int32_t(m_bAutoDeletePallet);
        return;
    }
    int32_t version, used, levels, capacity, autoDelete;
    ar >> version >> used >> m_fTopLevelLength >> m_fFirstLevelLength >> levels >> m_fInclination >> m_fSlideSpeed >>
        capacity >> autoDelete;
    m_nSatFVersion = version;
    m_bUseFlowRack = used;
    m_nFlowRackLevels = levels;
    m_nFirstLevelCapacity = capacity;
    m_bAutoDeletePallet = autoDelete;
    // Needs the rack sides filled, hence after the base class has read its part.
    if (version < 2) ConvertOldLanes();
    // The lanes read are those of the settings read: an apply that changes none keeps them.
    m_BuiltShape = CurrentShape();
}

void CGLSatFCrane::ConvertOldLanes() {
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* lane = DynamicDownCast<CGLShootConveyer>(o);
            if (!lane) continue;
            lane->SetYRotation(lane->GetYRotation() - 90.0f);
            // Both values are fetched before SetPosition overwrites them, as they swap roles: x
            // -0.5 and y -0.17 become first coordinate -0.17 and third -0.5, the layout
            // BuildFlowRackLanes uses. A turn of 180 degrees becomes 90.
            const float x = lane->GetX(), y = lane->GetY();
            lane->SetPosition(y, 0.0f, x);
        }
}

// ---- Sheet ------------------------------------------------------------------------------------------

int CGLSatFCrane::EditProperties() { return OpenCraneSheet("Crane Parameters"); }

void CGLSatFCrane::AddCranePropertyPage(CParameterSheetBuilder* builder, CGeneralDialog* sheet) {
    CGLCrane::AddCranePropertyPage(builder, sheet);
    builder->SetSelect2(&m_bAutoDeletePallet, 11946, "IDS_AUTO_DELETE_PALLET", 11760, "IDS_DISABLE", 11803,
                        "IDS_ENABLE");
    // The load file is named in the general page's data-file row.
    builder->SetDataFile(&m_strDataFileName);
    auto* page = new CGeneralDialogSatF;
    CKorvexDoc* doc = GetDocument();
    page->m_bUseSlideRack = m_bUseFlowRack;
    // Lengths and speed are shown in the document's units and turned back in ApplyProperties;
    // without a document the stored values are shown as they are. The inclination stays in
    // degrees.
    page->m_fFirstLevelLength = doc ? float(doc->LengthToDisplayUnit(m_fFirstLevelLength)) : m_fFirstLevelLength;
    page->m_fTopLevelLength = doc ? float(doc->LengthToDisplayUnit(m_fTopLevelLength)) : m_fTopLevelLength;
    page->m_fIncline = m_fInclination;
    page->m_nLevelCount = m_nFlowRackLevels;
    page->m_nFirstLevelMaxCount = m_nFirstLevelCapacity;
    page->m_fSlideSpeed = doc ? float(doc->SpeedToDisplayUnit(m_fSlideSpeed)) : m_fSlideSpeed;
    if (doc) {
        page->m_strLengthUnit1 = page->m_strLengthUnit2 = doc->GetLengthUnitName();
        page->m_strSpeedUnit = doc->GetSpeedUnitName();
    }
    sheet->AddPage(page);
}

int CGLSatFCrane::ApplyProperties() {
    CGLCrane::ApplyProperties();
    CGeneralDialog* sheet = GetPropertySheet();
    if (!sheet) return 1;
    CKorvexDoc* doc = GetDocument();
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        // The sheet holds pages of several classes; the cast gives null for the others, and they
        // are passed over.
        auto* page = DynamicDownCast<CGeneralDialogSatF>(dynamic_cast<CObject*>(sheet->GetPage(i)));
        if (!page) continue;
        // Through the setters' limits: no lanes for missing levels, no negative sizes or speeds.
        m_bUseFlowRack = page->m_bUseSlideRack;
        SetFirstLevelLength(doc ? float(doc->LengthFromDisplayUnit(page->m_fFirstLevelLength)) : page->m_fFirstLevelLength);
        SetTopLevelLength(doc ? float(doc->LengthFromDisplayUnit(page->m_fTopLevelLength)) : page->m_fTopLevelLength);
        SetInclination(page->m_fIncline);
        // Must follow the assignment of the use flag: a count of 0 clears that flag, and the
        // sheet's tick would otherwise set it again.
        LimitFlowRackLevelCount(page->m_nLevelCount);
        SetFirstLevelCapacity(page->m_nFirstLevelMaxCount);
        SetSlideSpeed(doc ? float(doc->SpeedFromDisplayUnit(page->m_fSlideSpeed)) : page->m_fSlideSpeed);
    }
    // The flag set below keeps later applies from loading the same stock again, even under a new
    // name, until Reset clears it.
    if (!m_strDataFileName.IsEmpty() && m_strDataFileName != m_strLoadFileName && !m_bLoadFileRead) {
        m_strLoadFileName = m_strDataFileName;
        ReadLoadFile(m_strLoadFileName);
        m_strLoadFileName.Empty();
        m_bLoadFileRead = 1;
    }
    // Lanes are built anew only when what they are built from changed: an unrelated edit keeps
    // the lanes and the pallets on them.
    if (IsFlowRackValid() && (!(CurrentShape() == m_BuiltShape) || !HasLanes())) BuildFlowRackLanes();
    ResizeCellTables();
    return 1;
}

void CGLSatFCrane::DestroyProperties() {
    // The page added by this class is taken out first, while the sheet can still be reached, and
    // then the base class cleans up.
    if (CGeneralDialog* sheet = GetPropertySheet()) RemovePageOfClass(RUNTIME_CLASS(CGeneralDialogSatF), sheet);
    CGLCrane::DestroyProperties();
}
