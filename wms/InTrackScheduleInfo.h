#pragma once
// CInTrackScheduleInfo: one entry of a berth's timetable (the in-track) or of a target's plan (the
// order scheduler): the file to release, when, and how far it got.
#include "fw/DateTime.h"
#include "fw/StringMap.h"
#include "fw/Object.h"
#include "fw/String.h"

class CInTrackScheduleInfo : public CObject {
    KX_DECLARE_SERIAL(CInTrackScheduleInfo)
public:
    enum State : int { kWaiting = 0, kArrived = 1, kFinished = 2, kError = 3 };

    CInTrackScheduleInfo() = default;

    // Version, state, file name, folder, time text, then the date text (stored version above 1)
    // and the date-time (above 2). Writing always writes version 3 and every field.
    void Serialize(CArchive& ar) override;

    int m_nState = kWaiting;
    CString m_strFolder;     // without a trailing "\"
    CString m_strFileName;   // name and extension
    CString m_strTimeText;   // "%H:%M:%S"
    CString m_strDateText;   // "%m/%d/%Y"
    COleDateTime m_dtRelease;  // the order scheduler's full release date-time
    int m_nVersion = 3;
};

// A timetable maps a name to an array object (CObArrayObject) of entries; the timetable owns both.
// Deletes one array and its entries.
void DeleteScheduleArray(CObject* array);
// Deletes every entry and every array of a timetable and empties it.
void ClearArrivalScheduleMap(CMapStringToOb& map);
