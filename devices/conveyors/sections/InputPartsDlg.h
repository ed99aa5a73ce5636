#pragma once
// CInputPartsDlg: the modal dialog 326 in which the planner pairs the input parts of a processing
// machine with the machine's input sections. It shows the pairs, offers the part names and the
// input sections not paired yet, and makes (New) or removes (Delete) a pair at once in the
// machine's list: nothing is copied back or undone when the dialog closes. The caller sets the
// three lists before running it.
#include <vector>

#include "devices/conveyors/sections/PartSectionPair.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CInputPartsDlg : public CDialog {
public:
    enum : UINT {
        IDD = 326,
        IDC_PAIRS = 1000,
        IDC_NEW = 1151,
        IDC_DELETE = 1891,
        IDC_PARTS = 1895,
        IDC_SECTIONS = 1896,
    };
    // The list view's extended styles.
    enum : DWORD { kFullRowSelect = 0x20, kGridLines = 0x1 };
    // A column of the list view: its header, alignment (0 left) and width.
    struct Column {
        CString text;
        int format = 0;
        int width = 0;
    };
    static constexpr const char* kPartColumn = "入力パーツ";
    static constexpr const char* kSectionColumn = "インプットセクション";

    explicit CInputPartsDlg(CDialog* parent = nullptr);

    BOOL OnInitDialog() override;
    // The selected part and section become a pair; without a selection in both boxes nothing
    // happens.
    void OnNew();
    // The pair of the first selected row is removed; its part and section are offered again.
    void OnDelete();
    BOOL IsPartPaired(const CString& name) const;
    BOOL IsSectionPaired(const CString& name) const;

    // The list view's columns and extended style, and the width its columns share.
    const std::vector<Column>& GetColumns() const { return m_columns; }
    DWORD GetListExtendedStyle() const { return m_dwListExtendedStyle; }
    int GetListClientWidth() const;
    // The row's text in the column (0 part, 1 section).
    CString GetRowText(int row, int column) const;

    // Candidate parts (the document's part list) and the machine's attached sections (elements,
    // not owned), and the machine's pair list (owned by the machine).
    CObList* m_pPartList = nullptr;
    CObList* m_pSectionList = nullptr;
    PartSectionPairList* m_pPairList = nullptr;

protected:
    // A pairing dialog of another template: the sections offered are those of the direction (0 in,
    // 1 out); the captions of the dialog, its two labels and its two columns.
    CInputPartsDlg(UINT templateId, int direction, const char* caption, const char* partLabel,
                   const char* sectionLabel, const char* partColumn, const char* sectionColumn, CDialog* parent);

private:
    void AddRow(const CString& part, const CString& section);

    int m_nDirection = 0;
    CString m_strPartColumn, m_strSectionColumn;
    std::vector<Column> m_columns;
    DWORD m_dwListExtendedStyle = 0;
};
