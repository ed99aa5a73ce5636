#include "propsheet/PropertyPageFiles.h"

#include "fw/Path.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/UiHost.h"

const char* const kInvalidFileNameText = "Invalid file name.";

CString FileExtensionOf(const CString& path) {
    CString ext = fw::GetPathExtension(path);
    return ext.IsEmpty() ? ext : ext.Mid(1);
}

bool PickFileWithExtension(CDialog& page, const CString& ext, const CString& proposed, const char* filter,
                           CString& path, const CString& initialDir) {
    FileDialogRequest request;
    request.open = true;
    request.initialDir = initialDir;
    request.defaultExt = ext;
    request.fileName = proposed;
    request.filter = filter;
    request.overwritePrompt = true;
    if (!page.GetHost()->PickFile(request)) return false;
    path = request.path;
    return true;
}

bool PickDataFile(CDialog& page, const CString& ext, const CString& current, CString& path, const char* filter,
                  const CString& initialDir) {
    CString joined = filter ? CString(filter)
                            : CString("data files(*") + "." + ext + ")" + "|*" + "." + ext + "|All Files (*.*)|*.*||";
    CString title = fw::GetPathFileName(current);
    if (title.GetLength() > 260) title = title.Left(260);
    return PickFileWithExtension(page, ext, title, joined, path, initialDir);
}
