// The batch operator's batch job command: the folder's batch files, the batch list kept up to
// date with them or with the schedule, and the batch start dialogs.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/Path.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/BatchListDialog.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/batch/ScheduledBatchDialog.h"
#include "wms/PickingRequestLine.h"

namespace {

CGLBatchOperatorInfo* EntryAt(CObject* o) { return static_cast<CGLBatchOperatorInfo*>(o); }

const DocumentDeviceCommand kOpenBatchList(33186, "批量作业(&B)", [](CKorvexDoc& doc) {
    if (auto* op = DynamicDownCast<CGLBatchOperator>(doc.GetCurrentElement())) op->OpenBatchList();
});

// A file name pattern of "*" and "?" against a name, letter case aside (the names come from
// Windows folders).
bool MatchesPattern(const char* pattern, const char* name) {
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (MatchesPattern(pattern + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*name) return false;
        if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                                   std::tolower(static_cast<unsigned char>(*name)))
            return false;
    }
    return *name == 0;
}

} // namespace

BOOL CGLBatchOperator::ListBatchFiles(const CKorvexDoc* document, CString folder, CString pattern,
                                      CStringList& paths) {
    if (folder.IsEmpty()) return FALSE;
    std::error_code ec;
    std::vector<std::string> names;
    bool matched = false;
    for (const auto& item : std::filesystem::directory_iterator(ModelFilePath(document, folder).c_str(), ec)) {
        const std::string name = item.path().filename().string();
        if (name == "." || name == ".." || !MatchesPattern(pattern.c_str(), name.c_str())) continue;
        matched = true;
        if (item.is_regular_file(ec) && IsBatchFileName(CString(name.c_str()))) names.push_back(name);
    }
    // The listing's order is the file system's own: sorted, runs do not depend on it.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) paths.AddTail(folder + name.c_str());
    return matched ? TRUE : FALSE;
}

void CGLBatchOperator::MergeBatchFiles(CStringList& paths, CObList& entries) {
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CGLBatchOperatorInfo* entry = EntryAt(entries.GetNext(pos));
        if (POSITION known = entry ? paths.Find(entry->m_strFilePath) : nullptr) {
            paths.RemoveAt(known);
            continue;
        }
        entries.RemoveAt(at);
        delete entry;
    }
}

BOOL CGLBatchOperator::AppendBatchList(CKorvexDoc* document, CStringList& paths, CObList& entries) {
    for (const CString& path : paths) {
        CString batchNo, area, picking, terminal;
        if (GetPathTitle(path).IsEmpty() || !ParseBatchFileTitle(path, batchNo, area, picking, terminal)) continue;
        auto* entry = new CGLBatchOperatorInfo(path, batchNo, area, picking, terminal);
        if (area == "nn") {
            CPickingRequestLine reader;
            reader.SetDocument(document);
            reader.SetText(path);
            CStringList areas;
            reader.ReadLocationPrefixes(areas);
            for (const CString& a : areas) entry->m_areaList.AddTail(a);
        }
        entries.AddTail(entry);
    }
    return TRUE;
}

BOOL CGLBatchOperator::BuildBatchList(CKorvexDoc* document, CStringList& paths, CObList& entries) {
    DeleteAllObjects(entries);
    return AppendBatchList(document, paths, entries);
}

int CGLBatchOperator::SyncScheduledBatchList(CKorvexDoc* /*document*/, CStringList& paths, CObList& batchList,
                                             CObList& fileEntries) {
    for (CObject* o : batchList) {
        CGLBatchOperatorInfo* entry = EntryAt(o);
        if (entry && !paths.Find(entry->m_strFilePath)) entry->ClearFileFields();
    }
    for (POSITION pos = fileEntries.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CGLBatchOperatorInfo* entry = EntryAt(fileEntries.GetNext(pos));
        if (entry && paths.Find(entry->m_strFilePath)) continue;
        fileEntries.RemoveAt(at);
        delete entry;
    }
    return 1;
}

BOOL CGLBatchOperator::FindBatchFileByTitle(CString title, CObList& fileEntries, CString& path) {
    for (CObject* o : fileEntries) {
        const CGLBatchOperatorInfo* entry = EntryAt(o);
        if (!entry || GetPathTitle(entry->m_strFilePath) != title) continue;
        path = entry->m_strFilePath;
        return TRUE;
    }
    return FALSE;
}

BOOL CGLBatchOperator::BuildScheduledBatchList(CKorvexDoc* /*document*/, CObList& scheduleRows, CObList& batchList,
                                              CObList& fileEntries) {
    DeleteAllObjects(batchList);
    int rowIndex = -1;
    for (CObject* o : scheduleRows) {
        ++rowIndex;
        auto* rowObject = dynamic_cast<CStringArrayObject*>(o);
        if (!rowObject) continue;
        const CStringArray& row = rowObject->m_texts;
        if (row.GetSize() != 6 && row.GetSize() != 9) return FALSE;
        auto* entry = new CGLBatchOperatorInfo;
        entry->m_strScheduleName = row[1];
        entry->m_strStartTime = row[3];
        entry->m_strEndTime = row[4];
        entry->m_nScheduleRow = rowIndex;
        CString path;
        if (row.GetSize() == 9 && FindBatchFileByTitle(row[6], fileEntries, path)) {
            CString batchNo, area, picking, terminal;
            if (!ParseBatchFileTitle(path, batchNo, area, picking, terminal)) {
                delete entry;
                continue;
            }
            entry->SetFilePath(path);
            entry->SetBatchNo(batchNo);
            entry->SetAreaNo(area);
            entry->SetPicking(picking);
            entry->SetTerminal(terminal);
        }
        batchList.AddTail(entry);
    }
    return TRUE;
}

void CGLBatchOperator::NumberDuplicateNames(CObList& entries) {
    std::map<CString, int> counts;
    for (CObject* o : entries)
        if (o) ++counts[EntryAt(o)->m_strScheduleName];
    std::map<CString, int> numbers;
    for (CObject* o : entries) {
        if (!o) continue;
        CString& name = EntryAt(o)->m_strScheduleName;
        if (counts[name] > 1) name = name + FormatString("-%d", ++numbers[name]);
    }
}

BOOL CGLBatchOperator::AskBatchFolder() {
    FileDialogRequest request;
    request.open = true;
    request.defaultExt = "csv";
    request.fileName = "*.csv";
    if (!GetUiHost().PickFile(request) || request.path.IsEmpty()) return FALSE;
    CString fileName;
    SplitPath(request.path, m_strBatchFolder, fileName);
    return TRUE;
}

BOOL CGLBatchOperator::OpenBatchList() {
    if (m_strBatchFolder.IsEmpty() && !m_batchList.IsEmpty()) {
        CString fileName;
        if (const CGLBatchOperatorInfo* first = EntryAt(m_batchList.GetHead()))
            SplitPath(first->m_strFilePath, m_strBatchFolder, fileName);
    }
    if (m_strBatchFolder.IsEmpty() && !AskBatchFolder()) return FALSE;
    CStringList paths;
    ListBatchFiles(m_pDocument, m_strBatchFolder, "*.csv", paths);
    const bool scheduled = IsScheduled();
    if (!scheduled) MergeBatchFiles(paths, m_batchList);
    else if (paths.IsEmpty()) DeleteAllObjects(m_batchList);
    if (paths.IsEmpty() && m_batchList.IsEmpty()) {
        if (!AskBatchFolder()) return FALSE;
        if (!ListBatchFiles(m_pDocument, m_strBatchFolder, "*.csv", paths) || paths.IsEmpty()) return FALSE;
    }
    if (!scheduled) {
        if (!AppendBatchList(m_pDocument, paths, m_batchList)) {
            DeleteAllObjects(m_batchList);
            return FALSE;
        }
    } else if (!m_batchList.IsEmpty()) {
        SyncScheduledBatchList(m_pDocument, paths, m_batchList, m_fileEntryList);
    } else {
        if (!BuildBatchList(m_pDocument, paths, m_fileEntryList)) {
            DeleteAllObjects(m_fileEntryList);
            return FALSE;
        }
        if (!BuildScheduledBatchList(m_pDocument, m_scheduleRows, m_batchList, m_fileEntryList)) {
            DeleteEntries();
            return FALSE;
        }
        NumberDuplicateNames(m_batchList);
    }
    if (m_batchList.IsEmpty()) return FALSE;
    m_bStartNow = 0;
    int result = 0;
    if (scheduled) {
        CScheduledBatchDialog dialog;
        result = dialog.DoModal(&m_batchList, &m_fileEntryList, m_pDocument);
    } else {
        CBatchListDialog dialog;
        dialog.SetTitle(GetName());
        result = dialog.DoModal(&m_batchList);
    }
    if (result == IDCANCEL || result == -1) return FALSE;
    if (result == IDOK) m_bStartNow = 1;
    ProcessWaitingBatches();
    return TRUE;
}
