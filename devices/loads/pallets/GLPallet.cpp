/*
 * Keeps a pallet that carries loads in m_lstChildren, with a stacking cursor that knows how much
 * room is left on its deck. A new pallet takes built-in values first, then the defaults of the
 * settings file (replayed from memory while that file is unchanged), then its place and identity.
 * Questions about the contents are mostly answered by asking each load in turn and adding up. A
 * load taken off leaves a filler, and RebuildLayout closes the gaps. The record carries its own
 * version number, and reading takes just the fields that version had. Deletion of loads goes
 * through the document where there is one.
 */
#include "devices/loads/pallets/GLPallet.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "core/doc/KorvexDoc.h"
#include "core/CollectionRoutines.h"
#include "core/DummyBox.h"
#include "core/ElementGeometry.h"
#include "core/ElementUtil.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ProfileFile.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// The schema number stays apart from the record version: changes of layout are told by the number
// Serialize stores in the record itself.
KX_IMPLEMENT_SERIAL(CGLPallet, CGLElement, 1)

// Command 32833 places a pallet, carried by nothing, at the clicked point.
static const AddDeviceOperation kAddPallet(32833, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLPallet(p.x, p.y, p.z, p.name, p.number, p.document, nullptr);
});

namespace {

// One thirtieth of a side, kept out of the free room along the length and the width; the height
// has no such margin.
constexpr float kDeckMargin = 0.033333335f;

} // namespace

// The qualified call states what holds in any constructor: an override of Init in a derived class
// is not reached from here.
CGLPallet::CGLPallet() { CGLPallet::Init(); }

CGLPallet::CGLPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent)
    : CGLPallet(x, y, z, std::move(name), number, document, parent, false) {}

// For a maker that sets limit, size, colours and form itself: those keys are left out of the
// defaults, so until the maker acts the pallet has the built-in values, such as 1 x 1 x 1 for the
// size.
CGLPallet::CGLPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent,
                     SizedByMaker)
    : CGLPallet(x, y, z, std::move(name), number, document, parent, true) {}

CGLPallet::CGLPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent,
                     bool sizedByMaker) {
    // Must come before SyncDefaults, whose values are meant to replace the built-in ones; the
    // other way round the settings would be lost.
    SetBuiltInValues();
    // Ctrl held while a pallet is created keeps the built-in values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaults(0, sizedByMaker);
    SetPosition(x, y, z);
    m_strName = std::move(name);
    m_nNumber = number;
    m_pDocument = document;
    // The parent is only noted here; entering the pallet in one of the parent's lists is not part
    // of construction.
    m_pParent = parent;
}

CGLPallet::~CGLPallet() {
    // The pallet's own drawing goes back in place (when a pair was borrowed) before the element
    // part releases its pair.
    ModelPair().Restore();
    // The pending list and its entries belong to the pallet, so they go whether or not the
    // document is closing.
    DeleteObListAndItems(m_pPendingList);
    m_pPendingList = nullptr;
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // Has to run while m_pParent is still set, since ReleaseChildren may need the carrier to
        // let go of the loads as well.
        ReleaseChildren(true);
        if (m_pParent) {
            m_pParent->RemoveReference(this);
            m_pParent = nullptr;
        }
    }
    // Fillers left in the held list belong to the pallet alone. (While the document closes, its
    // carriers have given theirs up already, and the loads may be gone: the lists are not walked.)
    if (m_pDocument && !m_pDocument->IsClosing()) DeleteDummyObjects(m_lstChildren2, m_pDocument);
}

int CGLPallet::Init() {
    SetBuiltInValues();
    // Ctrl held while a pallet is created keeps the built-in values.
    if (!GetUiHost().IsCtrlHeld()) CGLPallet::SyncDefaultParameters(0);
    return 0;
}

// Overwrites the pointers to the pending list and the set-aside drawing without releasing
// anything, so it suits an object that holds neither yet.
void CGLPallet::SetBuiltInValues() {
    m_nPalletVersion = kCurrentVersion;
    m_bLimit = 0;
    m_bFull = 0;
    m_nMaxCount = 0;
    m_fChildLength = 0.3f, m_fChildWidth = 0.3f, m_fChildHeight = 0.2f;
    m_nFillerCount = 0;
    m_bCompactOnRemoval = 1;
    m_fLoadOffsetY = 0;
    m_nDollyMode = 0;
    m_strShiwakeText = m_strBatchID = m_strShiwakeCode = m_strRouteInfo = m_strBunkiCode = "";
    m_pPendingList = nullptr;
    m_bMarked = m_bShowPending = m_bShowMarked = 0;
    m_fXGap = 0.02f, m_fYGap = 0.0f, m_fZGap = 0.02f;
    m_nStateFlags = m_nPurpose = m_nLoadInfo = 0;
    m_pSavedDxfFile = nullptr;
    m_pSavedDxfData = nullptr;
    m_nTakeOutDirection = m_bTakeOut = 0;
    m_mapAttributes.RemoveAll();
    m_mapTraceCodes.RemoveAll();
    m_nSpareValue = m_nPlateStackState = 0;
    SetColor1(0.4f, 0.8f, 0.3f);
    m_nBank = m_nBay = m_nLevel = 0;
    // The size goes before ResetLayout and the capacity below, because the setters also fill the
    // remaining room and the capacity is the product of the three sides.
    CGLPallet::SetDimensions(1.0f, 1.0f, 1.0f);
    m_fEntrySpace = 10.0f;
    ResetLayout();
    // Gives 1 x 1 x 1 = 1 for the built-in size. SetLength, SetWidth and SetHeight leave the
    // capacity as it is.
    m_fVolumeCapacity = m_fLength * m_fWidth * m_fHeight;
}

CGLElement* CGLPallet::CreateInstance() {
    UiMessageBox("Create() not implemented!");
    return nullptr;
}

// Adds just the limit switch to what the element part copies; loads, stacking cursor and texts are
// not carried over here. A target that is no pallet gets the element part alone.
void CGLPallet::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    if (auto* pallet = DynamicDownCast<CGLPallet>(target)) pallet->m_bLimit = m_bLimit;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPallet::Serialize(CArchive& ar) {
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacy(ar);
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The fields are written in the order the reading half expects. A new field goes to the
        // end, with a higher kCurrentVersion and a version test around its read, or older records
        // would be read out of step.
        m_nPalletVersion = kCurrentVersion;
        ar << int32_t(m_nPalletVersion) << int32_t(m_bLimit);
        ar << m_fCursorX << m_fCursorY << m_fCursorZ << m_fRemainX << m_fRemainY << m_fRemainZ;
        ar << m_fRowDepth << m_fLayerHeight;
        ar << int32_t(m_bFull) << int32_t(m_nMaxCount);
        ar << m_fChildLength << m_fChildWidth << m_fChildHeight;
        ar << int32_t(m_nFillerCount) << int32_t(m_bCompactOnRemoval);
        ar << m_fLoadOffsetY << int32_t(m_nDollyMode) << m_strShiwakeText << m_strBatchID;
        // A missing pending list is stored as an empty one, so the record has a list at this place
        // in either case; reading turns an empty list back into null.
        CObList empty;
        SerializeObList(ar, m_pPendingList ? *m_pPendingList : empty);
        ar << int32_t(m_bMarked) << int32_t(m_bShowPending) << int32_t(m_bShowMarked);
        ar << m_fXGap << m_fYGap << m_fZGap << m_fVolumeCapacity << m_strShiwakeCode;
        ar << int32_t(m_nStateFlags) << int32_t(m_nPurpose);
        ModelPair().SerializeSaved(ar);
        ar << m_strRouteInfo << m_strBunkiCode << int32_t(m_nLoadInfo);
        ar << int32_t(m_nTakeOutDirection) << int32_t(m_bTakeOut);
        return;
    }
    const int version = ReadRecordInt(ar);  // the member keeps the current version
    m_bLimit = ReadRecordInt(ar);
    ar >> m_fCursorX >> m_fCursorY >> m_fCursorZ >> m_fRemainX >> m_fRemainY >> m_fRemainZ;
    ar >> m_fRowDepth >> m_fLayerHeight;
    // From here each field is read only if the record's version had it, and otherwise keeps its
    // present value. A version 3 record, for example, gives the full flag and the maximum count
    // but leaves the child size alone.
    if (version > 1) m_bFull = ReadRecordInt(ar);
    if (version > 2) m_nMaxCount = ReadRecordInt(ar);
    if (version > 3) {
        ar >> m_fChildLength >> m_fChildWidth >> m_fChildHeight;
        m_nFillerCount = ReadRecordInt(ar);
        m_bCompactOnRemoval = ReadRecordInt(ar);
    }
    if (version > 4) {
        ar >> m_fLoadOffsetY;
        m_nDollyMode = ReadRecordInt(ar);
    }
    if (version > 5) ar >> m_strShiwakeText;
    if (version == 7) {
        // Form codes of that version were one lower.
        if (m_nForm != 0) ++m_nForm;
        RebuildLayout(1);
    }
    const bool modern = version != 7;
    if (modern && version > 8) ar >> m_strBatchID;
    if (modern && version > 9) {
        // The pallet owns the entries; a failed read deletes those it took.
        auto list = std::make_unique<CObList>();
        SerializeOwnedObList(ar, *list);
        // The old list is dropped only once the new one has been read in full, so a read that
        // throws leaves the pallet's list as it was.
        DeleteObListAndItems(m_pPendingList);
        m_pPendingList = list->IsEmpty() ? nullptr : list.release();
    }
    if (modern && version > 10) m_bMarked = ReadRecordInt(ar);
    if (modern && version > 11) {
        m_bShowPending = ReadRecordInt(ar);
        m_bShowMarked = ReadRecordInt(ar);
    }
    // These versions hold no gaps, so the places are worked out again with the gaps the pallet has
    // now. Version 7 was handled above; from version 13 on the gaps come from the record and no
    // rebuild is made here.
    if (version >= 8 && version <= 12) RebuildLayout(1);
    if (modern && version > 12) ar >> m_fXGap >> m_fYGap >> m_fZGap;
    if (version > 13) ar >> m_fVolumeCapacity;
    if (version > 14) ar >> m_strShiwakeCode;
    if (version > 15) m_nStateFlags = ReadRecordInt(ar);
    if (version > 16) m_nPurpose = ReadRecordInt(ar);
    auto pair = ModelPair();
    // Version 18 alone stored the set-aside drawing in another layout. Earlier records hold none,
    // and the pair is then left untouched.
    if (version == 18) pair.ReadLegacySaved(ar);
    else if (version > 18) pair.SerializeSaved(ar);
    if (version > 19) {
        ar >> m_strRouteInfo >> m_strBunkiCode;
        m_nLoadInfo = ReadRecordInt(ar);
    }
    if (version > 20) {
        m_nTakeOutDirection = ReadRecordInt(ar);
        m_bTakeOut = ReadRecordInt(ar);
    }
    // The document is replaced only when the archive can name one; otherwise the pallet keeps the
    // one it has.
    if (auto* document = RecordDocument(ar)) m_pDocument = document;
}

// Older files: the element's legacy record, then version 2 with the limit switch and the stacking
// cursor; version 1 has no row depth or layer height. Reading starts from the defaults.
void CGLPallet::SerializeLegacy(CArchive& ar) {
    // Comes before the element's record, because it would wipe what had been read. The call is
    // virtual, so a derived class's own Init runs too.
    if (ar.IsLoading()) Init();
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kLegacyVersion) << int32_t(m_bLimit);
        ar << m_fCursorX << m_fCursorY << m_fCursorZ << m_fRemainX << m_fRemainY << m_fRemainZ;
        ar << m_fRowDepth << m_fLayerHeight;
        return;
    }
    int32_t version = 0, limit = 0;
    ar >> version >> limit;
    m_bLimit = limit;
    ar >> m_fCursorX >> m_fCursorY >> m_fCursorZ >> m_fRemainX >> m_fRemainY >> m_fRemainZ;
    if (version >= 2) ar >> m_fRowDepth >> m_fLayerHeight;
    if (auto* document = RecordDocument(ar)) m_pDocument = document;
}

// ---- Defaults in the settings file ---------------------------------------------------------------

namespace {

// The values the pallet defaults handed to the setters in the thread's last full read, while the
// settings file reads the same: pallets are made by the thousand in a run, and each one made after
// another takes the same values without a look at the file. Kept only when that read found every
// key (nothing was written back) and the file was not changed meanwhile.
struct KeptPalletDefaults {
    fw::ProfileUnchangedToken file;
    ProfileKeptValues values;
    // The values without those of the keys a maker sets itself (SizedByMaker).
    ProfileKeptValues unsetByMaker;
    // The key list's target for the replays, made once for the file the token holds.
    std::optional<ProfileTarget> replay;
    bool valid = false;
};
// One copy for each thread, so no lock is needed; a thread's first pallet reads the settings file
// itself.
thread_local KeptPalletDefaults t_keptDefaults;

// The keys SyncDefaultKeys leaves out for a maker that sets their values itself. (Should the two
// ever differ, a replay for such a maker stops at the first key it does not expect and reads the
// rest from the file: slower, with the same values.)
bool IsSetByMaker(const char* key) {
    static constexpr std::string_view kKeys[] = {"Limit",         "Length",      "Height",       "Width",
                                                 "Color_1_Red",   "Color_1_Green", "Color_1_Blue", "Color_2_Red",
                                                 "Color_2_Green", "Color_2_Blue",  "Form_1"};
    return std::find(std::begin(kKeys), std::end(kKeys), std::string_view(key)) != std::end(kKeys);
}

} // namespace

void CGLPallet::SyncDefaultParameters(int write) { SyncDefaults(write, false); }

// Takes one of three ways: a replay of the kept values, a full read that records them for the next
// pallet, or a plain write or read that keeps nothing. A replay goes through the same setters as a
// read, so its side effects, such as the reset of the remaining room, are the same.
void CGLPallet::SyncDefaults(int write, bool sizedByMaker) {
    KeptPalletDefaults& kept = t_keptDefaults;
    const CString& settings = GetDefaultParametersPath();
    if (!write && kept.valid && kept.file.Holds(settings)) {
        ProfileTarget& target = *kept.replay;
        target.replay = sizedByMaker ? &kept.unsetByMaker : &kept.values;
        // The target is reused from pallet to pallet, so the replay has to be put back to its
        // first value each time.
        target.nextReplayed = 0;
        SyncDefaultKeys(target, sizedByMaker);
        target.reader.reset();  // read only when the replay stopped short
        return;
    }
    // Dropped before anything is read or written, so that a write, or a read that breaks off,
    // cannot leave old values behind as valid.
    kept.valid = false;
    kept.values.clear();
    kept.unsetByMaker.clear();
    kept.replay.reset();
    // The state of the file is taken before the read and compared after it; a change in between
    // makes Holds fail below, and the values are not kept.
    const bool taken = !write && kept.file.Take(settings);
    bool noted = false;
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [&](const CString& path) {
            if (!taken) {
                ReadIniDefaults(kIniSection, path);
                return;
            }
            ProfileTarget target(kIniSection, path, false);
            target.record = &kept.values;
            SyncDefaultKeys(target);
            // Stays false when the recording read did not run to its end, in which case nothing is
            // marked valid.
            noted = true;
        });
    kept.valid = noted && kept.file.Holds(settings);
    if (!kept.valid) return;
    kept.replay.emplace(kIniSection, settings, false);
    // Filtering keeps the order of the values, which a replay relies on because it goes through
    // the keys one after another. What remains for a sizing maker is the three child sizes.
    for (const ProfileKeptValue& value : kept.values)
        if (!IsSetByMaker(value.key)) kept.unsetByMaker.push_back(value);
}

float CGLPallet::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLPallet::FloatToString(float value) { return FormatProfileFloat(value); }

void CGLPallet::WriteIniDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, true}); }

void CGLPallet::ReadIniDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, false}); }

// One key list serves writing, reading and replaying, so the three cannot drift apart. A key added
// inside one of the blocks under "all" has to be named in IsSetByMaker as well.
void CGLPallet::SyncDefaultKeys(const ProfileTarget& t, bool leaveMakersKeys) {
    const bool all = !leaveMakersKeys;
    if (all) {
        ProfileSyncBool(t, "Limit", this, &CGLPallet::IsLimited, &CGLPallet::SetLimited, FALSE);
        // The footprint is written (a turned pallet stores its outer size); a stored value is the length.
        ProfileSyncFloat(t, "Length", this, [](CGLPallet* p) { return GetFootprintLength(p); }, &CGLPallet::SetLength);
        ProfileSyncFloat(t, "Height", this, &CGLPallet::GetHeight, &CGLPallet::SetHeight);
        ProfileSyncFloat(t, "Width", this, [](CGLPallet* p) { return GetFootprintWidth(p); }, &CGLPallet::SetWidth);
    }
    ProfileSyncFloat(t, "ChildLength", this, &CGLPallet::GetChildLength, &CGLPallet::SetChildLength);
    ProfileSyncFloat(t, "ChildHeight", this, &CGLPallet::GetChildHeight, &CGLPallet::SetChildHeight);
    ProfileSyncFloat(t, "ChildWidth", this, &CGLPallet::GetChildWidth, &CGLPallet::SetChildWidth);
    if (all) {
        ProfileSyncColor1(t, this);
        ProfileSyncColor2(t, this);
        ProfileSyncOneBased(t, "Form_1", this, &CGLPallet::GetForm, &CGLPallet::SetForm);
    }
}

// ---- Element operations --------------------------------------------------------------------------

void CGLPallet::ReleaseChildren(bool onDestruction) {
    CGLElement* carrier = m_pParent;
    for (CObject* o : m_lstChildren) {
        auto* child = static_cast<CGLElement*>(o);
        if (!child->IsPlaceholder()) {
            // On a Reset the carrier always lets go of each load; on destruction only if its
            // GetPalDepalFlags answers non-zero.
            if (carrier && (!onDestruction || carrier->GetPalDepalFlags())) carrier->RemoveHeldObject(child);
            child->Reset();
        }
        // Cut before the deletion: a load that is itself a pallet calls RemoveReference on its
        // parent when it is destroyed, which must not reach this pallet while its list is being
        // walked.
        child->SetParent(nullptr);
        if (m_pDocument) m_pDocument->ScheduleDeletion(child);
        else delete child;
    }
    m_lstChildren.RemoveAll();
    m_nFillerCount = 0;
}

// The loads go first, so that the cursor is reset for an empty deck. Trace codes, texts and the
// pending list are not cleared here.
BOOL CGLPallet::Reset() {
    ReleaseChildren(false);
    m_bFull = 0;
    ResetLayout();
    m_nPurpose = 0;
    m_mapAttributes.RemoveAll();
    return 1;
}

void CGLPallet::AddFormChoices(CParameterSheetBuilder& b) {
    b.AddFormItem(11478, "IDS_NORMAL");
    b.AddFormItem(11455, "IDS_SIMPLE");
    b.AddFormItem(11620, "IDS_BOX_TYPE");
    b.AddFormItem(11754, "IDS_KAGO_TYPE");
    b.AddFormItem(11847, "IDS_DOLLY3");
    b.AddFormItem(11509, "IDS_DOLLY1");
    b.AddFormItem(11510, "IDS_DOLLY2");
    b.AddFormItem(11822, "IDS_ORICON");
}

int CGLPallet::EditProperties() {
    return OpenElementSheet(this, "Pallet Parameters", "Pallet", [this](CParameterSheetBuilder& b) {
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetLimitCheck(&m_bLimit, 0, "");
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetDimension4(11821, "IDS_CHILD_LENGTH", &m_fChildLength, 1, 0);
        b.SetDimension5(11776, "IDS_CHILD_HEIGHT", &m_fChildHeight, 1, 0);
        b.SetDimension6(11768, "IDS_CHILD_WIDTH", &m_fChildWidth, 1, 0);
        b.SetColor1(11477, "IDS_PALLET_COLOR");
        b.SetColor2(11477, "IDS_PALLET_COLOR");
        b.SetForm1(&m_nForm);
        AddFormChoices(b);
        b.SetParameter1(11521, "IDS_BANK", &m_nBank);
        b.SetParameter2(11522, "IDS_BAY", &m_nBay);
        b.SetParameter3(11523, "IDS_LEVEL", &m_nLevel);
        b.SetParameter4(11770, "IDS_MAX_COUNT", &m_nMaxCount);
        b.SetParameter9(12073, "IDS_ROUTE_INFO", &m_strRouteInfo);
        b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
        b.SetParameter12(11742, "IDS_SHIWAKE_CODE", &m_strShiwakeCode);
        b.SetParameter13(11772, "IDS_BATCH_ID", &m_strBatchID);
        b.SetFormCheck4(296, "IDS_TAKEOUT_THROW", &m_bTakeOut);
        // Reaches into m_pPropertySheet, so the sheet has to exist by the time this function is
        // called with the builder.
        if (m_pDxfData && m_pDxfData->HasDrawing()) m_pPropertySheet->m_generalPage.SetDXFState(1, this);
    });
}


// Answers the width of the footprint, which for a turned pallet is not the plain m_fWidth that
// SetWidth stores.
float CGLPallet::GetWidth() { return m_footprint.WidthOf(this, m_fLength, m_fWidth); }

float CGLPallet::GetLengthFor(int kind) { return GetFootprintLengthAtOf(this, m_fLength, m_fWidth, float(kind)); }

// Also gives the cursor the whole length again, less the margin: 1.2 leaves 1.2 - 0.04 = 1.16.
// Loads already on the deck are not taken off, so a change on a loaded pallet needs the layout
// rebuilt afterwards.
void CGLPallet::SetLength(float v) {
    m_fLength = v;
    m_fRemainX = v - v * kDeckMargin;
}

void CGLPallet::SetWidth(float v) {
    m_fWidth = v;
    m_fRemainZ = v - v * kDeckMargin;
}

void CGLPallet::SetHeight(float v) {
    m_fHeight = v;
    m_fRemainY = v;
}

void CGLPallet::SetDimensions(float length, float width, float height) {
    SetLength(length);
    SetWidth(width);
    SetHeight(height);
}

float CGLPallet::GetSpeed() { return (m_bPower && !m_bStopped) ? m_fSpeed : 0.0f; }

// The pallet does not count itself: one standing on another adds just what its own loads answer.
int CGLPallet::CountContents() {
    int n = 0;
    for (CObject* o : m_lstChildren) n += static_cast<CGLElement*>(o)->CountContents();
    return n;
}

// A pallet of the box form is a case unit itself: with three loads that answer 1 each it gives 4,
// where another form gives 3.
int CGLPallet::CheckChildren() {
    int n = m_nForm == FORM_BOX ? 1 : 0;
    for (CObject* o : m_lstChildren) n += static_cast<CGLElement*>(o)->CheckChildren();
    return n;
}

int CGLPallet::CountChildren(int flag) {
    int n = 0;
    for (CObject* o : m_lstChildren) n += static_cast<CGLElement*>(o)->CountChildren(flag);
    return n;
}

void CGLPallet::ForEachChildList(CMapStringToPtr* map1, CMapStringToPtr* map2, int mode) {
    for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->ForEachChildList(map1, map2, mode);
}

void CGLPallet::SetLoadRoute(CStringList* route) {
    for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->SetLoadRoute(route);
}

double CGLPallet::GetChildProductTotal() {
    double total = 0.0;
    for (CObject* o : m_lstChildren) total += static_cast<CGLElement*>(o)->GetChildProductTotal();
    return total;
}

int CGLPallet::IsBoxValue(int position) { return IsFlagCharSet(m_strBunkiCode, position); }

// Despite its name this takes the flag at the position out of the branch code; IsBoxValue is the
// matching test.
int CGLPallet::SetBoxValue(int position) { return ClearFlagChar(m_strBunkiCode, position); }

// Changes nothing: it answers whether the branch code has no flag left between the two positions.
int CGLPallet::SetBoxText(int from, int to) { return FlagTextRangeIsClear(m_strBunkiCode, from, to); }

void CGLPallet::GetAttribute(int operation, CString key, CString* value) {
    CString scratch;
    // A caller that wants no value back may pass null; the access then works on the scratch text,
    // which is thrown away.
    AccessStringMap(m_mapAttributes, operation, key, value ? *value : scratch);
}

// The codes are kept as the keys of a map, so one that was added twice is answered once.
CString CGLPallet::GetTraceCode() { return JoinMapKeys(m_mapTraceCodes); }

void CGLPallet::SetTraceCode(CString code) { AddTraceCode(m_mapTraceCodes, code); }

void CGLPallet::HasProductCode(CMapStringToPtr* map) { AddTraceCodes(m_mapTraceCodes, map); }

// Passed on to the loads only; the pallet's own trace codes are not added to the map.
void CGLPallet::AddProductCode(CMapStringToPtr* map) {
    for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->AddProductCode(map);
}

int CGLPallet::HasPendingList() { return m_pPendingList && !m_pPendingList->IsEmpty(); }

// Takes over the list object together with its entries. The first list is adopted as it is, a
// later one is emptied into it and deleted, so the caller must pass a list made with new, must not
// use it afterwards and must not pass the pallet's own list. Null is ignored.
void CGLPallet::AppendPendingList(CObList* list) {
    if (!list) return;
    if (!m_pPendingList) {
        m_pPendingList = list;
        return;
    }
    for (CObject* o : *list) m_pPendingList->AddTail(o);
    delete list;
}

// An empty text switches its test off: destination "A" with an empty sort text takes every load
// for A, and two empty texts take all loads. The order of the loads is kept in out.
void CGLPallet::TakeLoadsByDestination(const CString& destination, const CString& sortText, CObList* out) {
    // Each load taken leaves a filler in its place, as any load taken off does; place-holders and
    // fillers are no loads and stay.
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the place of the load at hand is noted first; the swap for a
        // filler then happens behind the walk.
        const POSITION at = pos;
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        if (DynamicDownCast<CDummyBox>(load)) continue;
        if (!destination.IsEmpty() && load->GetDestination() != destination) continue;
        if (!sortText.IsEmpty() && load->GetShiwakeText() != sortText) continue;
        ReplaceWithFiller(m_lstChildren, at);
        if (out) out->AddTail(load);
    }
    // Without compacting, the fillers hold the remaining loads in their places. Once nothing but
    // fillers is left there is nothing to hold, and the layout is rebuilt all the same.
    if (m_bCompactOnRemoval || AllChildrenAreFillers()) RebuildLayout(1);
}

// The pallet's own drawing is set aside while the lent one is shown, until RestoreTexture or the
// destructor puts it back. Serialize stores the set-aside pair too.
void CGLPallet::SwapTexture(CDXFFileEntry* file, CDXFDataEntry* data) {
    ModelPair().Borrow(file, data);
}

void CGLPallet::RestoreTexture() {
    ModelPair().Restore();
}

BOOL CGLPallet::GetSetAsideDrawing(CDXFFileEntry** file, CDXFDataEntry** data) {
    return ModelPair().GetSetAside(file, data);
}

void CGLPallet::ForgetFailedRead() {
    ModelPair().LetGoOnFailedRead(m_pForeignDxfDrawing, m_pForeignDxfData);
    CGLElement::ForgetFailedRead();
}

// Writes nothing itself but climbs the chain of carriers, naming this pallet instead of the load:
// a call with depth 0 reaches the parent with depth 1. Without a parent the call ends here.
void CGLPallet::WriteRecorderData(int depth, CGLElement* /*load*/) {
    if (m_pParent) m_pParent->WriteRecorderData(depth + 1, this);
}

// Deletes the fillers of both lists and leaves the real loads. The layout is not rebuilt here, so
// the loads keep their places.
void CGLPallet::CollectMembers() {
    DeleteDummyObjects(m_lstChildren, m_pDocument);
    DeleteDummyObjects(m_lstChildren2, m_pDocument);
    m_nFillerCount = 0;
}
