#include "core/doc/ModelFolder.h"

#include "core/doc/KorvexDoc.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"

CString ModelFolder(const CKorvexDoc* document) {
    if (document && !document->GetPathName().IsEmpty()) return fw::GetPathFolder(document->GetPathName());
    return fw::GetUserDataFolder();
}

CString ModelFilePath(const CKorvexDoc* document, const CString& name) {
    if (name.IsEmpty() || fw::IsAbsolutePath(name)) return fw::ResolvePath(name);
    return fw::ResolvePath(fw::JoinPath(ModelFolder(document), name));
}
