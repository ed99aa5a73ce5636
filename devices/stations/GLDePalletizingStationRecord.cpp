// The depalletizing station's record, settings-file defaults, parameter list, property sheet,
// context menu and drawing.
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/CountedMessageList.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/DepalLogicDlg.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "devices/stations/PalletStationDefaults.h"
#include "devices/stations/PalletStationRecord.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// Hands both layouts to the shared routine: SerializeCurrent for today's record and
// SerializeLegacy for older files.
void CGLDePalletizingStation::Serialize(CArchive& ar) {
    SerializePalletStation(
        *this, ar, [this](CArchive& a) { SerializeCurrent(a); }, [this](CArchive& a) { SerializeLegacy(a); });
}

// The index of a position in a list (0 without a list, -1 when not found), then the list itself
// (an empty one without a list). Read lists are the station's own containers.
void CGLDePalletizingStation::SerializeCursor(CArchive& ar, CObList*& list, std::unique_ptr<CObList>& owned,
                                              POSITION& pos) {
    if (ar.IsStoring()) {
        // A list position is an address and means nothing in a file, so its index is stored
        // instead. In a list of three, a cursor on the second entry gives 1, and a null cursor
        // matches no entry and gives -1.
        int index = 0;
        if (list) {
            index = -1;
            int i = 0;
            for (POSITION p = list->GetHeadPosition(); p; ++i) {
                if (p == pos) {
                    index = i;
                    break;
                }
                list->GetNext(p);
            }
        }
        ar << int32_t(index);
        CObList empty;
        SerializeObList(ar, list ? *list : empty);
        return;
    }
    const int index = ReadRecordInt(ar);
    auto read = std::make_unique<CObList>();
    SerializeObList(ar, *read);
    // -1 becomes a null cursor again. The 0 written for a missing list finds nothing in the empty
    // list that follows it, so the cursor is null there too.
    pos = index >= 0 ? read->FindIndex(index) : nullptr;
    // Moving the pointer does not move the list, so the position just found stays valid. The list
    // read before, if any, is freed here, and the plain pointer is then set to the new one.
    owned = std::move(read);
    list = owned.get();
}

// Both layouts pass this same set of fields, so a change to it affects current and legacy records
// alike.
PalletStationHead CGLDePalletizingStation::Head() {
    return {m_nDataVersion, m_fStationSpeed, m_pInputSection, m_pOutputSection, m_nDePalletCount, m_nDePalletCounter};
}

// Storing writes each field in one fixed order; reading takes the same order but skips the blocks
// newer than the file's version. A new field therefore goes at the end, with a higher version and
// a test of its own. A version 3 file, for example, brings the rotation and the patterns but no
// group number.
void CGLDePalletizingStation::SerializeCurrent(CArchive& ar) {
    const int v = SerializePalletStationHead(ar, Head(), kDataVersion, 5, m_nForm);
    if (ar.IsStoring()) {
        SerializeCountedMessages(ar, m_lstReportEvents, NullMessage::Refused);
        SerializeCountedMessages(ar, m_lstSecondEvents, NullMessage::Refused);
        ar << int32_t(m_nInputRotation) << m_fInputRotationAngle;
        SerializeObList(ar, m_PatternList);
        ar.WriteObject(m_pCurrentPattern);
        ar << m_strReturnDestination;
        SerializeCursor(ar, m_pPatternLines, m_ownLines, m_posPatternLine);
        SerializeCursor(ar, m_pPatternCases, m_ownCases, m_posPatternCase);
        ar << int32_t(m_nPatternLineTotal) << int32_t(m_nGroupNo) << int32_t(m_nBeltKind) << int32_t(m_nStationValue3)
           << int32_t(m_nLastMarkMode) << int32_t(m_bCountFromPallet) << int32_t(m_nInheritFlags);
        return;
    }
    // Drops the subscriptions held so far before those of the file are read.
    DeleteSubscriptions();
    SerializeCountedMessages(ar, m_lstReportEvents, NullMessage::Refused);
    SerializeCountedMessages(ar, m_lstSecondEvents, NullMessage::Refused);
    if (v >= 2) {
        m_nInputRotation = ReadRecordInt(ar);
        m_fInputRotationAngle = ReadRecordFloat(ar);
    }
    if (v >= 3) {
        while (!m_PatternList.IsEmpty()) delete m_PatternList.RemoveHead();
        // The station owns its patterns, so the old ones are deleted above before the list is
        // filled again.
        SerializeOwnedObList(ar, m_PatternList, RUNTIME_CLASS(CPickingPattern));
        delete m_pCurrentPattern;
        // Null when the file holds no pattern or an object of another class.
        m_pCurrentPattern = DynamicDownCast<CPickingPattern>(ar.ReadObject(RUNTIME_CLASS(CPickingPattern)));
        ar >> m_strReturnDestination;
        // The cursors point into the old lists, so they are cleared before SerializeCursor
        // replaces those lists.
        ClearPatternCursor();
        SerializeCursor(ar, m_pPatternLines, m_ownLines, m_posPatternLine);
        SerializeCursor(ar, m_pPatternCases, m_ownCases, m_posPatternCase);
        // The current line is the one before the line cursor.
        m_pPatternLine = nullptr;
        // The line cursor stands on the next line to work. With lines A, B, C and the cursor on B
        // the current line is A; a null cursor means the end was passed and gives C. With the
        // cursor on A the step back yields null, and there is no current line.
        if (m_pPatternLines && !m_pPatternLines->IsEmpty()) {
            POSITION at = m_posPatternLine ? m_posPatternLine : m_pPatternLines->GetTailPosition();
            if (m_posPatternLine) m_pPatternLines->GetPrev(at);
            if (at) m_pPatternLine = DynamicDownCast<CPatternLine>(m_pPatternLines->GetAt(at));
        }
        m_nPatternLineTotal = ReadRecordInt(ar);
    }
    if (v >= 4) m_nGroupNo = ReadRecordInt(ar);
    // A version 5 file has the group number but neither of these two, which then keep their
    // present values.
    if (v >= 6) {
        m_nBeltKind = ReadRecordInt(ar);
        m_nStationValue3 = ReadRecordInt(ar);
    }
    if (v >= 7) m_nLastMarkMode = ReadRecordInt(ar);
    if (v >= 8) m_bCountFromPallet = ReadRecordInt(ar);
    // Unlike the fields above, this one is set to 0 for older files instead of keeping its present
    // value.
    m_nInheritFlags = v >= 9 ? ReadRecordInt(ar) : 0;
}

// Older files: the station's own fields first, the element's legacy record last; the subscription
// lists only from schema 2 on.
void CGLDePalletizingStation::SerializeLegacy(CArchive& ar) {
    unsigned schema = 0;
    // The schema is asked for only when reading; when storing, the lists are written regardless of
    // it.
    SerializeLegacyPalletStationHead(ar, *this, Head(), ar.IsStoring() ? nullptr : &schema);
    if (ar.IsStoring()) {
        SerializeCountedMessages(ar, m_lstReportEvents, NullMessage::Refused);
        SerializeCountedMessages(ar, m_lstSecondEvents, NullMessage::Refused);
    } else if (schema > 1) {
        DeleteSubscriptions();
        SerializeCountedMessages(ar, m_lstReportEvents, NullMessage::Refused);
        SerializeCountedMessages(ar, m_lstSecondEvents, NullMessage::Refused);
    }
    CGLElement::Serialize(ar);
}

// ---- Settings-file defaults and parameters -------------------------------------------------------

void CGLDePalletizingStation::SyncDefaultParameters(int write) { SyncPalletStationDefaults(*this, write); }

void CGLDePalletizingStation::WriteDefaultParameters(const char* section, const char* file) {
    SyncKeys({section, file, true});
}

void CGLDePalletizingStation::ReadDefaultParameters(const char* section, const char* file) {
    SyncKeys({section, file, false});
}

// One routine serves both directions, with the flag in the target choosing between them, so the
// keys written and read cannot drift apart.
void CGLDePalletizingStation::SyncKeys(const ProfileTarget& t) {
    m_conveyor.SyncBodyKeys(t, &m_nBeltKind);
    ProfileSyncInt(t, "DePalletCount", this, &CGLDePalletizingStation::GetDePalletCount,
                   &CGLDePalletizingStation::SetDePalletCount);
}

double CGLDePalletizingStation::ParseFloat(CString text) { return ParseProfileNumber(text.c_str()); }

CString CGLDePalletizingStation::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLDePalletizingStation::BuildParameterList(CPtrList* list) {
    using C = CGLDePalletizingStation;
    CGLElement::BuildParameterList(list);
    // Comes after the base list is built, because it takes out entries that the base has put
    // there.
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "Arrow", &C::GetArrowFlag, &CGLElement::SetDisplayFlag2);
    AddIntParameter(list, "GroupNo", &C::GetGroupNo, &C::SetGroupNo);
    AddIntParameter(list, "DePalletCount", &C::GetDePalletCount, &C::SetDePalletCount);
    AddBoolParameter(list, "InputRotation", &C::GetInputRotation, &C::SetInputRotationFlag);
}

// ---- Menu and sheet ------------------------------------------------------------------------------

void CGLDePalletizingStation::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup);
}

int CGLDePalletizingStation::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "De-Palletizing Station", "DePallet Station", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        CGeneralDialogPage1& general = m_pPropertySheet->m_generalPage;
        general.m_bGroupNoShown = 1;
        // The page edits a float copy, not the member, so ApplyProperties has to bring the value
        // back.
        general.m_fGroupNo = float(m_nGroupNo);
        general.m_strGroupNoLabel = LoadUiString(11784, "IDS_GROUP_NO");
        // These rows get the addresses of the members, so the sheet changes them directly.
        CStationConveyor::AddBodyRows(b, {&m_fLength, &m_fHeight, &m_fWidth, &m_bVisible, &m_bDisplayFlag2},
                                      0, "IDS_DEPAL_NO", &m_nDePalletCount, &m_nInputRotation);
        CStationConveyor::AddFormLists(b, &m_nForm, &m_nBeltKind);
        // The hook for derived stations: their rows come after the common ones and before the
        // logic page.
        AddOwnSheetRows(b);
        auto* logic = new CDepalLogicDlg;
        // The page works on copies of the three settings; without this they would not show the
        // station's present values.
        logic->SetInheritFlags(m_nInheritFlags);
        logic->SetLastMarkMode(m_nLastMarkMode);
        logic->SetCountFromPallet(m_bCountFromPallet);
        m_pPropertySheet->AddPage(logic);
    });
}

int CGLDePalletizingStation::ApplyProperties() {
    WakeUp();
    // The fraction is cut off, so 7.9 becomes group 7. Without an open sheet the number stays.
    if (m_pPropertySheet) m_nGroupNo = int(m_pPropertySheet->m_generalPage.m_fGroupNo);
    // The sheet has already written the member; passing it through the setter lets the setter's
    // own work take place as well.
    SetInputRotation(m_nInputRotation);
    m_bModified = 1;
    // Without the logic page the three settings keep their values.
    if (CDepalLogicDlg* logic = FindSheetPage<CDepalLogicDlg>(m_pPropertySheet)) {
        m_bCountFromPallet = logic->GetCountFromPallet();
        m_nInheritFlags = logic->GetInheritFlags();
        m_nLastMarkMode = logic->GetLastMarkMode();
    }
    return 1;
}

void CGLDePalletizingStation::DestroyProperties() {
    // The station added this page itself, so it takes it out before the base ends the sheet.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CDepalLogicDlg), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLDePalletizingStation::Draw(DrawingView* view, int drawFlag, int solid) {
    // RecordScreenPoints is virtual, so the callback reaches a derived station's version too.
    m_conveyor.DrawStation(view, drawFlag, solid, m_nForm, m_nBeltKind, m_pInputSection, m_pOutputSection,
                           [this](DrawingView* v) { RecordScreenPoints(v); });
}
