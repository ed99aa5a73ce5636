/*
 * Turns names into paths through one folder rule, which a null document and an unsaved model
 * share.
 */
#include "core/doc/ModelFolder.h"

#include "core/doc/KorvexDoc.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"

CString ModelFolder(const CKorvexDoc* document) { return ModelFolderOf(document ? document->GetPathName() : CString()); }

CString ModelFolderOf(const CString& modelPath) {
    if (!modelPath.IsEmpty()) return fw::GetPathFolder(modelPath);
    return fw::GetUserDataFolder();
}

CString ModelFilePath(const CKorvexDoc* document, const CString& name) {
    // An empty name is not joined, as that would yield the folder itself.
    if (name.IsEmpty() || fw::IsAbsolutePath(name)) return fw::ResolvePath(name);
    return fw::ResolvePath(fw::JoinPath(ModelFolder(document), name));
}
