// The crane's location markers (one location box per cell while shown) and the location queries
// that controllers, job managers and the location-master export put to it.
#include <algorithm>

#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "core/RandomValues.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/storage/GLEditLocationBox.h"
#include "fw/String.h"

namespace {
// The document's location-editing switch: the current crane's markers shown or hidden.
const DocumentDeviceCommand kToggleLocationEditing(CGLCrane::ID_TOGGLE_LOCATION_EDITING, "位置编辑的有效/无效",
                                                   [](CKorvexDoc& doc) {
                                                       // Only a current element that casts to CGLCrane
                                                       // reacts. For another kind of device the command
                                                       // does nothing.
                                                       if (auto* crane = DynamicDownCast<CGLCrane>(doc.GetCurrentElement()))
                                                           crane->ShowLocationMarkers(crane->GetMarkersShown() ? 0 : 1);
                                                   });
}  // namespace

// Takes down the markers listed in m_LocationMarkers and gives their names and numbers back to the
// document. m_bMarkersShown is left as it is, so a caller that means to hide the markers has to
// set it itself, as ShowLocationMarkers does.
void CGLCrane::RemoveLocationMarkers() {
    // The work runs on a copy and the member list is emptied first, so code reached while an
    // element is being removed finds no half-removed markers listed on the crane.
    CObList markers(m_LocationMarkers);
    m_LocationMarkers.RemoveAll();
    CKorvexDoc* doc = GetDocument();
    // A closing document deletes the markers with the rest of its model.
    if (doc && doc->IsClosing()) return;
    // Newest first, so that each running number given back is the document's last one.
    while (!markers.IsEmpty()) {
        auto* marker = static_cast<CGLElement*>(markers.RemoveTail());
        // Undoes the lock that ShowLocationMarkers put on the box, before it is detached and
        // handed to the document for removal.
        marker->SetLocked(0);
        marker->SetParent(nullptr);
        // Without a document there is no model to remove the marker from and no name to give back,
        // so it is only unlocked and detached.
        if (!doc) continue;
        // Number and name are read before RemoveElement, because the marker is not to be touched
        // once the document has removed it.
        const int number = marker->GetElementNumber();
        const CString name = marker->GetName();
        doc->RemoveElement(marker, 1);
        doc->ReleaseUniqueName(number, name);
    }
}

// Rebuilds the markers from scratch: the old ones go first even when on is nonzero, so a second
// call never doubles them and a changed bank, bay or level count is picked up. The flag is stored
// even if there is no document to put boxes in.
void CGLCrane::ShowLocationMarkers(int on) {
    m_bMarkersShown = on;
    RemoveLocationMarkers();
    CKorvexDoc* doc = GetDocument();
    if (!on || !doc) return;
    for (int side = 1; side <= m_nBankCount; ++side)
        for (int bay = 1; bay <= m_nBayCount; ++bay)
            for (int level = 1; level <= m_nLevelCount; ++level) {
                CString name;
                // Returns the running number and fills name. Both go into the box, and
                // RemoveLocationMarkers later hands the same pair back to ReleaseUniqueName.
                const int number = doc->MakeUniqueName("EDIT_", name);
                // Width and length are the same for each cell, while the height is asked for per
                // level because levels may differ in clear height.
                auto* box = new CGLEditLocationBox(0.0f, 0.0f, 0.0f, name, "", number, m_fRackCellWidth,
                                                   GetLevelClearHeight(level), m_fRackCellLength, 0.8f, 0.1f, 0.1f,
                                                   this, doc);
                box->SetBankBayLevel(side, bay, level);
                box->SetStatusValue(0);
                box->SetLocked(1);
                // Tests just the kCellDisabled bit, so other status bits set on the cell do not
                // disable its marker.
                box->SetLocationEnabled((GetCellStatus(side, bay, level) & kCellDisabled) == 0);
                doc->AddElement(box, TRUE);
                m_LocationMarkers.AddTail(box);
            }
}

// Drops the markers when members are collected; m_bMarkersShown keeps its value.
void CGLCrane::CollectMembers() { RemoveLocationMarkers(); }

// Job area "A", bank 3, bay 7 and level 12 give "A-03-07-12". Two digits are a minimum width, so
// bay 100 is written in full. The bank is printed as passed; callers add m_nBankStartNumber
// beforehand.
CString CGLCrane::FormatLocationName(int bank, int bay, int level) {
    return FormatString("%s-%02d-%02d-%02d", m_strJobArea.c_str(), bank, bay, level);
}

// Searches side 1 and then side 2 and reports the first load with the barcode, so with duplicates
// the earlier one wins. On failure the outputs are cleared as well, and a caller never sees values
// from an earlier search.
bool CGLCrane::FindLoadLocation(CString barcode, CString& area, int& bank, int& bay, int& level) {
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* load = static_cast<CGLElement*>(o);
            if (load->GetBarcode() != barcode) continue;
            area = m_strJobArea;
            // Turns the crane's own bank, counted from 1, into the site-wide one: with a start
            // number of 5, bank 2 becomes 5 + 2 - 1 = 6.
            bank = m_nBankStartNumber + load->GetBank() - 1;
            bay = load->GetBay();
            level = load->GetLevel();
            return true;
        }
    area = "";
    bank = bay = level = 0;
    return false;
}

// Replaces the contents of list. The entries have no job area, and the bank is the load's own, not
// shifted by m_nBankStartNumber.
void CGLCrane::ListLoadLocations(CString text, CStringList& list) {
    list.RemoveAll();
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* load = static_cast<CGLElement*>(o);
            if (load->GetGroupText() == text)
                list.AddTail(FormatString("%02d-%02d-%02d", load->GetBank(), load->GetBay(), load->GetLevel()));
        }
}

// Appends to list without clearing it, so results of several cranes can be gathered in one list;
// the return value counts just the entries added here. Cells are visited level by level within a
// bank, which gives the order of the names.
int CGLCrane::ListProductCells(CString code, CStringList& list) {
    int count = 0;
    for (int bank = 1; bank <= m_nBankCount; ++bank)
        for (int level = 1; level <= m_nLevelCount; ++level)
            for (int bay = 1; bay <= m_nBayCount; ++bay) {
                CGLElement* load = GetCellLoad(bank, bay, level);
                // A cell counts only if it has a load, IsCellFree accepts it and the code matches.
                // The null test must stay first, since the last test reads the load.
                if (!load || !IsCellFree(bank, bay, level) || load->GetShiwakeCode() != code) continue;
                list.AddTail(FormatLocationName(m_nBankStartNumber + bank - 1, bay, level));
                ++count;
            }
    return count;
}

void CGLCrane::ListJobManagerNames(CStringList& list) {
    list.RemoveAll();
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // A link may exist without an element behind it, so the pointer is tested before its name
        // is read.
        if (link->m_strConnectionName == "ControlConnect8" && link->m_pElement) list.AddTail(link->m_pElement->GetName());
    }
}

// Appends to output one line per cell, or in detailed form one line per cell and job manager. Two
// banks of 10 bays and 5 levels with three managers give 100 short lines or 300 detailed ones.
void CGLCrane::WriteLocationMasterLines(CString text, CString& output, int detailed) {
    CStringList managers;
    if (detailed) ListJobManagerNames(managers);
    int flags[5] = {};
    SplitFlagBits(m_nLocationFlags, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4]);
    const CString code = GetDocument() ? GetDocument()->GetModelCode() : CString();
    // Runs over site-wide bank numbers directly: start number 3 with two banks writes banks 3 and
    // 4.
    for (int bank = m_nBankStartNumber; bank < m_nBankStartNumber + m_nBankCount; ++bank)
        for (int bay = 1; bay <= m_nBayCount; ++bay)
            for (int level = 1; level <= m_nLevelCount; ++level) {
                if (!detailed) {
                    output += FormatString("%s-%02d-%02d-%02d, %s\n", m_strJobArea.c_str(), bank, bay, level,
                                           text.c_str());
                    continue;
                }
                auto line = [&](const CString& manager) {
                    // Taken once per line, so the two time fields at its end are always equal.
                    const CString now = FormatNowTimeDate();
                    output += FormatString("%s,%s-%02d-%02d-%02d,%s,%s,%02d,%d,%d,%d,%d,%d,%s,%s\n", code.c_str(),
                                           m_strJobArea.c_str(), bank, bay, level, text.c_str(), manager.c_str(),
                                           m_nLocationCode, flags[0], flags[1], flags[2], flags[3], flags[4],
                                           now.c_str(), now.c_str());
                };
                // A crane without job managers still gets a line for each cell, with the manager
                // field left blank.
                if (managers.IsEmpty()) line(CString());
                for (const CString& manager : managers) line(manager);
            }
}

CGLElement* CGLCrane::FindStoredLoadAt(int bank, int bay, int level) {
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* load = static_cast<CGLElement*>(o);
            if (load->GetBank() == bank && load->GetBay() == bay && load->GetLevel() == level) return load;
        }
    return nullptr;
}

// Removes the load from its rack side and its cell and hands it to the caller; it is not deleted.
// Banks other than 1 and 2, or a position without a cell index, return null and change nothing.
CGLElement* CGLCrane::TakeLoadFromCell(int bank, int bay, int level) {
    if ((bank != 1 && bank != 2) || GetCellIndex(bank, bay, level) < 0) return nullptr;
    CGLElement* load = FindStoredLoadAt(bank, bay, level);
    // The load is looked for on both sides, since its bank need not tell which list holds it. The
    // cell is cleared only if one of the lists really gave it up.
    if (load && (GetRackSide(1).RemoveValue(load) || GetRackSide(2).RemoveValue(load))) ClearCellLoad(bank, bay, level);
    // Flag 4 is cleared even when no load was found, so a leftover flag does not outlive the call.
    SetCellFlag4(bank, bay, level, false);
    return load;
}

// More than a test: on success the load found at this position has been taken out of the rack by
// TakeLoadFromCell. Null gives false.
bool CGLCrane::CheckLoadLocation(CGLElement* load) {
    return load && TakeLoadFromCell(load->GetBank(), load->GetBay(), load->GetLevel()) != nullptr;
}

int CGLCrane::ListProductLocations(CString kind, CString destination, CString route, CStringList& list) {
    int sum = 0;
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* load = static_cast<CGLElement*>(o);
            // An empty destination accepts any load, whereas the route is compared in each case,
            // so an empty route matches only loads whose route text is empty.
            if (!destination.IsEmpty() && load->GetDestination() != destination) continue;
            if (load->GetRouteText() != route) continue;
            const int n = load->SumChildProducts(kind, "");
            if (n <= 0) continue;
            const CString name =
                FormatLocationName(m_nBankStartNumber + load->GetBank() - 1, load->GetBay(), load->GetLevel());
            // A name already in list, even from before the call, is skipped along with its
            // quantity, so the sum covers just the locations added here.
            if (list.Find(name)) continue;
            list.AddTail(name);
            sum += n;
        }
    return sum;
}

// Returns a random load from the side that holds more, side 1 on a tie. If the fuller side is
// empty, both are, and the result is null.
CGLElement* CGLCrane::PickRandomRackSide() {
    CObList& side1 = GetRackSide(1);
    CObList& side2 = GetRackSide(2);
    CObList& side = side1.GetCount() >= side2.GetCount() ? side1 : side2;
    if (side.IsEmpty()) return nullptr;
    const int index = RandomIndex(side.GetCount(), 0);
    return static_cast<CGLElement*>(side.GetAt(side.FindIndex(index)));
}

void CGLCrane::SelectHeldObjects() {
    CGLElement::SelectHeldObjects();
    if (!m_pDocument) return;
    auto select = [this](CGLElement* element) {
        if (element) SelectElementAndContents(m_pDocument, element);
    };
    for (CObject* o : m_IOSections) select(static_cast<CGLElement*>(o));
    for (CGLElement* section : {m_pInputSection1, m_pInputSection2, m_pOutputSection1, m_pOutputSection2}) select(section);
    // The used rows and columns are capped at the fixed size of the section tables, so a larger
    // configured count cannot read past them.
    const int rows = std::min(m_nSectionRows, int(kSectionRows));
    const int columns = std::min(m_nSectionColumns, int(kSectionColumns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            select(m_InputSectionTable[row][column]);
            select(m_OutputSectionTable[row][column]);
        }
}
