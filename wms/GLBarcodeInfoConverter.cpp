/*
 * Translates one text of a load while the load passes through. AcceptLoad fetches the source text
 * with GetItemText, looks it up with Convert, stores a hit with SetItemText and hands the load to
 * the next device within the same call, so the converter holds no load itself. Lookups use only
 * the table in memory, which is filled from the file when the sheet is applied, from the archive
 * when a model is loaded, or entry by entry through SetCode. A new table file name therefore has
 * no effect on conversion until LoadTable runs.
 */
#include "wms/GLBarcodeInfoConverter.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "core/CodeTableFile.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/GLElementCommands.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/TextHelpers.h"
#include "core/UserMessageSink.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/RoundPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"
#include "wms/ConvertItemPage.h"

KX_IMPLEMENT_SERIAL(CGLBarcodeInfoConverter, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kConverterStrings[] = {
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11465, "IDS_VISIBLE", "显示"},
    {11483, "IDS_COLOR", "颜色"},
};
// The count is computed from the array, so a new string needs only its row above.
const StringTableRegistrar kConverterStringsRegistrar(kConverterStrings,
                                                      sizeof(kConverterStrings) / sizeof(kConverterStrings[0]));

constexpr int kPopup = 111;
constexpr int kCylinderSegments = 16;

}  // namespace

// The call names its class because virtual dispatch in a constructor does not reach a derived
// class; a derived class has to run its own Init.
CGLBarcodeInfoConverter::CGLBarcodeInfoConverter() { CGLBarcodeInfoConverter::Init(); }

CGLBarcodeInfoConverter::~CGLBarcodeInfoConverter() = default;

int CGLBarcodeInfoConverter::Init() {
    m_nVersion = 1;
    SetDimensions(0.3f, 0.3f, 0.3f);
    m_fColor1R = 0.5f, m_fColor1G = 0.6f, m_fColor1B = 0.7f;
    m_nSourceItem = 0;
    m_nTargetItem = 0;
    m_strTableFile = kDefaultTableFile;
    // Stored defaults are read last so that they can replace the size and colour set above.
    // Holding Ctrl while the element is created keeps the built-in values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
    return 0;
}

// ---- Conversion ----------------------------------------------------------------------------------

BOOL CGLBarcodeInfoConverter::Convert(const char* key, CString& value) {
    // A null key is looked up as an empty text.
    return m_table.Lookup(key ? key : "", value) ? TRUE : FALSE;
}

// Only a CGLOricon yields a branch code; for other loads, and for an item number outside the list,
// the text is empty.
CString CGLBarcodeInfoConverter::GetItemText(CGLElement* load) {
    if (!load) return CString();
    switch (m_nSourceItem) {
    case kBarcode: return load->GetBarcode();
    case kSortCode: return load->GetShiwakeCode();
    case kDestination: return load->GetDestination();
    case kDivision1: return load->GetKubunText(1);
    case kDivision2: return load->GetKubunText(2);
    case kDivision3: return load->GetKubunText(3);
    case kBranchCode: return load->IsKindOf(RUNTIME_CLASS(CGLOricon)) ? load->GetBunkiCode() : CString();
    case kTargetBarcode: return load->GetShiwakeText();
    case kBankBayLevel: {
        int bank = 0, bay = 0, level = 0;
        load->GetBankBayLevel(&bank, &bay, &level);
        // Bank 1, bay 12, level 3 gives "01-12-03", so table keys for this item must carry the
        // same zero padding and dashes.
        return FormatString("%02d-%02d-%02d", bank, bay, level);
    }
    default: return CString();
    }
}

// Mirrors the cases of GetItemText. A branch code meant for a load that is not a CGLOricon is
// dropped, and an unknown target item changes nothing.
void CGLBarcodeInfoConverter::SetItemText(CGLElement* load, CString value) {
    if (!load) return;
    switch (m_nTargetItem) {
    case kBarcode: load->SetBarcode(value); break;
    case kSortCode: load->SetShiwakeCode(value); break;
    case kDestination: load->SetDestination(value); break;
    case kDivision1: load->SetKubunText(1, value); break;
    case kDivision2: load->SetKubunText(2, value); break;
    case kDivision3: load->SetKubunText(3, value); break;
    case kBranchCode:
        if (load->IsKindOf(RUNTIME_CLASS(CGLOricon))) load->SetBoxFlagText(value);
        break;
    case kTargetBarcode: load->SetWorkMode(value); break;
    case kBankBayLevel: {
        // An empty value reads nothing: the load keeps its place.
        int bank = 0, bay = 0, level = 0;
        load->GetBankBayLevel(&bank, &bay, &level);
        ParseBankBayLevel(value, bank, bay, level);
        load->SetBankBayLevel(bank, bay, level);
        break;
    }
    default: break;
    }
}

BOOL CGLBarcodeInfoConverter::AcceptLoad(CGLElement* load) {
    if (!m_pNextDevice || !load) return 0;
    CString value;
    // A text without a table entry leaves the load as it is, and it still passes on. The rewrite
    // comes before the hand-over so that the next device already sees the new text.
    if (Convert(GetItemText(load), value)) SetItemText(load, value);
    return m_pNextDevice->AcceptLoad(load);
}

// The converter has no room of its own: the question goes on to the next device with the original
// sender, and without a next device the answer is 0.
float CGLBarcodeInfoConverter::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    return m_pNextDevice ? m_pNextDevice->GetEntrySpace(sender, load) : 0.0f;
}

BOOL CGLBarcodeInfoConverter::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The && binds before the ?:, so the result is 1 only if the base step succeeds and the power
    // is on. The base step runs even with the power off.
    return CGLElement::UpdateStep(dt, logFlag, source) && m_bPower ? 1 : 0;
}

// ---- The table -----------------------------------------------------------------------------------

void CGLBarcodeInfoConverter::LoadTable() { ReadCodeTableFile(this, m_strTableFile, m_table); }

// Returns no path: it resets the name and empties the table without reading the file.
void CGLBarcodeInfoConverter::GetDataFilePath() {
    m_strTableFile = kDefaultTableFile;
    m_table.RemoveAll();
}

// ---- Record --------------------------------------------------------------------------------------

void CGLBarcodeInfoConverter::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strTableFile << int32_t(m_nSourceItem) << int32_t(m_nTargetItem);
    } else {
        int32_t version = 0, source = 0, target = 0;
        ar >> version;  // read and not kept
        ar >> m_strTableFile >> source >> target;
        m_nSourceItem = source;
        m_nTargetItem = target;
        // Emptied before reading, so that entries from before the load do not survive beside the
        // stored ones.
        m_table.RemoveAll();
    }
    // One call serves both directions. As the table itself is stored, a loaded model converts
    // without its table file.
    SerializeStringToStringMap(ar, m_table);
}

// ---- Parameters and defaults ---------------------------------------------------------------------

void CGLBarcodeInfoConverter::BuildGroupedParameterList(CPtrList* list) {
    // The common set has to be added first, since the loop then takes out the entries that do not
    // apply here.
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Color2", "Color3", "Form"}) RemoveParameter(list, name);
}

float CGLBarcodeInfoConverter::ParseFloat(const char* text) { return float(ParseProfileNumber(text)); }

CString CGLBarcodeInfoConverter::FormatFloat(float value) { return FormatProfileFloat(value); }

// Both callbacks end in SyncDefaultKeys and differ only in the direction flag they pass.
void CGLBarcodeInfoConverter::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kIniSection, path); },
        [this](const CString& path) { ReadDefaults(kIniSection, path); });
}

// One list of keys serves reading and writing, so the two cannot drift apart; a new default needs
// a line only here.
void CGLBarcodeInfoConverter::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLBarcodeInfoConverter;
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncColor1(t, this);
}

void CGLBarcodeInfoConverter::WriteDefaults(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLBarcodeInfoConverter::ReadDefaults(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing, creation, menu and sheet -----------------------------------------------------------

void CGLBarcodeInfoConverter::Draw(DrawingView* view, int showAll, int solid) {
    // Leaves before any matrix is pushed, so this path needs no pop.
    if (!m_bVisible && !showAll) return;
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // The radius is half the smaller side, which keeps the cylinder inside its footprint: 0.3
        // by 0.3 gives 0.15.
        DrawCylinder(0.5 * std::min(m_fLength, m_fWidth), m_fHeight, kCylinderSegments, solid);
    }
    // Runs whatever the prologue answered, which relies on the prologue pushing the matrix even
    // when it returns false.
    glPopMatrix();
}

CGLElement* CGLBarcodeInfoConverter::CreateInstance() {
    auto* converter = new CGLBarcodeInfoConverter;
    NameNewInstance(converter, "CGLBarcodeInfoConverter", kNamePrefix);
    return converter;
}

void CGLBarcodeInfoConverter::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup);
}

int CGLBarcodeInfoConverter::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "code info converter parameters", "Barcode Info Converter");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetDataFile(&m_strTableFile);
    // The rows receive the addresses of the members, so the converter has to outlive its sheet.
    AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
    m_pPropertySheet->CreateModeless(nullptr);
    auto* page = new CConvertItemPage;
    // The page works on its own copies of the two items; ApplyProperties brings them back.
    page->SetItems(m_nSourceItem, m_nTargetItem);
    m_pPropertySheet->AddPage(page);
    return 1;
}

int CGLBarcodeInfoConverter::ApplyProperties() {
    CGLElement::ApplyProperties();
    // LoadTable keeps entries that the file does not replace, so without this, rows deleted from
    // the file would live on. Codes set by SetCode or loaded with the model are dropped as well.
    m_table.RemoveAll();
    LoadTable();
    // Without an item page the source and target stay as they are.
    if (auto* page = FindSheetPage<CConvertItemPage>(m_pPropertySheet)) {
        m_nSourceItem = page->m_nSourceItem;
        m_nTargetItem = page->m_nTargetItem;
    }
    return 1;
}

void CGLBarcodeInfoConverter::DestroyProperties() {
    // The item page is taken out while the sheet pointer is still there, before the base class
    // does its own clean-up.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CConvertItemPage), m_pPropertySheet);
    CGLElement::DestroyProperties();
}
