/*
 * Picks the message by testing the file on disk first and the document's load state after, so the
 * first cause that fits is named.
 */
#include "core/doc/ModelOpenFailure.h"

#include <filesystem>
#include <system_error>

#include "core/doc/KorvexDoc.h"
#include "fw/Path.h"

CString DescribeModelOpenFailure(const CString& path, const CKorvexDoc& doc) {
    namespace fs = std::filesystem;
    const std::string file = fw::ResolvePath(path).str();
    const char* name = path.c_str();
    std::error_code ec;
    if (!fs::exists(file, ec)) return FormatString("无法打开 \"%s\"：文件不存在。", name);
    // Tested before the size, which has no fixed meaning for a folder.
    if (fs::is_directory(file, ec)) return FormatString("无法打开 \"%s\"：这是文件夹，不是模型文件。", name);
    const auto size = fs::file_size(file, ec);
    if (!ec && size == 0) return FormatString("无法打开 \"%s\"：文件是空的，不是模型文件。", name);
    if (!doc.IsPartiallyLoaded()) return FormatString("无法打开 \"%s\"：无法读取该文件。", name);
    // Only a partial load gets here; one element read is enough to call the file damaged instead.
    if (IsNoModelFile(doc))
        return FormatString("无法打开 \"%s\"：不是 Korvex 模型文件（%s）。", name, doc.GetLoadError().c_str());
    return FormatString("无法完整读取 \"%s\"：文件已损坏或不完整（%s）。", name, doc.GetLoadError().c_str());
}

bool IsNoModelFile(const CKorvexDoc& doc) {
    return doc.IsPartiallyLoaded() && !doc.UsesCurrentMessageLayout() && doc.GetModelList().IsEmpty();
}
