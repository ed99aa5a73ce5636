/*
 * Turns the lines of a truck file into cartons, queues them in a waiting list the source owns, and
 * passes them one by one to the next device. LoadTruckFile resolves the path, reads the lines and
 * has AddCartonsFromRecord append the cartons. UpdateStep then works from the head of that list: a
 * carton belongs to the source until the next device accepts it, and only then joins the document.
 * An empty list puts the source to sleep, so code that queues cartons has to call WakeUp.
 * Serialize stores the waiting cartons with the model and still reads the older record layouts.
 */
#include "devices/loads/sources/GLSpecialPartSource.h"

#include "core/doc/ModelFolder.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementLoadTracker.h"
#include "core/GLElementCommands.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/TextHelpers.h"
#include "core/Vect3f.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/sources/SourceSlabs.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"
#include "fw/ui/UiHost.h"
#include "logic/ChooserDeviceRecords.h"
#include "wms/GLInTrack.h"

// The layout of the element's own data is told apart by the version number Serialize writes into
// the record, not by this schema number.
KX_IMPLEMENT_SERIAL(CGLSpecialPartSource, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Command 33113 places a special part source at the clicked floor point.
const AddDeviceOperation kAddSpecialPartSource(33113, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLSpecialPartSource(p.x, p.y, p.z, p.name, p.number, p.document);
});

constexpr const char* kTruckPort = "ControlConnect1";
constexpr int kContextMenuPopup = 109;
const char* const kText507 = "不存在卡车信息文件。";

// A text field brought to a fixed width: right-aligned, padded on the left with "0", cut to its
// first characters when longer (widths count bytes of the system code page).
CString FixedField(const CString& text, size_t width) {
    // The cut may come out shorter than the width, so the padding is measured on the cut text.
    // "123" at width 8 becomes "00000123".
    const std::string cut = fw::CutToSystemBytes(text.str(), width);
    const size_t used = fw::SystemByteLength(cut);
    // Both sizes are unsigned: the comparison keeps the difference from wrapping round to a huge
    // count.
    return CString(std::string(width > used ? width - used : 0, '0') + cut);
}

// The comma-separated fields of a truck record, taken from the front (a missing field is empty).
class RecordFields {
public:
    explicit RecordFields(const CString& line) : m_rest(line.str()) {}
    CString Next() {
        const size_t comma = m_rest.find(',');
        // With no comma left, comma is npos and substr takes the whole rest; m_rest then becomes
        // empty, so further calls give empty fields. "a,,b" yields "a", "", "b" and then "" from
        // there on.
        CString field(m_rest.substr(0, comma));
        m_rest = comma == std::string::npos ? std::string() : m_rest.substr(comma + 1);
        return field;
    }

private:
    std::string m_rest;
};

// The leading decimal number of a field (0 when none).
int LeadingInt(const CString& text) { return std::atoi(text.c_str()); }
float LeadingFloat(const CString& text) { return float(std::atof(text.c_str())); }
// Record sizes are in millimetres, model sizes in metres: "450" gives 0.45, an empty field 0.
float Metres(const CString& millimetres) { return LeadingFloat(millimetres) / 1000.0f; }

}  // namespace

CGLSpecialPartSource::CGLSpecialPartSource() { CGLSpecialPartSource::Init(); }

CGLSpecialPartSource::CGLSpecialPartSource(float x, float y, float z, const CString& name, int number,
                                           CKorvexDoc* document) {
    PlaceChooser(this, x, y, z, name, number, document);
    CGLSpecialPartSource::Init();
    // Set in this constructor only; a source made by the default constructor, as in
    // CreateInstance, does not get this barcode here.
    SetBarcode("barcode001");
}

CGLSpecialPartSource::~CGLSpecialPartSource() {
    // The list owns its cartons, so they are deleted even while the document closes; only the
    // notice to the parent is skipped then.
    DeleteWaitingLoads();
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_pParent) m_pParent->RemoveReference(this);
}

// Sets the built-in values, with the same colour for the source and its cartons. It has to run
// before the stored defaults are read, which may replace the size and colour of the source.
void CGLSpecialPartSource::InitSource() {
    m_fLoadAlpha = 1.0f;
    m_fLoadRed = 0.6f, m_fLoadGreen = 0.2f, m_fLoadBlue = 0.2f;
    m_nRecordVersion = kRecordVersion;
    m_strCurrentDestination = "UNKNOWN";
    SetDimensions(0.5f, 0.5f, 0.7f);
    SetColor1(0.6f, 0.2f, 0.2f);
}

int CGLSpecialPartSource::Init() {
    InitSource();
    // Holding Ctrl while a source is created keeps the built-in values; otherwise the stored
    // defaults are read over them (0 means read, not write).
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CGLSpecialPartSource::DeleteWaitingLoads() {
    // The cartons move to a local list and the member is emptied first, so a RemoveReference
    // arriving during a delete finds nothing to remove and cannot disturb the loop.
    CObList loads{10};
    for (CObject* o : m_lstWaitingLoads) loads.AddTail(o);
    m_lstWaitingLoads.RemoveAll();
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        // Without a parent, a destructor that reports to its parent, as this class's own does, has
        // nobody to call back.
        load->SetParent(nullptr);
        delete load;
    }
}

// The carton colour, translucency and current destination are kept.
BOOL CGLSpecialPartSource::Reset() {
    DeleteWaitingLoads();
    m_strDataFileName = "";
    return 1;
}

void CGLSpecialPartSource::RemoveReference(CGLElement* element) {
    // Called for elements that are not waiting too, hence the search. The pointer is dropped
    // without deleting the element.
    if (POSITION pos = m_lstWaitingLoads.Find(element)) m_lstWaitingLoads.RemoveAt(pos);
    CGLElement::RemoveReference(element);
}

void CGLSpecialPartSource::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    tracker.DropDeletedFrom(m_lstWaitingLoads);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLSpecialPartSource::Serialize(CArchive& ar) {
    // Reading and writing must keep the same field order, since the record carries no field names.
    // A new field goes at the end, under a higher kRecordVersion and a version test on reading.
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nRecordVersion = kRecordVersion;
        // The empty string and the two zeros hold the places that reading takes into text and
        // reserved; dropping them would shift the cartons that follow.
        ar << int32_t(m_nRecordVersion) << m_fLoadBlue << m_fLoadGreen << m_fLoadRed << m_strDataFileName << CString()
           << int32_t(0) << int32_t(0);
        SerializeObList(ar, m_lstWaitingLoads, RUNTIME_CLASS(CGLBoxOfCarton));
        ar << m_fLoadAlpha;
        return;
    }
    int32_t version = 0, reserved = 0;
    ar >> version;
    if (version < 1 || version > kRecordVersion)
        CArchive::Throw(CArchiveException::badSchema, "unknown special part source record version");
    // Versions 1 and 2 have six more integers before the colour, and version 1 another one after
    // it. They are read only to reach the next field.
    if (version <= 2)
        for (int i = 0; i < 6; ++i) ar >> reserved;
    ar >> m_fLoadBlue >> m_fLoadGreen >> m_fLoadRed;
    if (version == 1) ar >> reserved;
    CString text;
    ar >> m_strDataFileName >> text >> reserved >> reserved;
    if (version >= 3) {
        // The record replaces the cartons already waiting, which are owned here and have to be
        // deleted first.
        DeleteWaitingLoads();
        // Each carton's own record claims it (as every element's does): the list only keeps each
        // once.
        CObList read{10};
        SerializeObList(ar, read, RUNTIME_CLASS(CGLBoxOfCarton));
        for (CObject* o : read) {
            if (m_lstWaitingLoads.Find(o)) continue;
            m_lstWaitingLoads.AddTail(o);
            static_cast<CGLElement*>(o)->SetParent(this);
        }
    }
    // For older records m_fLoadAlpha keeps the value it had before reading, 1.0 in a newly built
    // source.
    if (version >= 4) ar >> m_fLoadAlpha;
    m_nRecordVersion = kRecordVersion;
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLSpecialPartSource::BuildParameterList(CPtrList* list) {
    // The base list comes first, because the two removals work on entries it has added.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    using S = CGLSpecialPartSource;
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &S::SetBarcodeText);
    AddStringParameter(list, "CurrentDestination", &S::GetCurrentDestination, &S::SetCurrentDestination);
}

void CGLSpecialPartSource::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Speed", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
}

// ---- Defaults ------------------------------------------------------------------------------------

float CGLSpecialPartSource::ParseFloatText(CString text) { return float(ParseProfileNumber(text.c_str())); }

CString CGLSpecialPartSource::FormatFloatText(float value) { return FormatProfileFloat(value); }

void CGLSpecialPartSource::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kDefaultsSection, path); });
}

void CGLSpecialPartSource::WriteDefaultParameters(CString section, CString file) {
    // Writing and reading go through the same helper and differ only in the flag of the target, so
    // both cover the same set of values.
    SyncSizeAndColourDefaults(this, ProfileTarget{section, file, true}, false);
}

void CGLSpecialPartSource::ReadDefaultParameters(CString section, CString file) {
    SyncSizeAndColourDefaults(this, ProfileTarget{section, file, false}, false);
}

// ---- Placement, drawing and creation -------------------------------------------------------------

void CGLSpecialPartSource::GetPosition(float* x, float* y, float* z) {
    CVect3f p(0.0f, 0.0f, 0.0f);
    // Converts the point in place, from the source's own frame to the world.
    PointToWorld(p);
    *x = float(p.x), *y = float(p.y), *z = float(p.z);
}

void CGLSpecialPartSource::UpdateWorldPosition(DrawingView* view) { RecordViewPosition(this, view); }

void CGLSpecialPartSource::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

void CGLSpecialPartSource::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        if (TakeModifiedMark(this)) UpdateWorldPosition(view);
        // In OpenGL selection mode this name identifies the slabs drawn next, so a pick leads back
        // to the element number.
        glLoadName(GLuint(GetElementNumber()));
        DrawSourceSlabs(*this, m_fColor1R, m_fColor1G, m_fColor1B, solid);
    }
    // Outside the if, so that the matrix stack is balanced even when the prologue says there is
    // nothing to draw.
    glPopMatrix();
}

CGLElement* CGLSpecialPartSource::CreateInstance() {
    const int count = NextInstanceCount("CGLSpecialPartSource");
    ++m_nInstanceCounter;
    auto* source = new CGLSpecialPartSource;
    // The name uses the counter of the object called, while the element number comes from the
    // count kept under the class name; the two can differ.
    source->SetDeviceNameEx(FormatInstanceName(kNamePrefix, m_nInstanceCounter), FALSE);
    source->SetElementNumberOnly(count);
    source->SetPosition(0.0f, 0.0f, 0.0f);
    return source;
}

// Beyond what the base copies, only the source's colour and size are passed on. The waiting
// cartons stay with their owner, and the carton colour, translucency and data file name are not
// handed over here.
void CGLSpecialPartSource::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    if (!target) return;
    target->SetColor1(m_fColor1R, m_fColor1G, m_fColor1B);
    target->SetDimensions(m_fLength, m_fWidth, m_fHeight);
}

// ---- Release step --------------------------------------------------------------------------------

void CGLSpecialPartSource::ShowControlElements(int shown) {
    if (GetControlLinks1().IsEmpty()) return;
    // The loop has no step of its own: GetNextControlLinkElement moves pos on. A link that gives
    // no element is passed over.
    for (POSITION pos = FindControlLink1(kTruckPort); pos;)
        if (CGLElement* e = GetNextControlLinkElement(kTruckPort, pos)) e->SetVisible(shown);
}

// Returns 0 when no release is attempted (base step refused, nothing waiting, no next device or
// too little room) and 1 once the carton has been offered, whether or not it was accepted.
BOOL CGLSpecialPartSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_lstWaitingLoads.IsEmpty()) {
        ShowControlElements(0);
        // Nothing waits until a truck or an order file brings cartons (a call that wakes it).
        FallAsleep();
        return 0;
    }
    ShowControlElements(1);
    if (!m_pNextDevice) return 0;
    auto* carton = static_cast<CGLElement*>(m_lstWaitingLoads.GetHead());
    // The comparison is strict: a carton of 0.45 m waits while the space is exactly 0.45 m.
    if (!(carton->GetLength() < m_pNextDevice->GetEntrySpace(this, carton))) return 0;
    // A refused carton stays at the head unchanged and is offered again in a later step.
    if (!m_pNextDevice->AcceptLoad(carton)) return 1;
    AssignPalletId(this, carton);
    // Looked up again rather than taken from the head: if accepting it has already removed it
    // through RemoveReference, the head is now another carton, which must stay.
    if (POSITION pos = m_lstWaitingLoads.Find(carton)) m_lstWaitingLoads.RemoveAt(pos);
    carton->SetTransparency(m_fLoadAlpha < 1.0f, m_fLoadAlpha);
    const CString destination = carton->GetDestination();
    // A destination the carton brought with it wins; the source's own fills in only for an empty
    // or "UNKNOWN" one.
    if (destination == "UNKNOWN" || destination.IsEmpty()) carton->SetDestination(GetDestination());
    if (m_pDocument) m_pDocument->AddElement(carton, 0);
    // Sent in the step that releases the last carton; the linked elements are hidden in the next
    // step that finds the list empty.
    if (m_lstWaitingLoads.IsEmpty()) NotifyInTrack(this);
    return 1;
}

// ---- Truck files ---------------------------------------------------------------------------------

CString CGLSpecialPartSource::ResolveTruckPath(const CString& path) const {
    CString file = path;
    // The in-track joins an empty folder and the name as "\NAME": the name alone.
    if ((file.Left(1) == "\\" || file.Left(1) == "/") && file.Mid(1).Find('\\') < 0 && file.Mid(1).Find('/') < 0)
        file = file.Mid(1);
    const CString named = ModelFilePath(m_pDocument, file);
    // A model brought from another machine names the truck files in the folder they had there;
    // when that folder does not hold the file, the one of the same name beside the model is read.
    if (fw::IsAbsolutePath(file) && !fw::FileExists(named)) {
        const CString beside = ModelFilePath(m_pDocument, fw::GetPathFileName(named));
        if (fw::FileExists(beside)) return beside;
    }
    // When neither place holds the file, the path first built is returned, and opening it fails in
    // the caller.
    return named;
}

BOOL CGLSpecialPartSource::LoadTruckFile(const CString& path) {
    WakeUp();
    // Kept as given, not as resolved, and set before the lines are read because
    // AddCartonsFromRecord prints it in its event line.
    m_strDataFileName = path;
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadTextLines(ResolveTruckPath(path), lines, readError)) {
        // The cartons of an earlier truck still waiting stay (they are unloaded as before).
        UiMessageBox(CString(kText507) + '\n', MB_OK);
        NotifyInTrack(this);
        return FALSE;
    }
    // A read error is only logged: the lines read before it still become cartons.
    if (readError && m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_READ, this, " Error : " + path + " Read Error. ");
    // The base name: between the last separator and the last point.
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    const int point = path.ReverseFind('.');
    // For "\IN\T0012.csv" slash is 3 and point 9, so five characters from index 4 give "T0012". A
    // name without a point, or with one only in its folder, gives an empty base name.
    const CString baseName = point > slash ? path.Mid(slash + 1, point - slash - 1) : CString();
    bool refused = false;
    for (const CString& line : lines)
        if (!line.IsEmpty() && AddCartonsFromRecord(baseName, line) < 0) refused = true;
    // Shown once after the loop, however many lines were refused; the result is still TRUE.
    if (refused) UiMessageBox(CString(kText507) + '\n', MB_OK);
    return TRUE;
}

int CGLSpecialPartSource::AddCartonsFromRecord(const CString& baseName, const CString& line) {
    // Fields are known only by their position, so the calls of Next() below must stay in record
    // order, including those whose value is not used.
    RecordFields f(line);
    f.Next();  // not used
    const CString location = FixedField(f.Next(), 8);
    const CString product = FixedField(f.Next(), 13);
    const CString productDivision = FixedField(f.Next(), 2);
    const CString department = FixedField(f.Next(), 4);
    const CString slip = FixedField(f.Next(), 13);
    const CString lineNumber = FixedField(f.Next(), 2);
    const CString sequence = FixedField(f.Next(), 2);
    // Each declarator is finished before the next starts, which keeps the fields in order; calls
    // placed as arguments of a single function would have no fixed order.
    const CString caseLength = f.Next(), caseWidth = f.Next(), caseHeight = f.Next();
    const int innersPerCase = LeadingInt(f.Next());
    const CString innerLength = f.Next(), innerWidth = f.Next(), innerHeight = f.Next();
    const int piecesPerInner = LeadingInt(f.Next());
    const float total = LeadingFloat(f.Next());
    const int cartons = LeadingInt(f.Next());
    // Tested before a carton is made, so a refused line leaves nothing behind. Written as a
    // negated range, the test also refuses a total that is not a number, and it keeps the
    // conversion to 64 bits within range. A carton count of zero or less passes and builds
    // nothing.
    if (cartons > kMaxCartonsPerLine || !(total >= -2147483648.0f && total < 2147483648.0f)) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_READ, this,
                                         FormatString(" Error : %s [%s] : %d cartons of %.0f pieces, at most %d cartons a line. ",
                                                      m_strDataFileName.c_str(), line.c_str(), cartons, double(total),
                                                      kMaxCartonsPerLine));
        return -1;
    }
    const CString locationDivision = FixedField(f.Next(), 1);
    const int handOver = LeadingInt(f.Next());
    const int group = LeadingInt(f.Next());
    const CString barcode = f.Next().Trim();
    // The order differs from the record's: the department, read fourth, goes last. The fixed
    // widths 13, 2, 13, 2, 2 and 4 make a code of 36 bytes.
    const CString code = product + productDivision + slip + lineNumber + sequence + department;
    // Counted in 64 bits: the pieces a carton holds may lie beyond int, and so may the rest.
    const int64_t perCarton = int64_t(piecesPerInner) * innersPerCase;
    int64_t remaining = int64_t(total);

    int built = 0;
    for (int i = 0; i < cartons; ++i) {
        // Full cartons come first and the rest goes into the next one. A total of 25 at 10 a
        // carton gives 10, 10, 5 and 0 over four cartons; over two it gives 10 and 10, and the
        // last 5 are not placed. The line's carton count decides how many are made, not the total.
        const int64_t taken = remaining >= perCarton ? perCarton : remaining;
        remaining -= taken;
        // Only the quantity given to the carton is limited to int; remaining has already been
        // reduced by the full amount.
        const int count = int(std::clamp<int64_t>(taken, INT32_MIN, INT32_MAX));
        CString name;
        const int number = m_pDocument ? m_pDocument->MakeUniqueName("BOX_OF_CARTON_", name) : 0;
        // The constructor takes height before width, unlike SetOuterSize below. It is given the
        // source's barcode, which a barcode in the record replaces.
        auto* carton = new CGLBoxOfCarton(0.0f, 0.0f, 0.0f, name, GetBarcode(), number, Metres(caseLength),
                                          Metres(caseHeight), Metres(caseWidth), m_fLoadRed, m_fLoadGreen,
                                          m_fLoadBlue, this);
        // The carton knows its document but is not added to it before UpdateStep releases it.
        carton->SetDocument(m_pDocument);
        carton->SetStatusValue(0);
        carton->SetParent(this);
        if (!barcode.IsEmpty()) carton->SetBarcode(barcode);
        carton->SetLoadingPosition(location);
        CString stock;
        // Starts from the carton's present values, so a part the location text does not set keeps
        // its value.
        int bank = carton->GetBank(), bay = carton->GetBay(), level = carton->GetLevel();
        ParseStockLocation(location, stock, bank, bay, level);
        carton->SetBankBayLevel(bank, bay, level);
        carton->SetProductCode(code);
        carton->SetOuterSize(Metres(caseLength), Metres(caseWidth), Metres(caseHeight));
        carton->SetInnersPerOuter(innersPerCase);
        carton->SetInnerSize(Metres(innerLength), Metres(innerWidth), Metres(innerHeight));
        carton->SetInnerPieces(piecesPerInner);
        carton->SetLocationDivision(locationDivision);
        // Only the last carton of a line is marked, and only when the line's hand-over field is 1.
        carton->SetPickState(handOver == 1 && i == cartons - 1 ? 1 : 0);
        carton->AddQuantity(count);
        carton->SetPackUnitText("OUTER");
        carton->SetGroupNumber(group);
        // Cartons from the same truck file share its base name as their sequence id.
        carton->SetSequenceId(baseName);
        // Added at the tail and released from the head, so cartons leave in file order, behind
        // those of an earlier truck.
        m_lstWaitingLoads.AddTail(carton);
        ++built;
    }
    if (built) WakeUp();
    return built;
}

void CGLSpecialPartSource::StopRun() {
    if (m_pDocument) m_pDocument->StopWithError(0);
}
