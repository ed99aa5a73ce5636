/*
 * Loads a comma-separated batch schedule, hands it to linked elements and records finished batches
 * in a numbered result file. ApplyProperties drives the loading: it resolves the file name, fills
 * m_Rows through ReadScheduleFile, passes the rows on with DistributeSchedule and closes the
 * current result file. Later, LogFinishedRow looks a batch up in m_Rows and opens the result file
 * on first use; OpenResultFile writes the whole plan before any finished line follows. m_Rows
 * holds dates in the long form, and they are shortened again on writing. Reset also closes the
 * file, so the next finished batch begins a new one.
 */
#include "logic/batch/GLBatchDeviceManager.h"

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/GLElementCommands.h"
#include "core/ProfileDefaults.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/DateTime.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/GLBatchDevice.h"
#include "logic/batch/GLBatchOperator.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLBatchDeviceManager, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr int kColumns = 9;
// The view's command that links the current element to the next clicked one under
// "BatchScheduleControl".
constexpr UINT kLinkScheduleCommand = 33322;

const StringTableEntry kSheetStrings[] = {
#include "logic/batch/BatchOperatorSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The cast is unchecked, so m_Rows may hold nothing but CStringArrayObject; AddRow keeps to that.
const CStringArray& RowAt(CObject* o) { return static_cast<CStringArrayObject*>(o)->m_texts; }
} // namespace

// The text must begin with a two-digit year, since the century is simply put in front: "98/03/07
// 14:05" becomes "1998/03/07 14:05" and returns as "03/07/1998 14:05:00". A year of 83 is not
// above the limit and becomes 2083.
CString ExpandScheduleDate(const CString& text) {
    const int century = std::atoi(text.Left(2).c_str()) > 83 ? 19 : 20;
    COleDateTime moment;
    moment.ParseDateTime((CString(century == 19 ? "19" : "20") + text).c_str());
    return moment.Format("%m/%d/%Y %H:%M:%S");
}

// Formats with a four-digit year and cuts the first two characters: "03/07/1998 14:05:00" gives
// "1998/03/07 14:05", then "98/03/07 14:05".
CString ShortScheduleDate(const CString& text) {
    COleDateTime moment;
    moment.ParseDateTime(text.c_str());
    return moment.Format("%Y/%m/%d %H:%M").Mid(2);
}

CGLBatchDeviceManager::~CGLBatchDeviceManager() { DeleteAllObjects(m_Rows); }

int CGLBatchDeviceManager::Init() {
    m_fLength = 0.8f, m_fWidth = 0.6f, m_fHeight = 0.3f;
    m_fColor1R = 0.5f, m_fColor1G = 0.6f, m_fColor1B = 0.2f;
    return 0;
}

BOOL CGLBatchDeviceManager::Reset() {
    CloseResultFile();
    return CGLElement::Reset();
}

int CGLBatchDeviceManager::ApplyProperties() {
    // The name is made absolute from the model's folder.
    if (!m_strDataFileName.IsEmpty()) m_strDataFileName = MakeFullPath(DataFilePath());
    ReadScheduleFile();
    // Runs after the reading because it passes on m_Rows as it stands. With an empty name or a
    // file that could not be read, the linked elements are handed an empty list.
    DistributeSchedule(kLinkName);
    // The next finished batch then opens a new file that starts with the rows just read, not with
    // those of the earlier schedule.
    CloseResultFile();
    return CGLElement::ApplyProperties();
}

void CGLBatchDeviceManager::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    for (const char* name : {"Color2R", "Color2G", "Color2B", "Color3R", "Color3G", "Color3B", "Form", "Power"})
        RemoveParameter(list, name);
    AddStringParameter(list, "DataFileName", &CGLBatchDeviceManager::GetDataFileName,
                       &CGLBatchDeviceManager::SetDataFileNameParam);
}

void WriteBoxDefaults(CGLElement* element, const CString& section, const CString& file) {
    // The last field of the target picks the direction: true writes the element's values to the
    // settings file, false in ReadBoxDefaults reads them through the same calls.
    const ProfileTarget target{section, file, true};
    ProfileSyncFloat(target, "Length", element, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(target, "Height", element, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(target, "Width", element, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncColor1(target, element);
}

void ReadBoxDefaults(CGLElement* element, const CString& section, const CString& file) {
    const ProfileTarget target{section, file, false};
    ProfileSyncFloat(target, "Length", element, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(target, "Height", element, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(target, "Width", element, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncColor1(target, element);
    ProfileSyncColor2(target, element);
}

int CGLBatchDeviceManager::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "IP Device Manager Parameters", "IP Device Manager");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    // The address is handed over, not a copy, so the sheet works on the member itself;
    // ApplyProperties then acts on the name found there.
    b.SetDataFile(&m_strDataFileName);
    m_pPropertySheet->m_generalPage.m_strDataFileExt = "csv";
    AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

BOOL CGLBatchDeviceManager::OpenView() {
    RunViewCommand(m_pDocument, kLinkScheduleCommand);
    return FALSE;
}

void CGLBatchDeviceManager::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    // In OpenGL's selection mode this name is reported for a hit, so it must be loaded before the
    // box is drawn.
    glLoadName(GLuint(GetElementNumber()));
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
    }
    // Stands outside the branch so that the matrix is popped whichever way the prologue returns.
    glPopMatrix();
}

CGLElement* CGLBatchDeviceManager::CreateInstance() {
    UiMessageBox("CGLBatchDeviceManager::Create() not implemented!", MB_OK);
    return nullptr;
}

void CGLBatchDeviceManager::Copy(CGLElement* /*target*/) {
    UiMessageBox("CGLBatchDeviceManager::Copy() not implemented!", MB_OK);
}

// Unlike SetDataFileName, this checks the name, and a refusal leaves the former one in force.
// Accepting a name only stores it; the file is read at the next ApplyProperties.
void CGLBatchDeviceManager::SetDataFileNameParam(CString name) {
    if (!fw::IsRelativeNameInside(name)) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                         " DataFileName Refused : " + name + " ");
        return;
    }
    m_strDataFileName = name;
}

CString CGLBatchDeviceManager::DataFilePath() { return ModelFilePath(m_pDocument, m_strDataFileName); }

void CGLBatchDeviceManager::AddRow(const CStringArray& row) { m_Rows.AddTail(new CStringArrayObject(row)); }

void CGLBatchDeviceManager::LogFileError(const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, text);
}

void CGLBatchDeviceManager::ReadScheduleFile() {
    // Cleared before anything can fail, so an early return leaves an empty schedule, not the rows
    // of the previous file.
    DeleteAllObjects(m_Rows);
    if (m_strDataFileName.IsEmpty()) return;
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadTextLines(DataFilePath(), lines, readError)) return;
    // A read error is logged, but the lines already delivered are still used.
    if (readError) LogFileError(LogTextFileError());
    for (const CString& line : lines) {
        CStringArray fields;
        int start = 0;
        // Splits at every comma and keeps empty fields: "A,,C" gives three, and a trailing comma
        // adds an empty last one. Quotes have no special meaning, so a field cannot contain a
        // comma.
        for (;;) {
            const int comma = line.Find(',', start);
            CString field = comma < 0 ? line.Mid(start) : line.Mid(start, comma - start);
            field.Trim();
            fields.Add(field);
            if (comma < 0) break;
            start = comma + 1;
        }
        // Blank lines and lines with any other number of fields are dropped without a message, so
        // the indexes used below always exist.
        if (fields.GetSize() == kColumns) AddRow(fields);
    }
    // Tested after the filtering, so a short title line above the headings does not hide them.
    // RemoveHead only takes the object off the list, hence the delete.
    if (!m_Rows.IsEmpty() && RowAt(m_Rows.GetHead())[0] == "ID") delete m_Rows.RemoveHead();
    COleDateTime earliest;
    bool haveEarliest = false;
    for (CObject* o : m_Rows) {
        CStringArray& row = static_cast<CStringArrayObject*>(o)->m_texts;
        row[3] = ExpandScheduleDate(row[3]);
        row[4] = ExpandScheduleDate(row[4]);
        COleDateTime start;
        // A row whose start does not parse stays in the schedule but has no say in the run's
        // start.
        if (start.ParseDateTime(row[3].c_str()) && (!haveEarliest || start < earliest)) {
            earliest = start;
            haveEarliest = true;
        }
    }
    if (m_Rows.IsEmpty() || !m_pDocument) return;
    // Set before the reset below. If no row gave a usable start, the document's start time is left
    // alone, yet the reset still happens.
    if (haveEarliest) m_pDocument->SetStartDateTime(earliest);
    m_pDocument->OnReset();
}

CString CGLBatchDeviceManager::MakeResultFileName() {
    const CString dataFile = DataFilePath();
    if (dataFile.IsEmpty()) return CString();
    // The data file's name is found in the model's folder, so the folder is never the working one.
    const CString named = fw::GetPathFolder(dataFile);
    const CString folder = named.IsEmpty() ? ModelFolder(m_pDocument) : named;
    const CString title = fw::GetPathTitle(dataFile), extension = fw::GetPathExtension(dataFile);
    // The most recently written title + two characters + extension gives the number before.
    int last = 0;
    std::filesystem::file_time_type newest{};
    bool found = false;
    std::error_code ec;
    const std::string where(fw::ResolvePath(folder).c_str());
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and numbering starts at 01.
    for (const auto& item : std::filesystem::directory_iterator(where, ec)) {
        const CString name(item.path().filename().string());
        // The exact length keeps out the schedule file itself, which lacks the two extra
        // characters.
        if (name.GetLength() != title.GetLength() + 2 + extension.GetLength()) continue;
        if (name.Left(title.GetLength()).CompareNoCase(title) != 0 ||
            name.Right(extension.GetLength()).CompareNoCase(extension) != 0 || !item.is_regular_file(ec))
            continue;
        const auto written = item.last_write_time(ec);
        // The newest file counts, not the highest number, so numbering carries on after the wrap:
        // once 99 has been followed by 01, the next is 02.
        if (ec || (found && written <= newest)) continue;
        newest = written;
        found = true;
        last = std::atoi(name.Mid(title.GetLength(), 2).c_str());
    }
    // After "ScheduleData07.csv" comes "ScheduleData08.csv", and after 99 comes 01. Two characters
    // that are not digits read as 0 and also lead to 01.
    const int next = last >= 99 || last < 0 ? 1 : last + 1;
    return folder + title + FormatString("%02d", next) + extension;
}

// Needs an open m_ResultFile, so call it only after OpenResultFile has succeeded.
bool CGLBatchDeviceManager::WriteResultLine(const CStringArray& row) {
    CString line;
    for (int i = 0; i < row.GetSize(); ++i) line += (i ? "," : "") + row[i];
    *m_ResultFile << fw::ToSystem(std::string(line.c_str())) << '\n';
    // Flushing pushes the line out at once, so a write failure shows in the state returned here
    // and not at some later line.
    m_ResultFile->flush();
    return bool(*m_ResultFile);
}

BOOL CGLBatchDeviceManager::OpenResultFile() {
    if (m_bResultOpen) return TRUE;
    const CString name = MakeResultFileName();
    if (name.IsEmpty()) return FALSE;
    // An older file with the same number is overwritten, which happens once the numbers have
    // wrapped. Binary mode keeps the line end a single '\n' on every platform.
    m_ResultFile = std::make_unique<std::ofstream>(std::string(fw::ResolvePath(name).c_str()),
                                                   std::ios::binary | std::ios::trunc);
    if (!*m_ResultFile) {
        m_ResultFile.reset();
        LogFileError(LogTextFileNotOpen(name));
        return FALSE;
    }
    // Set before the rows are written, because CloseResultFile does nothing while the flag is 0
    // and the failure path below relies on it.
    m_bResultOpen = 1;
    for (CObject* o : m_Rows) {
        // The dates are shortened in a copy; m_Rows must keep the long form that LogFinishedRow
        // converts later.
        CStringArray row;
        row.Copy(RowAt(o));
        for (int column : {3, 4})
            if (column < row.GetSize()) row[column] = ShortScheduleDate(row[column]);
        if (!WriteResultLine(row)) {
            LogFileError(LogTextFileError());
            CloseResultFile();
            return FALSE;
        }
    }
    return TRUE;
}

void CGLBatchDeviceManager::CloseResultFile() {
    if (!m_bResultOpen) return;
    m_ResultFile.reset();
    m_bResultOpen = 0;
}

void CGLBatchDeviceManager::LogFinishedRow(const CString& id, const CString& actualStart, const CString& actualEnd) {
    for (CObject* o : m_Rows) {
        const CStringArray& found = RowAt(o);
        // The first row with the ID is used and the search ends there, so a later duplicate is
        // never reported. An unknown ID writes nothing.
        if (found.GetSize() == 0 || found[0] != id) continue;
        CStringArray row;
        row.Copy(found);
        while (row.GetSize() < kColumns) row.Add(CString());
        // The planned dates must move to 7 and 8 before 3 and 4 are overwritten with the actual
        // ones.
        row[7] = ShortScheduleDate(row[3]);
        row[8] = ShortScheduleDate(row[4]);
        row[3] = ShortScheduleDate(actualStart);
        row[4] = ShortScheduleDate(actualEnd);
        row[2] = "";
        // OpenResultFile logs its own failures, so only a failed write is logged here. After
        // closing, the next finished batch tries a new file.
        if (OpenResultFile() && !WriteResultLine(row)) {
            LogFileError(LogTextFileError());
            CloseResultFile();
        }
        return;
    }
}

void CGLBatchDeviceManager::DistributeSchedule(const CString& name) {
    // Collecting the elements first means that one linked twice under the name still gets the rows
    // once.
    CObList linked{10};
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == name && link->m_pElement && !linked.Find(link->m_pElement))
            linked.AddTail(link->m_pElement);
    }
    for (CObject* o : linked) {
        if (auto* op = DynamicDownCast<CGLBatchOperator>(o)) op->SetScheduleRows(m_Rows);
        else if (auto* device = DynamicDownCast<CGLBatchDevice>(o)) device->LoadSchedule(m_Rows);
    }
}

void CGLBatchDeviceManager::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
    } else {
        int32_t version = 0;
        // The value is not used, but it must be read to bring the archive to the start of the
        // rows.
        ar >> version;
        DeleteAllObjects(m_Rows);
    }
    SerializeOwnedObList(ar, m_Rows, &CStringArrayObject::classCStringArrayObject);
}

CGLBatchDeviceManager* FindScheduleManager(CGLElement* element) {
    if (!element) return nullptr;
    // Both link lists are searched, so the manager is found whichever end of the link the element
    // is on.
    for (CObList* list : {&element->GetControlLinks1(), &element->GetControlLinks2()})
        for (CObject* o : *list) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName != CGLBatchDeviceManager::kLinkName) continue;
            if (auto* manager = DynamicDownCast<CGLBatchDeviceManager>(link->m_pElement)) return manager;
        }
    return nullptr;
}

void CopyStringArrayList(CObList& to, const CObList& from) {
    // `to` is emptied before `from` is read, so the two must be different lists.
    DeleteAllObjects(to);
    for (CObject* o : from)
        if (auto* row = dynamic_cast<CStringArrayObject*>(o)) to.AddTail(new CStringArrayObject(row->m_texts));
}
