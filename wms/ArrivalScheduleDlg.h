#pragma once
// CArrivalScheduleDlg: the truck arrival timetable of an in-track. The planner chooses a folder,
// picks truck information files (CSV) of it, adds them to the berth chosen in the box, types each
// truck's arrival time, pages through the entries five at a time and deletes entries. The dialog
// edits its own copy of the timetable and never reads the files.
#include "wms/ScheduleMapDlg.h"

class CArrivalScheduleDlg : public CScheduleMapDlg {
public:
    enum : UINT {
        IDD = 287,
        IDC_CHOOSE_FOLDER = 1833,
        IDC_FILES = 1000,
        IDC_ADD = 1151,
    };
    static const UINT kTimeIds[kRowCount];

    explicit CArrivalScheduleDlg(CDialog* parent = nullptr);

    // The folder picker; the CSV files of the folder chosen join the file list.
    void OnChooseFolder();
    // Lists the names of the folder's files that end in ".csv" (any case) in the file list.
    void AddFolderFiles(const CString& folder);
    void OnFileSelected();
    // Appends an entry of the selected file to the current berth and shows the last page.
    void OnAdd();
    // A time that does not read becomes "00:00:00", in the row too.
    void SaveShownTimes() override;

    CString GetCurrentFolder() const { return m_strFolder; }
    CString GetSelectedFileName() const { return m_strSelectedFile; }
    static CString StateName(int state);

protected:
    CInTrackScheduleInfo* CopyEntry(const CInTrackScheduleInfo& entry) const override;
    CString StateText(int state) const override { return StateName(state); }
    void ShowRowTimes(int row, const CInTrackScheduleInfo* entry) override;

private:
    CString m_strFolder;
    CString m_strSelectedFile;
};
