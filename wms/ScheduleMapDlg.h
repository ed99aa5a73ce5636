#pragma once
// CScheduleMapDlg: what the truck arrival dialog and the order plan dialog share. Each edits its
// own copy of a timetable (a name to an array of schedule entries), five entries a page: a box of
// the names, five rows of label, file name, state and delete button, the pager, OK and Cancel. The
// derived dialog adds the rows' time controls, what an entry copy carries and how the shown times
// are shown and saved.
#include "fw/Array.h"
#include "fw/StringMap.h"
#include "fw/ui/Dialog.h"
#include "propsheet/ListPager.h"

class CInTrackScheduleInfo;

class CScheduleMapDlg : public CDialog {
public:
    enum : UINT {
        IDC_TARGET = 1569,
        IDC_PREVIOUS = 1443,
        IDC_PAGE_LABEL = 1444,
        IDC_NEXT = 1445,
        IDS_UNDEFINED = 721,
    };
    static constexpr int kRowCount = 5;
    static const UINT kLabelIds[kRowCount];
    static const UINT kFileIds[kRowCount];
    static const UINT kStateIds[kRowCount];
    static const UINT kDeleteIds[kRowCount];

    CScheduleMapDlg(UINT templateId, CDialog* parent);
    // Deletes the dialog's copy.
    ~CScheduleMapDlg() override;

    // Empties the copy and copies every name's entries into new arrays of new entries.
    void CopyScheduleFrom(const CMapStringToOb& map);
    // Stores a new array of new entries under every name of the copy (the caller empties the map).
    void CopyScheduleTo(CMapStringToOb& map) const;

    // The rows' inputs disabled, the pager empty, the names in the box and the first one shown.
    BOOL OnInitDialog() override;
    // The shown times saved, then closed with OK.
    void OnOK() override;

    // The current name's entries into the rows.
    void ShowPage();
    // The pager on its last page, shown.
    void ShowLastPage();
    // Deletes the entry of the row (the page's first index plus the row) and shows the page again.
    void DeleteEntry(int row);
    // The times of the shown rows into their entries.
    virtual void SaveShownTimes() = 0;

    CMapStringToOb& GetScheduleMap() { return m_map; }
    CString GetCurrentName() const { return m_strCurrent; }
    CListPager& GetPager() { return m_pager; }
    // The current name's entries; null when it has none.
    CObArray* CurrentEntries() const;
    // The number of rows that show an entry.
    int GetShownRowCount() const { return m_nShownRows; }
    // The entry of a shown row (null for an empty row).
    CInTrackScheduleInfo* ShownEntry(int row) const;

protected:
    // The name box, its label and the rows' frame; the pager and OK and Cancel (dialog units).
    void AddTargetBox(const char* label, const UiRect& labelRect, const UiRect& boxRect, const UiRect& frame);
    void AddPager(int left, int top);
    void AddOkCancel(int left, int top);
    // Binds the shared controls' handlers (after the controls are added).
    void BindSharedHandlers();
    // The top of row r and the places of its shared controls.
    static int RowTop(int row) { return 58 + 26 * row; }

    // A new entry with the members this dialog edits.
    virtual CInTrackScheduleInfo* CopyEntry(const CInTrackScheduleInfo& entry) const = 0;
    virtual CString StateText(int state) const = 0;
    // Shows the entry in the row's time controls (null: the row is empty) and enables them or not.
    virtual void ShowRowTimes(int row, const CInTrackScheduleInfo* entry) = 0;
    // Reads the controls back and saves the shown times.
    void ReadBack();
    void TurnPage(bool forward);
    void OnTargetChanged();
    void ClearCopy();

    CMapStringToOb m_map{10};  // name -> CObArrayObject of owned entries, owned
    CString m_strCurrent;
    CListPager m_pager;
    int m_nShownRows = 0;
};
