/*
 * Runs a product carton from creation through routing, splitting and drawing to its saved record.
 * Product data arrives by record, product master or copy and lands in a table with one entry per
 * pack unit; choosing a unit then copies that entry into the size and form that the footprint and
 * drawing code read. So unit data has to be in place before the unit is chosen. Splitting asks the
 * document for new cartons, copies the product onto them and then corrects their quantity. A
 * quantity of -1 stands for a supply that is never used up.
 */
#include "devices/loads/boxes/GLBoxOfCarton.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/doc/KorvexDoc.h"
#include "core/TextHelpers.h"
#include "core/ElementGeometry.h"
#include "core/GeometryUtil.h"
#include "core/CollectionRoutines.h"
#include "core/ElementUtil.h"
#include "core/InstanceCounters.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/boxes/CartonMessages.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/RoundPrimitives.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

// The carton part does not depend on this schema number: SerializeCartonPart writes and tests a
// version number of its own.
KX_IMPLEMENT_SERIAL(CGLBoxOfCarton, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
// Indexed by the UNIT_ codes, so the order must follow the enum. The texts are also what the
// record stores as pack unit, and Draw compares against the same spellings.
const char* const kUnitNames[3] = {"BARA", "INNER", "OUTER"};
} // namespace

CGLBoxOfCarton::CGLBoxOfCarton() { CGLBoxOfCarton::Init(); }

// Init has to run first, since it clears the unit table and the texts; run later it would wipe the
// size stored below.
CGLBoxOfCarton::CGLBoxOfCarton(float x, float y, float z, CString name, CString barcode, int number,
                               float length, float height, float width, float red, float green, float blue,
                               CGLElement* parent) {
    CGLBoxOfCarton::Init();
    PlaceNewLoad(this, x, y, z, name, barcode, number, length, height, width, red, green, blue, parent);
    // Init left the carton in BARA, so its size is also filed under that unit. Otherwise choosing
    // BARA again through GetPackUnitInfo would replace the size with zeros.
    m_aUnit[UNIT_BARA].length = length;
    m_aUnit[UNIT_BARA].width = width;
    m_aUnit[UNIT_BARA].height = height;
    m_nGroupNumber = 0;
}

CGLElement* CGLBoxOfCarton::CreateInstance() {
    // The name takes the four right-hand digits of the count before it is raised, plus 10001.
    const int count = NextElementInstanceCount();
    // With count 7 the sum is 10007 and the name ends in "0007"; the 10000 keeps the leading
    // zeros. At count 10000 the digits are "0000" and from there on they repeat, while the element
    // number passed below stays the full count.
    const CString name = "Box_Of_Carton_" + FormatString("%d", count - 1 + 10001).Right(4);
    return new CGLBoxOfCarton(0.0f, 0.0f, 0.0f, name, "barcode001", count, m_fLength, m_fHeight, m_fWidth,
                              GetColor1Red(), GetColor1Green(), GetColor1Blue(), nullptr);
}

CGLBoxOfCarton::~CGLBoxOfCarton() {
    // The calls are qualified because a destructor runs this class's versions in any case. The
    // sheet and the borrowed drawing are dealt with while the carton's members still exist.
    CGLBoxOfCarton::DestroyProperties();
    // Only the carton's own drawing goes back to the element part, never a borrowed one.
    CGLBoxOfCarton::RestoreTexture();
    ReleaseLoadFromCarrier(this);
}

// Gives the carton its defaults, among them zero sizes for the three units. The set-aside drawing
// pointers are only cleared, nothing is put back, so a borrowed drawing has to be returned through
// RestoreTexture beforehand.
int CGLBoxOfCarton::Init() {
    m_strBunkiCode = m_strRouteInfo = "";
    m_pSavedDxfFile = nullptr;
    m_pSavedDxfData = nullptr;
    m_mapTraceCodes.RemoveAll();
    m_mapAttributes.RemoveAll();
    m_strExtraText1 = m_strExtraText2 = m_strExtraText3 = "";
    m_strTicketNumber = m_strGroupText = m_strSequenceId = "";
    for (CString& text : m_astrCategoryText) text = "";
    m_strDestBarcode = m_strKubun1 = m_strKubun3 = m_strPackKubun = "";
    m_nCartonValue = 0;
    m_nDivision = 6;
    m_strShiwakeCode = "UNKNOWN";
    m_bBatchLast = 0;
    m_nExtraValue1 = m_nExtraValue2 = m_nExtraValue3 = m_nExtraValue4 = 0;
    m_strProductCode = "none";
    m_strPackUnit = "BARA";
    m_nQuantity = 0;
    m_nInnersPerOuter = 0;
    m_nGroupNumber = 0;
    for (UnitData& unit : m_aUnit) unit = UnitData();
    m_strLoadingPosition = m_strLocationDivision = "";
    m_bHandOver = 0;
    m_nPurpose = 0;
    m_nCartonVersion = 19;
    // Colours 2 and 3 are the ones Draw uses for INNER and OUTER; colour 1 belongs to BARA and is
    // not set here.
    SetColor2(0.1f, 0.2f, 0.8f);
    SetColor3(0.8f, 0.2f, 0.1f);
    return 0;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLBoxOfCarton::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    SerializeCartonPart(ar);
}

namespace {
// The record order is height, length, width, unlike the length, width, height of the size methods.
// WriteSize and ReadSize must keep the same order or saved sizes change places.
void WriteSize(CArchive& ar, const CGLBoxOfCarton::UnitData& unit) { ar << unit.height << unit.length << unit.width; }
void ReadSize(CArchive& ar, CGLBoxOfCarton::UnitData& unit) { ar >> unit.height >> unit.length >> unit.width; }
int32_t ReadInt(CArchive& ar) {
    int32_t v = 0;
    ar >> v;
    return v;
}
// Reads texts that older records hold but the carton no longer keeps. Skipping the read would
// leave the archive in the wrong place for the fields after them.
void DropStrings(CArchive& ar, int count) {
    CString dropped;
    while (count--) ar >> dropped;
}
} // namespace

// Writing and reading must list the fields in the same order. A new field goes at the end of the
// stored part, with a higher version number and a matching test in the loading part, so that older
// records still load.
void CGLBoxOfCarton::SerializeCartonPart(CArchive& ar) {
    if (ar.IsStoring()) {
        m_nCartonVersion = 19;
        ar << int32_t(m_nCartonVersion) << m_strProductCode << m_strPackUnit << int32_t(m_nQuantity)
           << int32_t(m_aUnit[UNIT_INNER].pieces) << int32_t(m_nInnersPerOuter);
        WriteSize(ar, m_aUnit[UNIT_INNER]);
        WriteSize(ar, m_aUnit[UNIT_OUTER]);
        ar << int32_t(m_nExtraValue1) << int32_t(m_nExtraValue2) << int32_t(m_nExtraValue3);
        ar << m_strLoadingPosition << m_strLocationDivision;
        ar << int32_t(m_nExtraValue4) << int32_t(m_bHandOver) << int32_t(m_nGroupNumber);
        ar << m_strExtraText3 << m_strPackKubun << m_strShiwakeCode;
        ar << int32_t(m_bBatchLast) << int32_t(m_nDivision) << int32_t(m_nCartonValue);
        ar << m_strKubun1 << m_strKubun3 << m_strDestBarcode;
        for (const CString& text : m_astrCategoryText) ar << text;
        ar << m_strSequenceId << m_strGroupText << m_strTicketNumber;
        WriteSize(ar, m_aUnit[UNIT_BARA]);
        ModelPair().SerializeSaved(ar);
        ar << int32_t(m_nPurpose) << m_strRouteInfo << m_strBunkiCode;
        return;
    }
    // The version stays local: storing writes 19 whatever was loaded. A version 10 record, for
    // example, drops three texts and then five, reads up to the category texts and ends there; the
    // fields after them keep the values they had before loading.
    const int v = ReadInt(ar);
    ar >> m_strProductCode >> m_strPackUnit;
    m_nQuantity = ReadInt(ar);
    m_aUnit[UNIT_INNER].pieces = ReadInt(ar);
    m_nInnersPerOuter = ReadInt(ar);
    ReadSize(ar, m_aUnit[UNIT_INNER]);
    ReadSize(ar, m_aUnit[UNIT_OUTER]);
    m_nExtraValue1 = ReadInt(ar);
    m_nExtraValue2 = ReadInt(ar);
    m_nExtraValue3 = ReadInt(ar);
    // The loading position is kept as read; bank, bay and level come with the element part.
    ar >> m_strLoadingPosition >> m_strLocationDivision;
    m_nExtraValue4 = ReadInt(ar);
    m_bHandOver = ReadInt(ar);
    if (v < 13) DropStrings(ar, 3);
    if (v > 2) m_nGroupNumber = ReadInt(ar);
    if (v > 3) {
        ar >> m_strExtraText3 >> m_strPackKubun >> m_strShiwakeCode;
        m_bBatchLast = ReadInt(ar);
    }
    // Versions 5 to 11 hold five more texts at this point, so the place of this line among the
    // reads matters as much as its test.
    if (v > 4 && v < 12) DropStrings(ar, 5);
    if (v > 5) m_nDivision = ReadInt(ar);
    if (v > 6) m_nCartonValue = ReadInt(ar);
    if (v > 7) ar >> m_strKubun1 >> m_strKubun3;
    if (v > 8) ar >> m_strDestBarcode;
    if (v > 9)
        for (CString& text : m_astrCategoryText) ar >> text;
    if (v > 10) ar >> m_strSequenceId;
    if (v > 13) ar >> m_strGroupText >> m_strTicketNumber;
    if (v > 14) ReadSize(ar, m_aUnit[UNIT_BARA]);
    // The set-aside drawing pair has two layouts: version 16 uses the legacy one, 17 and above the
    // current one, and earlier records have none.
    if (v > 16) ModelPair().SerializeSaved(ar);
    else if (v == 16) ModelPair().ReadLegacySaved(ar);
    if (v > 17) m_nPurpose = ReadInt(ar);
    if (v > 18) ar >> m_strRouteInfo >> m_strBunkiCode;
    // The document gives access to the product master and creates new cartons. An archive without
    // a CKorvexDoc leaves the present pointer alone.
    if (auto* document = DynamicDownCast<CKorvexDoc>(ar.m_pDocument)) m_pDocument = document;
}

// ---- Element operations --------------------------------------------------------------------------

BOOL CGLBoxOfCarton::Reset() {
    // Product, quantity, trace codes and routing texts survive a reset.
    SetSelected(0);
    m_mapAttributes.RemoveAll();
    return 1;
}

void CGLBoxOfCarton::SetDivisionCount(int count) { m_nDivision = ClampDivision(count); }

// With a flag the pieces count in any unit, without one only loose pieces do. An INNER carton of
// 12 answers 12 for flag 1 and 0 for flag 0.
int CGLBoxOfCarton::CountChildren(int flag) {
    if (flag) return m_nQuantity;
    return m_strPackUnit == "BARA" ? m_nQuantity : 0;
}

// BARA is not compared: it is the answer for every text that is neither INNER nor OUTER, so the
// result is always a valid index into the unit table.
int CGLBoxOfCarton::GetPackUnit() {
    for (int unit = UNIT_INNER; unit <= UNIT_OUTER; ++unit)
        if (m_strPackUnit == kUnitNames[unit]) return unit;
    return UNIT_BARA;
}

// Overwrites the carton's current size and form with the table entry, so a unit whose data was
// never filled in gives a size of zero. A code out of range changes nothing.
void CGLBoxOfCarton::GetPackUnitInfo(int unit) {
    if (unit < UNIT_BARA || unit > UNIT_OUTER) return;
    m_strPackUnit = kUnitNames[unit];
    m_fLength = m_aUnit[unit].length;
    m_fHeight = m_aUnit[unit].height;
    m_fWidth = m_aUnit[unit].width;
    m_nForm = m_aUnit[unit].form;
}

void CGLBoxOfCarton::SetPackUnitText(CString text) {
    text.MakeUpper();
    m_strPackUnit = (text == "OUTER" || text == "INNER" || text == "BARA") ? text : CString("BARA");
    GetPackUnitInfo(m_strPackUnit == "OUTER" ? UNIT_OUTER : m_strPackUnit == "INNER" ? UNIT_INNER : UNIT_BARA);
}

// An empty ticket matches any ticket; a given one must be equal. CountChildProducts below uses the
// same test.
int CGLBoxOfCarton::SumChildProducts(CString code, CString ticket) {
    if (m_strProductCode != code || (!ticket.IsEmpty() && ticket != m_strTicketNumber)) return 0;
    return m_nQuantity;
}

// This takes pieces out, it does not just count them. From 10 pieces a request for 4 returns 4 and
// leaves 6; from 5 a request for 8 returns 5 and leaves 0. A quantity of -1 grants the full
// request and stays -1.
int CGLBoxOfCarton::CountChildProducts(CString code, CString ticket, int count) {
    if (m_strProductCode != code || (!ticket.IsEmpty() && ticket != m_strTicketNumber)) return 0;
    if (m_nQuantity == -1) return count;
    if (m_nQuantity < count) {
        int taken = std::max(m_nQuantity, 0);
        m_nQuantity = 0;
        return taken;
    }
    m_nQuantity -= count;
    return count;
}

// The carton's own route text goes first; only when it is empty is the carrier asked. A text
// already in the list is not added again.
void CGLBoxOfCarton::SetLoadRoute(CStringList* route) {
    if (!route) return;
    CString text = m_strRouteInfo;
    if (text.IsEmpty()) {
        if (!m_pParent) return;
        text = m_pParent->GetRouteText();
    }
    if (!text.IsEmpty() && !route->Find(text)) route->AddTail(text);
}

// Joins the keys only, each followed by a semicolon, so two codes give a text like "A;B;" and no
// codes give an empty text. The order is that of the map.
CString CGLBoxOfCarton::GetTraceCode() {
    CString joined, key, value;
    for (POSITION pos = m_mapTraceCodes.GetStartPosition(); pos;) {
        m_mapTraceCodes.GetNextAssoc(pos, key, value);
        joined += key + ";";
    }
    return joined;
}

void CGLBoxOfCarton::SetTraceCode(CString code) { AddTraceCode(m_mapTraceCodes, code); }

// Despite its name this is no test. CopyProductInfo shows the pairing: AddProductCode on the
// source with an empty map, then HasProductCode on the target with that map.
void CGLBoxOfCarton::HasProductCode(CMapStringToPtr* map) { AddTraceCodes(m_mapTraceCodes, map); }

void CGLBoxOfCarton::AddProductCode(CMapStringToPtr* map) {
    AddMissingTraceCodes(m_mapTraceCodes, map);
}

// The view point handed over here and in the two methods below is refreshed by
// UpdateWorldPosition, which Draw calls when the modified mark is pending. The numbers 1, 2 and 3
// select position, exit and centre.
void CGLBoxOfCarton::GetPosition(float* x, float* y, float* z) {
    GetCarriedLoadPoint(this, 1, m_fViewX, m_fViewY, m_fViewZ, x, y, z);
}

void CGLBoxOfCarton::GetExitPosition(float* x, float* y, float* z) {
    GetCarriedLoadPoint(this, 2, m_fViewX, m_fViewY, m_fViewZ, x, y, z);
}

void CGLBoxOfCarton::GetCenterPosition(float* x, float* y, float* z) {
    GetCarriedLoadPoint(this, 3, m_fViewX, m_fViewY, m_fViewZ, x, y, z);
}

// The footprint helpers answer for the carton as it is placed; code that needs the plain size, as
// Draw does, reads the members directly.
float CGLBoxOfCarton::GetLength() { return GetFootprintLengthOf(this, m_fLength, m_fWidth); }

float CGLBoxOfCarton::GetWidth() { return GetFootprintWidthOf(this, m_fLength, m_fWidth); }

float CGLBoxOfCarton::GetLengthFor(int kind) {
    return GetFootprintLengthAtOf(this, m_fLength, m_fWidth, float(kind));
}

void CGLBoxOfCarton::GetAttribute(int operation, CString key, CString* value) {
    // The map helper is given a string in any case, so a caller with no interest in the value may
    // pass null.
    CString scratch;
    AccessStringMap(m_mapAttributes, operation, key, value ? *value : scratch);
}

int CGLBoxOfCarton::IsBoxValue(int position) { return IsFlagCharSet(m_strBunkiCode, position); }

// Goes by its body, not its name: it hands the position to ClearFlagChar. SetBoxText below
// likewise takes no text but asks whether a range of flags is clear.
int CGLBoxOfCarton::SetBoxValue(int position) { return ClearFlagChar(m_strBunkiCode, position); }

int CGLBoxOfCarton::SetBoxText(int from, int to) { return FlagTextRangeIsClear(m_strBunkiCode, from, to); }

void CGLBoxOfCarton::SwapTexture(CDXFFileEntry* file, CDXFDataEntry* data) { ModelPair().Borrow(file, data); }

void CGLBoxOfCarton::RestoreTexture() { ModelPair().Restore(); }

BOOL CGLBoxOfCarton::GetSetAsideDrawing(CDXFFileEntry** file, CDXFDataEntry** data) {
    return ModelPair().GetSetAside(file, data);
}

void CGLBoxOfCarton::ForgetFailedRead() {
    ModelPair().LetGoOnFailedRead(m_pForeignDxfDrawing, m_pForeignDxfData);
    CGLElement::ForgetFailedRead();
}

// Kind 2 is the same field that GetPackKubun and SetKubunText2 use. Other kinds read as empty and
// are ignored when set.
CString CGLBoxOfCarton::GetKubunText(int kind) {
    switch (kind) {
    case 1: return m_strKubun1;
    case 2: return m_strPackKubun;
    case 3: return m_strKubun3;
    default: return CString();
    }
}

void CGLBoxOfCarton::SetKubunText(int kind, CString text) {
    switch (kind) {
    case 1: m_strKubun1 = text; break;
    case 2: m_strPackKubun = text; break;
    case 3: m_strKubun3 = text; break;
    default: break;
    }
}

double CGLBoxOfCarton::GetChildProductTotal() {
    CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
    if (!master) return 0.0;
    return master->GetUnitVolume(m_strProductCode, GetPackUnit()) * double(m_nQuantity);
}

// Both maps serve as sets, with null stored as value. Code "A1" with ticket "T7" gives the key
// "A1:T7" in mode 0 and "A1" in any other mode, while map2 is keyed by the product name. A product
// the master does not know is left out of both.
void CGLBoxOfCarton::ForEachChildList(CMapStringToPtr* map1, CMapStringToPtr* map2, int mode) {
    CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
    CString productName;
    if (!master || !master->GetProductName(m_strProductCode, productName)) return;
    const CString key = mode == 0 ? FormatString("%s:%s", m_strProductCode.c_str(), m_strTicketNumber.c_str())
                                  : m_strProductCode;
    void* existing = nullptr;
    if (map1 && !map1->Lookup(key, existing)) map1->SetAt(key, nullptr);
    if (map2 && !map2->Lookup(productName, existing)) map2->SetAt(productName, nullptr);
}

// Fills the table and the colours only. The carton's current size and form stay as they were until
// GetPackUnitInfo or SetPackUnitText is called.
void CGLBoxOfCarton::SetFromProductMaster(const CProductMaster& record) {
    for (int unit = UNIT_BARA; unit <= UNIT_OUTER; ++unit) {
        UnitData& data = m_aUnit[unit];
        record.GetUnitSize(unit, data.length, data.width, data.height);
        float red = 0, green = 0, blue = 0;
        record.GetUnitColor(unit, red, green, blue);
        if (unit == UNIT_BARA) SetColor1(red, green, blue);
        else if (unit == UNIT_INNER) SetColor2(red, green, blue);
        else SetColor3(red, green, blue);
        data.pieces = record.GetUnitCount(unit);
        data.form = record.GetUnitForm(unit);
    }
}

// ---- The carton's own operations -----------------------------------------------------------------

void CGLBoxOfCarton::SetCategoryText(int index, CString text) {
    if (index >= 0 && index < 3) m_astrCategoryText[index] = text;
}

CString CGLBoxOfCarton::GetCategoryText(int index) {
    return index >= 0 && index < 3 ? m_astrCategoryText[index] : CString();
}

void CGLBoxOfCarton::SetLoadingPosition(CString text) {
    CString stock;
    // The parser starts from the present bank, bay and level, so whatever it leaves untouched
    // keeps its value. The stock part of the text is not used.
    int bank = GetBank(), bay = GetBay(), level = GetLevel();
    ParseStockLocation(text, stock, bank, bay, level);
    SetBankBayLevel(bank, bay, level);
    m_strLoadingPosition = text;
}

// The unit is not checked here or in SetUnitSize, so it must be 0 to 2; the public size methods
// pass the UNIT_ constants.
void CGLBoxOfCarton::GetUnitSize(int unit, float* length, float* width, float* height) {
    *length = m_aUnit[unit].length;
    *width = m_aUnit[unit].width;
    *height = m_aUnit[unit].height;
}

void CGLBoxOfCarton::SetUnitSize(int unit, float length, float width, float height) {
    m_aUnit[unit].length = length;
    m_aUnit[unit].width = width;
    m_aUnit[unit].height = height;
}

// The array bound in the parameter is not enforced by the language: the caller must supply all 9
// rows of 2, the 18 values copied. SetTable16 needs 32 in the same way.
void CGLBoxOfCarton::SetTable9(const uint32_t values[9][2]) { std::copy(&values[0][0], &values[0][0] + 18, &m_aTable9[0][0]); }

void CGLBoxOfCarton::SetTable16(const uint32_t values[16][2]) {
    std::copy(&values[0][0], &values[0][0] + 32, &m_aTable16[0][0]);
}

// The quantity is copied in full, so a caller that divides a carton has to set the new quantity
// afterwards, as SplitOff and NewPack do.
void CGLBoxOfCarton::CopyProductInfo(CGLBoxOfCarton* target) {
    Copy(target);
    target->SetTable9(m_aTable9);
    target->SetTable16(m_aTable16);
    target->SetExtraValue1(m_nExtraValue1);
    target->SetExtraValue2(m_nExtraValue2);
    target->SetExtraValue3(m_nExtraValue3);
    target->SetProductCode(m_strProductCode);
    target->SetTicketNumber(m_strTicketNumber);
    target->SetQuantity(m_nQuantity);
    target->SetInnersPerOuter(m_nInnersPerOuter);
    for (int unit = UNIT_BARA; unit <= UNIT_OUTER; ++unit) {
        target->m_aUnit[unit] = m_aUnit[unit];
    }
    // The unit is set once the unit data is in place, so the copy takes its unit's size and form.
    target->SetPackUnitText(m_strPackUnit);
    // Going through the setter also works out the target's bank, bay and level from the text.
    target->SetLoadingPosition(m_strLoadingPosition);
    target->SetKubunText(1, m_strKubun1);
    target->SetKubunText(2, m_strPackKubun);
    target->SetKubunText(3, m_strKubun3);
    target->SetBarcode(GetBarcode());
    target->SetShiwakeCode(m_strShiwakeCode);
    // SetWorkMode stores the destination barcode text, which is why that field is passed.
    target->SetWorkMode(m_strDestBarcode);
    target->SetSequenceId(m_strSequenceId);
    CMapStringToPtr codes;
    AddProductCode(&codes);
    target->HasProductCode(&codes);
}

// The caller must be ready to get this same carton back. From 10 pieces, n = 3 gives a new carton
// of 3 and leaves 7 here, while n = 10 returns this carton unchanged, as does any positive n with
// a quantity of -1.
CGLBoxOfCarton* CGLBoxOfCarton::SplitOff(int n) {
    if (n <= 0) return nullptr;
    if (n >= m_nQuantity) return this;
    if (!m_pDocument) return nullptr;
    auto* part = static_cast<CGLBoxOfCarton*>(m_pDocument->CreateBoxOfCarton());
    CopyProductInfo(part);
    part->SetQuantity(n);
    m_nQuantity -= n;
    return part;
}

// Needs a document, which SplitIntoPacks checks first. The unit is set again after the copy so
// that the pack takes the size and form of its own unit.
CGLBoxOfCarton* CGLBoxOfCarton::NewPack(int quantity, const CString& unit) {
    auto* pack = static_cast<CGLBoxOfCarton*>(m_pDocument->CreateBoxOfCarton());
    CopyProductInfo(pack);
    pack->SetQuantity(quantity);
    pack->SetPackUnitText(unit);
    return pack;
}

// This carton keeps its quantity; only the new packs go to the list. A quantity of 0 adds none.
void CGLBoxOfCarton::SplitIntoPacks(const CString& unit, CObList* out) {
    if (!m_pDocument || !out) return;
    auto stop = [this](int message) {
        m_pDocument->ShowMessageBox(CartonSplitMessage(message));
        m_pDocument->StopWithError(0);
    };
    if (m_nQuantity < -1) {
        stop(441);
        return;
    }
    if (m_nQuantity == -1) {
        out->AddTail(NewPack(-1, unit));
        return;
    }
    // The names are compared in lower case, so "INNER" matches nothing and the method returns
    // without adding a pack. MakeLower works on a copy, which leaves the table's upper-case names
    // for NewPack.
    int code = -1;
    for (int u = UNIT_BARA; u <= UNIT_OUTER; ++u) {
        CString name = kUnitNames[u];
        if (unit == name.MakeLower()) code = u;
    }
    if (code < 0) return;
    const int packSize = m_aUnit[code].pieces;
    // A pack of no pieces could never use up the quantity: it is refused like a negative one.
    if (packSize <= 0) {
        // The message number follows the unit: 442 for BARA, 443 for INNER, 444 for OUTER.
        stop(442 + code);
        return;
    }
    // The last pack takes the rest: 25 pieces in packs of 10 become 10, 10 and 5. A positive pack
    // size makes the remainder shrink each time, so the loop ends.
    for (int remaining = m_nQuantity; remaining > 0;) {
        int quantity = std::min(packSize, remaining);
        out->AddTail(NewPack(quantity, kUnitNames[code]));
        remaining -= quantity;
    }
}

// The pack unit plays no part, so loose pieces and an outer case of one product and ticket are the
// same product.
bool CGLBoxOfCarton::IsSameProduct(CGLElement* element) {
    auto* other = DynamicDownCast<CGLBoxOfCarton>(element);
    return other && other->m_strProductCode == m_strProductCode && other->m_strTicketNumber == m_strTicketNumber;
}

// Adds up pieces, not cartons: a list holding cartons of 12 and 5 gives 17. Elements of other
// types are passed over.
int CGLBoxOfCarton::CountCartonsInList(CObList* list) {
    int total = 0;
    if (!list) return total;
    for (CObject* o : *list)
        if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(o)) total += carton->GetItemCount();
    return total;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLBoxOfCarton::UpdateWorldPosition(DrawingView* view) {
    CaptureLoadWorldPosition(m_localMatrix, view, m_fViewX, m_fViewY, m_fViewZ);
}

void CGLBoxOfCarton::Draw(DrawingView* view, int forced, int solid) {
    // A hidden carton leaves before the matrix is pushed; past the next line each path has to
    // reach the glPopMatrix at the end.
    if (!forced && !IsVisible()) return;
    bool drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid) != 0;
    // The pending mark is set when the carton changes carrier.
    if (TakeModifiedMark(this)) UpdateWorldPosition(view);
    if (drawBody) {
        // Names the shapes that follow with the carton's number for OpenGL selection.
        glLoadName(GLuint(m_nNumber));
        // An imported drawing replaces both the unit colour and the form.
        if (m_pDxfData && m_pDxfData->HasDrawing()) {
            DrawImportedModel(view);
        } else {
            if (m_strPackUnit == "BARA") SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            else if (m_strPackUnit == "INNER") SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
            else if (m_strPackUnit == "OUTER") SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
            // Comes after each SetGLColor, because a colour set later would hide the selection
            // colour.
            ApplySelectionColor();
            switch (m_nForm) {
            case 0:
                ::DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
                break;
            case 1:
                // Form 1 is a thin base with a smaller body on it. For length 400, height 300 and
                // width 200 the base is 15 high and the body 360 by 285 by 180, moved by 20, 15
                // and 10, so the height still adds up to 300. The inner push and pop keep that
                // shift from outlasting this form.
                glPushMatrix();
                SetGLColor(0.4f, 0.2f, m_fColor1B);
                ApplySelectionColor();
                ::DrawFloorBox(m_fLength, m_fHeight * 0.05, m_fWidth, solid);
                // The body takes colour 1 in every pack unit, replacing the unit colour chosen
                // above.
                SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
                ApplySelectionColor();
                glTranslatef(m_fLength * 0.05f, m_fHeight * 0.05f, m_fWidth * 0.05f);
                ::DrawFloorBox(m_fLength - m_fLength * 0.1, m_fHeight - m_fHeight * 0.05, m_fWidth - m_fWidth * 0.1,
                               solid);
                glPopMatrix();
                break;
            case 2:
                // The round form uses length and height only; the width has no effect on it.
                DrawCylinder(m_fLength, m_fHeight, m_nDivision, solid);
                break;
            default:
                break;
            }
        }
    }
    // Undoes the placement push from the prologue, also when no body was drawn.
    glPopMatrix();
}
