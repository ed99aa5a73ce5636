// The document's element streams: copy, cut, paste and device-library merge, the multiple-copy
// paste, the renaming of pasted elements, duplicating and placing single elements, and the paste
// and undo-limit settings.
//
// A stream carries every object its elements point at, so reading it also creates copies of
// devices outside the copied set (next devices, carriers). Those strays never join the model: the
// pasted elements' links to them are cut and they are deleted before the paste ends.
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/doc/PasteSettingsDlg.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoSettingsDlg.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementUtil.h"
#include "core/ModelCheck.h"
#include "core/GLElement.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/RecordExtras.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

namespace {

// Rethrows the exception being handled; a text the code page cannot read is damage like any other
// and reaches the caller as an archive error.
[[noreturn]] void RethrowAsFileError() {
    try {
        throw;
    } catch (const CArchiveException&) {
        throw;
    } catch (const fw::CodePageError& e) {
        CArchive::Throw(CArchiveException::generic, e.what());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // A count or size a record names that the program cannot take (a length error and the
        // like) is damage too.
        CArchive::Throw(CArchiveException::generic, e.what());
    }
}

const StringTableEntry kPasteStrings[] = {
#include "core/doc/PasteStrings.inc"
};
const StringTableRegistrar kRegisterPasteStrings(kPasteStrings, sizeof(kPasteStrings) / sizeof(kPasteStrings[0]));

constexpr UINT kStringPasteTitle = 459;
constexpr UINT kStringPasteGroup = 460;
constexpr UINT kStringLibraryTitle = 461;
constexpr UINT kStringLibraryGroup = 462;
constexpr UINT kStringPasteRefused = 465;
constexpr UINT kStringLibraryRefused = 466;

// Degrees to radians as the carrier placement has always converted them.
constexpr double kDegreesToRadians = 0.01745327777777778;

CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }

std::vector<CGLElement*> Snapshot(const CObList& list) {
    std::vector<CGLElement*> out;
    for (CObject* o : list) out.push_back(AsElement(o));
    return out;
}

CGLElement* OutermostGroup(CGLElement* e) {
    while (e->IsGrouped() && e->GetGroup()) e = e->GetGroup();
    return e;
}

// A drawn device among the selection: a drawn ungrouped element, or a grouped one whose outermost
// group is drawn.
bool HoldsDrawnDevice(const CObList& selection) {
    for (CObject* o : selection) {
        CGLElement* e = AsElement(o);
        if (e->IsGrouped() ? OutermostGroup(e)->IsDrawable() : e->IsDrawable()) return true;
    }
    return false;
}

CString NumberKey(int number) { return FormatString("%d", number); }

// Once a paste has chosen its elements (the selection), before any of them leaves again: a pasted
// load keeps a lent drawing only while its lender is pasted too.
void SettlePastedDrawings(const CElementLoadTracker& tracker, const std::unordered_set<CGLElement*>& pasted) {
    tracker.SettleBorrowedDrawings([&pasted](CGLElement* e) { return pasted.count(e) != 0; });
}

// The copy-and-paste stream is this program's own: written and read in the current layout whatever
// layout the open model was read in (a model from a file without the model header reads and
// writes its file in the older layout, which keeps neither every layer mask nor the later fields).
class CurrentStreamLayout {
public:
    CurrentStreamLayout(CKorvexDoc& doc, CArchive& ar) : m_doc(doc), m_before(doc.UsesCurrentMessageLayout()) {
        doc.SetVersionHeader(TRUE);
        ar.m_bVersionHeader = true;
    }
    ~CurrentStreamLayout() { m_doc.SetVersionHeader(m_before); }
    CurrentStreamLayout(const CurrentStreamLayout&) = delete;
    CurrentStreamLayout& operator=(const CurrentStreamLayout&) = delete;

private:
    CKorvexDoc& m_doc;
    BOOL m_before;
};

} // namespace

// ---- Writing the stream --------------------------------------------------------------------------

void CKorvexDoc::WriteElementStream(CArchive& ar) {
    if (!ar.m_pDocument) ar.m_pDocument = this;
    CurrentStreamLayout layout(*this, ar);
    fw::RecordExtrasBlock extras(ar);
    if (HoldsDrawnDevice(m_lstSelection)) {
        // Devices: the loads they carry go with them, loose loads stay behind.
        for (CGLElement* e : Snapshot(m_lstSelection)) {
            if (e->IsDrawable()) continue;
            e->SetSelected(FALSE);
            DropFromSelection(e);
        }
        for (CGLElement* e : Snapshot(m_lstSelection)) e->SelectHeldObjects();
        // A part its holder keeps (a movable stock's rack) travels inside the holder's record.
        for (CGLElement* e : Snapshot(m_lstSelection))
            if (CGLElement* holder = PartHolder(e); holder && m_selectedSet.count(holder)) DropFromSelection(e);
        ar << int32_t(0);
        SerializeObList(ar, m_lstSelection, RUNTIME_CLASS(CGLElement));
    } else {
        // Loads only: each is followed by the name of a carrier that stays behind.
        ar << int32_t(1);
        for (CGLElement* e : Snapshot(m_lstSelection)) e->SelectHeldObjects();
        SerializeObList(ar, m_lstSelection, RUNTIME_CLASS(CGLElement));
        for (CObject* o : m_lstSelection) {
            CGLElement* parent = AsElement(o)->GetParent();
            ar << ((parent && !m_selectedSet.count(parent)) ? parent->GetName() : CString());
        }
    }
    extras.Write();
    RunPostLoadFixups();
}

void CKorvexDoc::CopySelection(CArchive& ar) {
    WriteElementStream(ar);
    ClearSelection();
}

void CKorvexDoc::CutSelection(CArchive& ar) {
    WriteElementStream(ar);
    // The most recently selected first: carried loads leave before their carriers.
    while (!m_lstSelection.IsEmpty()) {
        CGLElement* e = AsElement(m_lstSelection.GetTail());
        RemoveElement(e, 0);
        DropFromSelection(e);  // one kept locked leaves the selection too
    }
    if (!m_bRunning || !m_bAnimation) m_pHost->RenderViews(0);
    m_bModified = TRUE;
}

// ---- Renaming --------------------------------------------------------------------------------------

void CKorvexDoc::CollectElementNames(CMapStringToString& names) {
    for (CObject* o : m_lstModel) names.SetAt(AsElement(o)->GetName(), AsElement(o)->GetName());
}

void CKorvexDoc::CollectElementNumbers(CMapStringToString& numbers) {
    for (CObject* o : m_lstModel) {
        CString key = NumberKey(AsElement(o)->GetElementNumber());
        numbers.SetAt(key, key);
    }
}

void CKorvexDoc::FindPasteConflicts(const CMapStringToString& names, const CMapStringToString& numbers,
                                    const CObList& pasted, CObList& nameConflicts, CObList& numberConflicts) {
    for (CObject* o : pasted) {
        CGLElement* e = AsElement(o);
        if (names.Contains(e->GetName())) nameConflicts.AddTail(e);
        if (numbers.Contains(NumberKey(e->GetElementNumber()))) numberConflicts.AddTail(e);
    }
}

void CKorvexDoc::RenamePastedElements(const CMapStringToString& names, const CMapStringToString& numbers,
                                      CObList& list, CMapStringToPtr& renameTable) {
    for (CObject* o : list) {
        renameTable.SetAt(AsElement(o)->GetName(), o);
        RenamePastedElement(names, numbers, AsElement(o));
    }
}

void CKorvexDoc::RenamePastedElement(const CMapStringToString& names, const CMapStringToString& numbers,
                                     CGLElement* element) {
    const CString& name = element->GetName();
    const CString prefix = name.Left(name.GetLength() - 5);
    CString candidate;
    do {
        ++m_nRunningNumber;
        FormatUniqueName(prefix, m_nRunningNumber, candidate);
    } while (numbers.Contains(NumberKey(m_nRunningNumber)) || names.Contains(candidate));
    element->SetDeviceName(m_nRunningNumber);
    element->SetDeviceNameEx(candidate, FALSE);
}

void CKorvexDoc::RemoveListedElements(CObList& list, const CObList& other) {
    for (CObject* o : other)
        while (list.RemoveValue(o)) {}
}

void CKorvexDoc::RenumberPastedElements(const CMapStringToString& numbers, CObList& list) {
    for (CObject* o : list) RenumberPastedElement(numbers, AsElement(o));
}

void CKorvexDoc::RenumberPastedElement(const CMapStringToString& numbers, CGLElement* element) {
    do {
        ++m_nRunningNumber;
    } while (numbers.Contains(NumberKey(m_nRunningNumber)));
    element->SetElementNumberOnly(m_nRunningNumber);
}

void CKorvexDoc::RenumberElement(CGLElement* element) {
    const CString& name = element->GetName();
    CString unused;
    const int number = MakeUniqueName(name.Left(name.GetLength() - 5), unused);
    element->SetDeviceName(number);
}

// ---- Links to elements outside the paste ---------------------------------------------------------

void CKorvexDoc::CutLinksOutsidePaste(CGLElement* element, const CObList& pasted, CObList& strays) {
    auto outside = [&pasted](CGLElement* partner) { return partner && !pasted.Find(partner); };
    auto keep = [&strays](CGLElement* partner) {
        if (!strays.Find(partner)) strays.AddTail(partner);
    };
    // Links the element holds itself: it drops them.
    auto dropOwn = [&](CGLElement* partner, auto drop) {
        if (!outside(partner)) return;
        keep(partner);
        drop(partner);
    };
    dropOwn(element->GetNextDevice(), [element](CGLElement* p) { element->DisconnectNextDevice(p); });
    dropOwn(element->GetBranchNextDevice(), [element](CGLElement* p) { element->DisconnectBranchNextDevice(p); });
    dropOwn(element->GetBranchNextDevice2(), [element](CGLElement* p) { element->DisconnectBranchNextDevice2(p); });
    // Devices that feed it: each drops its next-device link to the element.
    for (CGLElement* p : element->PreviousDeviceLinks())
        dropOwn(p, [element](CGLElement* partner) { partner->DisconnectNextDevice(element); });
    dropOwn(element->GetPreviousBranchDevice(), [element](CGLElement* p) { element->RemovePreviousBranchDevice(p); });
    dropOwn(element->GetPreviousBranchDevice2(), [element](CGLElement* p) { element->RemovePreviousBranchDevice2(p); });
}

// ---- Finishing a paste ---------------------------------------------------------------------------

void CKorvexDoc::FinishPastedElements(CMapStringToPtr& renameTable, CObList& strays, int kind) {
    CObList pasted = m_lstSelection;
    // The parts a pasted element holds (a movable stock's racks) came with it.
    for (CGLElement* e : Snapshot(m_lstSelection))
        for (CGLElement* part : HeldParts(e)) pasted.AddTail(part);
    std::vector<CGLElement*> restarted;
    for (CGLElement* e : Snapshot(pasted)) {
        e->RestrictToSet(&pasted, &renameTable, &strays, kind);
        if (IsKindOfClassNamed(e, "CGLJobManager") || IsKindOfClassNamed(e, "CGLJobRequestRouter"))
            restarted.push_back(e);
    }
    // Managers and routers start afresh with their new neighbours, once every pasted element is
    // settled: a manager's reset resets its workers, and a worker lets go of the load in its hand,
    // which may be one of the elements just pasted (it leaves the model and the selection).
    for (CGLElement* e : restarted) e->Reset();
}

void CKorvexDoc::DeleteStrayElements(const CElementLoadTracker& tracker, const CObList& kept) {
    // Whatever stays of the paste: no element left keeps a drawing lent by a stray.
    tracker.SettleBorrowedDrawings([this](CGLElement* e) { return IsInModel(e) != FALSE; });
    std::vector<CGLElement*> strays;
    // A part stays with its holder (a pasted movable stock's racks).
    std::vector<CGLElement*> keptParts;
    for (CGLElement* e : tracker.GetLiveElements()) {
        if (IsInModel(e)) continue;
        CGLElement* holder = PartHolder(e);
        if (holder && IsInModel(holder)) keptParts.push_back(e);
        else strays.push_back(e);
    }
    // What a stray made for itself into the model while the paste was settled (a carousel's
    // arrows) leaves the model with it; its parent is told and forgets it.
    const std::unordered_set<const CGLElement*> strayParents(strays.begin(), strays.end());
    for (CGLElement* e : Snapshot(m_lstModel))
        if (e->GetParent() && strayParents.count(e->GetParent())) RemoveElement(e, 1);
    // A stray is deleted on its own: it neither tells the document nor touches, owns or deletes
    // any element it held (cells, links, sections and the like). Every element read and every
    // element of the model counts as gone for it, so it lets go of all of them.
    CElementLoadTracker everything{CElementLoadTracker::Detached{}};
    for (CGLElement* e : tracker.GetLiveElements()) everything.NoteGone(e);
    for (CObject* o : m_lstModel) everything.NoteGone(AsElement(o));
    for (CGLElement* e : strays) {
        e->SetDocument(nullptr);
        e->DropDeletedReferences(tracker);
        e->DropDeletedReferences(everything);
        e->SetGroup(nullptr);
        e->SetParent(nullptr);
        e->GetChildList()->RemoveAll();
        e->GetChildList2()->RemoveAll();
        e->GetChildList3().RemoveAll();
        DropFromSelection(e);
        // A stray that settling put up for deletion after the tick is deleted here, once.
        DropFromDeferred(e);
    }
    for (CGLElement* e : strays) delete e;
    for (CObject* o : kept)
        if (!tracker.WasDestroyed(o)) AsElement(o)->DropDeletedReferences(tracker);
    for (CGLElement* part : keptParts) part->DropDeletedReferences(tracker);
}

namespace {
// An element stream is read to its end; bytes after the list (and the carrier names) show that
// it is not the stream it claims to be.
void RefuseUnreadStreamBytes(CArchive& ar) {
    if (ar.IsAtEnd()) return;
    CArchive::Throw(CArchiveException::generic,
                    FormatString("%zu bytes follow the element list, from offset %zu", ar.GetRemaining(),
                                 ar.GetPosition())
                        .str());
}

// The end of an element stream: this program's own block, if any, and nothing else; what the block
// kept goes to the records read.
void ApplyStreamExtras(CArchive& ar, fw::RecordExtrasBlock& extras) {
    extras.Read();
    RefuseUnreadStreamBytes(ar);
    extras.Apply();
}

// An element of the list read that another element holds as its own part: a damaged stream (the
// part comes inside its holder's record), or null.
CGLElement* ListedPart(const CObList& read, const CElementLoadTracker& tracker) {
    for (CObject* o : read)
        if (o && !tracker.WasDestroyed(o) && PartHolder(AsElement(o))) return AsElement(o);
    return nullptr;
}

CString ListedPartError(CGLElement* part) {
    return FormatString("the element list names %s, which %s holds as a part of its own", part->GetName().c_str(),
                        PartHolder(part)->GetName().c_str());
}

// The archive error being handled, kept to be rethrown later.
std::exception_ptr KeepFileError() {
    try {
        RethrowAsFileError();
    } catch (...) {
        return std::current_exception();
    }
}
}  // namespace

void CKorvexDoc::ReadPastedElements(CArchive& ar, const CElementLoadTracker& tracker, CObList& read,
                                    std::exception_ptr* damage) {
    try {
        SerializeObList(ar, read, RUNTIME_CLASS(CGLElement));
    } catch (...) {
        if (!damage) {
            // Nothing of a damaged stream joins the model.
            m_lstPostLoadFixups.RemoveAll();
            DeleteStrayElements(tracker, CObList());
            RethrowAsFileError();
        }
        *damage = KeepFileError();
        // The elements read whole before the damage stay; the archive deleted the one it broke off.
        for (POSITION p = read.GetHeadPosition(); p;) {
            POSITION at = p;
            if (tracker.WasDestroyed(read.GetNext(p))) read.RemoveAt(at);
        }
        for (POSITION p = m_lstPostLoadFixups.GetHeadPosition(); p;) {
            POSITION at = p;
            if (tracker.WasDestroyed(m_lstPostLoadFixups.GetNext(p))) m_lstPostLoadFixups.RemoveAt(at);
        }
    }
    // Before anything looks at what was read (a part's holder, a selected element's links), no
    // element read keeps pointing at one the archive deleted.
    for (CGLElement* e : tracker.GetLiveElements()) e->DropDeletedReferences(tracker);
    tracker.DropUnlistedGroups();
}

std::vector<CString> CKorvexDoc::ReadCarrierNames(CArchive& ar, int count, const CElementLoadTracker& tracker,
                                                  std::exception_ptr* damage) {
    std::vector<CString> names;
    names.reserve(static_cast<size_t>(count));
    try {
        for (int i = 0; i < count; ++i) {
            CString name;
            ar >> name;
            names.push_back(name);
        }
    } catch (...) {
        if (!damage) {
            DeleteStrayElements(tracker, CObList());
            RethrowAsFileError();
        }
        *damage = KeepFileError();
    }
    return names;
}

void CKorvexDoc::HandPastedLoadToCarrier(CGLElement* load, const CString& carrierName, const float* shift,
                                         const CElementLoadTracker& tracker, const CObList& pasted) {
    if (carrierName.IsEmpty()) return;
    // A load whose carrier is not in the model, or refuses it, leaves the model again; the paste
    // goes on with the others.
    CGLElement* carrier = FindElementByName(carrierName);
    if (carrier && carrier != load) {
        load->SetParent(carrier);
        if (load->IsGrouped()) return;
        if (shift) {
            // Into the carrier's frame: the offset from the reference point (shift[0..2]) moved by
            // the copy's offset (shift[3..5]), less the carrier's position, turned about z, y, x.
            const double ax = carrier->GetXRotation() * kDegreesToRadians;
            const double ay = carrier->GetYRotation() * kDegreesToRadians;
            const double az = carrier->GetZRotation() * kDegreesToRadians;
            const double X = double(load->GetX()) - shift[0] + shift[3] - carrier->GetX();
            const double Y = double(load->GetY()) - shift[1] + shift[4] - carrier->GetY();
            const double Z = double(load->GetZ()) - shift[2] + shift[5] - carrier->GetZ();
            const double X1 = X * std::cos(az) + Y * std::sin(az);
            const double Y1 = Y * std::cos(az) - X * std::sin(az);
            const double X2 = X1 * std::cos(ay) - Z * std::sin(ay);
            const double Z2 = X1 * std::sin(ay) + Z * std::cos(ay);
            const double Y3 = Z2 * std::sin(ax) + Y1 * std::cos(ax);
            const double Z3 = Z2 * std::cos(ax) - Y1 * std::sin(ax);
            load->SetPosition(float(X2), float(Y3), float(Z3));
        }
        if (carrier->TakeChildLoad(load)) return;
    } else {
        load->SetParent(nullptr);
    }
    RemoveElement(load, 0);
    DropFromSelection(load);
    // Nothing pasted beside it keeps pointing at it.
    for (CObject* o : pasted)
        if (!tracker.WasDestroyed(o)) AsElement(o)->DropDeletedReferences(tracker);
}

// ---- Paste and device library ----------------------------------------------------------------------

void CKorvexDoc::MergeArchive(CArchive& ar, BOOL fromLibrary) {
    if (!ar.m_pDocument) ar.m_pDocument = this;
    // A device library is a file: read as before.
    std::optional<CurrentStreamLayout> layout;
    if (!fromLibrary) layout.emplace(*this, ar);
    ClearSelection();
    fw::RecordExtrasBlock extras(ar);
    int32_t kind = 0;
    ar >> kind;
    const int mode = fromLibrary ? m_nLibraryPasteMode : m_nPasteMode;

    // A paste of which nothing joins leaves the model as it was, also the name counter that the
    // elements read may have drawn on while they settled.
    const int runningNumber = m_nRunningNumber;
    CElementLoadTracker tracker;
    CObList read;
    std::exception_ptr damage;
    ReadPastedElements(ar, tracker, read, &damage);
    if (CGLElement* part = ListedPart(read, tracker)) {
        // Nothing of the stream joins the model.
        const CString error = ListedPartError(part);
        m_lstPostLoadFixups.RemoveAll();
        DeleteStrayElements(tracker, CObList());
        m_nRunningNumber = runningNumber;
        CArchive::Throw(CArchiveException::generic, error.str());
    }
    for (CObject* o : read)
        if (o) SelectElement(AsElement(o));
    SettlePastedDrawings(tracker, m_selectedSet);
    RunPostLoadFixups();
    CObList pasted = m_lstSelection;
    // The names follow the whole list: a list broken off has none.
    std::vector<CString> carrierNames;
    if (kind == 1 && !pasted.IsEmpty() && !damage) carrierNames = ReadCarrierNames(ar, pasted.GetCount(), tracker, &damage);
    if (kind == 1 && carrierNames.size() < size_t(pasted.GetCount())) {
        // A load whose carrier's name was not read is not read whole: it stays out.
        size_t i = 0;
        for (CGLElement* e : Snapshot(pasted))
            if (i++ >= carrierNames.size()) {
                e->SetSelected(FALSE);
                DropFromSelection(e);
            }
        pasted = m_lstSelection;
    }
    if (!damage) {
        try {
            ApplyStreamExtras(ar, extras);
        } catch (...) {
            // Nothing of a stream that is not what it claims joins the model.
            ClearSelection();
            DeleteStrayElements(tracker, CObList());
            m_nRunningNumber = runningNumber;
            throw;
        }
    }
    if (pasted.IsEmpty()) {
        DeleteStrayElements(tracker, pasted);
        m_nRunningNumber = runningNumber;
        if (damage) std::rethrow_exception(damage);
        return;
    }

    CMapStringToPtr renames;
    if (mode == 0 || mode == 1) {
        CMapStringToString names, numbers;
        CollectElementNames(names);
        CollectElementNumbers(numbers);
        CObList nameConflicts, numberConflicts;
        FindPasteConflicts(names, numbers, pasted, nameConflicts, numberConflicts);
        if (mode == 1 && !nameConflicts.IsEmpty()) {
            const CString first = AsElement(nameConflicts.GetHead())->GetName();
            UiMessageBox(FormatString(LoadUiString(fromLibrary ? kStringLibraryRefused : kStringPasteRefused).c_str(),
                                      first.c_str()));
            for (CObject* o : nameConflicts) LogElementEvent(1, 12, AsElement(o), " Name Conflict Error at Paste. ");
            ClearSelection();
            DeleteStrayElements(tracker, CObList());
            if (damage) std::rethrow_exception(damage);
            return;
        }
        // The pasted elements that keep their names and numbers are taken too: a renamed element
        // never gets the name or number of one pasted beside it.
        for (CObject* o : pasted) {
            CGLElement* e = AsElement(o);
            if (nameConflicts.Find(o)) continue;
            names.SetAt(e->GetName(), e->GetName());
            if (!numberConflicts.Find(o)) numbers.SetAt(NumberKey(e->GetElementNumber()), NumberKey(e->GetElementNumber()));
        }
        if (mode == 0) RenamePastedElements(names, numbers, nameConflicts, renames);
        RemoveListedElements(numberConflicts, nameConflicts);
        RenumberPastedElements(numbers, numberConflicts);
    } else {
        CMapStringToString none;
        RenamePastedElements(none, none, pasted, renames);
    }

    for (CObject* o : pasted) AddElement(AsElement(o), 0);

    // Around the active view's look-at point, as they stood around the current element.
    float tx = 0, ty = 0, tz = 0;
    BOOL xzOnly = FALSE;
    CGLElement* current = GetCurrentElement();
    if (current && m_pHost->GetPasteTarget(tx, ty, tz, xzOnly)) {
        float rx = 0, ry = 0, rz = 0;
        current->GetWorldPosition(&rx, &ry, &rz);
        for (CObject* o : pasted) {
            CGLElement* e = AsElement(o);
            if (!e->IsDrawable() || e->IsGrouped()) continue;
            const float x = tx + (e->GetX() - rx), y = ty + (e->GetY() - ry), z = tz + (e->GetZ() - rz);
            if (xzOnly) {
                e->SetX(x);
                e->SetZ(z);
            } else {
                e->SetPosition(x, y, z);
            }
        }
    }

    if (kind == 1) {
        // Each load goes back onto the carrier of its name, keeping its place there.
        size_t i = 0;
        for (CGLElement* e : Snapshot(pasted)) {
            const CString& carrierName = carrierNames[i++];
            if (!tracker.WasDestroyed(e)) HandPastedLoadToCarrier(e, carrierName, nullptr, tracker, pasted);
        }
    }

    CObList strays;
    for (CObject* o : m_lstSelection) CutLinksOutsidePaste(AsElement(o), m_lstSelection, strays);
    FinishPastedElements(renames, strays, kind);
    DeleteStrayElements(tracker, pasted);

    RecordSelectionCreation();
    m_bModified = TRUE;
    if (!m_bRunning || !m_bAnimation) m_pHost->RenderViews(0);
    if (damage) std::rethrow_exception(damage);
}

void CKorvexDoc::PasteCopyAtOffset(CArchive& ar, float dx, float dy, float dz) {
    if (!ar.m_pDocument) ar.m_pDocument = this;
    CurrentStreamLayout layout(*this, ar);
    ClearSelection();
    fw::RecordExtrasBlock extras(ar);
    int32_t kind = 0;
    ar >> kind;

    CElementLoadTracker tracker;
    CObList read;
    ReadPastedElements(ar, tracker, read);
    if (CGLElement* part = ListedPart(read, tracker)) {
        const CString error = ListedPartError(part);
        m_lstPostLoadFixups.RemoveAll();
        DeleteStrayElements(tracker, CObList());
        CArchive::Throw(CArchiveException::generic, error.str());
    }
    RunPostLoadFixups();
    for (CObject* o : read) {
        if (!o) continue;
        AsElement(o)->SetDocument(this);
        SelectElement(AsElement(o));
    }
    SettlePastedDrawings(tracker, m_selectedSet);
    CObList pasted = m_lstSelection;
    if (pasted.IsEmpty()) {
        DeleteStrayElements(tracker, pasted);
        return;
    }
    // A load stream names a carrier for every element, also for one that is gone by its turn.
    const std::vector<CString> carrierNames =
        kind == 1 ? ReadCarrierNames(ar, pasted.GetCount(), tracker) : std::vector<CString>();
    try {
        ApplyStreamExtras(ar, extras);
    } catch (...) {
        ClearSelection();
        DeleteStrayElements(tracker, CObList());
        throw;
    }

    CGLElement* first = AsElement(pasted.GetHead());
    const float rx = first->GetX(), ry = first->GetY(), rz = first->GetZ();
    CMapStringToPtr renames;
    CObList strays;
    const float shift[6] = {rx, ry, rz, dx, dy, dz};
    size_t i = 0;
    for (CGLElement* e : Snapshot(pasted)) {
        const size_t slot = i++;
        if (tracker.WasDestroyed(e)) continue;
        renames.SetAt(e->GetName(), e);
        RenumberElement(e);
        EnterElement(e, FALSE);
        LogEvent(3, 2, kDocumentSource, LogTextAddedToElementList(e->GetName()));
        CutLinksOutsidePaste(e, m_lstSelection, strays);
        if (e->IsDrawable() && !e->IsGrouped()) e->SetPosition(e->GetX() + dx, e->GetY() + dy, e->GetZ() + dz);
        if (kind == 1) HandPastedLoadToCarrier(e, carrierNames[slot], shift, tracker, pasted);
    }

    FinishPastedElements(renames, strays, kind);
    DeleteStrayElements(tracker, pasted);
    RecordSelectionCreation();
    m_bModified = TRUE;
    if (!m_bRunning || !m_bAnimation) RedrawAllViews();
}

// ---- Single elements -----------------------------------------------------------------------------

CGLElement* CKorvexDoc::DuplicateElement(CGLElement* element) {
    if (!element) return nullptr;
    CGLElement* copy = element->CreateInstance();
    if (!copy) return nullptr;
    element->Copy(copy);
    copy->MoveBy(0.0f, 0.0f, 0.0f);
    AddElement(copy, 0);
    element->SetSelected(FALSE);
    DropFromSelection(element);
    SelectElement(copy);
    m_bModified = TRUE;
    return copy;
}

// ---- Settings commands ---------------------------------------------------------------------------

void CKorvexDoc::OnPasteSettings() {
    CPasteSettingsDlg dlg;
    const CString title = LoadUiString(kStringPasteTitle), group = LoadUiString(kStringPasteGroup);
    dlg.Setup(&m_nPasteMode, title, group);
    dlg.DoModal();
}

void CKorvexDoc::OnLibraryPasteSettings() {
    CPasteSettingsDlg dlg;
    const CString title = LoadUiString(kStringLibraryTitle), group = LoadUiString(kStringLibraryGroup);
    dlg.Setup(&m_nLibraryPasteMode, title, group);
    dlg.DoModal();
}

void CKorvexDoc::OnUndoSettings() {
    CUndoSettingsDlg dlg(m_nUndoLimit);
    if (dlg.DoModal() != IDOK) return;
    SetUndoLimit(dlg.GetLimit());
}
