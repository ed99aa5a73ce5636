/*
 * Loads key and value pairs from a text file into a map the caller owns. The lines are all read
 * first and then split one by one, so a bad line leaves the earlier entries in place. Failure to
 * open is shown to the user, while format and read errors go to the log of the owner's document.
 */
#include "core/CodeTableFile.h"

#include <vector>

#include "core/GLElement.h"
#include "core/GLElementCommands.h"
#include "core/TextHelpers.h"
#include "core/UserMessageSink.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/ui/StringTable.h"
#include "text/LogText.h"

namespace {
constexpr UINT kMsgCannotOpenFile = 440;
const StringTableEntry kCodeTableStrings[] = {
    {kMsgCannotOpenFile, nullptr, "不能打开%s 文件。"},
};
const StringTableRegistrar kCodeTableStringsRegistrar(kCodeTableStrings,
                                                      sizeof(kCodeTableStrings) / sizeof(kCodeTableStrings[0]));

void LogForOwner(CGLElement* owner, const CString& text) {
    // Without an owner or a document the message is dropped.
    if (CKorvexDoc* doc = owner ? owner->GetDocument() : nullptr)
        doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, owner, text);
}
} // namespace

void ReadCodeTableFile(CGLElement* owner, const CString& path, CMapStringToString& table) {
    std::vector<CString> lines;
    bool readError = false;
    // A name without a folder lies in the owner's model folder.
    if (!ReadTextLines(ModelFilePath(owner ? owner->GetDocument() : nullptr, path), lines, readError)) {
        ShowUserMessage(FormatString(LoadUiString(kMsgCannotOpenFile).c_str(), path.c_str()));
        return;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const CString& line = lines[i];
        const int comma = line.Find(',');
        if (comma < 0) {
            LogForOwner(owner, LogTextIllegalFormatAtLine(int(i) + 1, path));
            return;
        }
        const int second = line.Find(',', comma + 1);
        // For "A12,Box,7" the commas are at 3 and 7, so three characters from index 4 give "Box".
        const CString value = second < 0 ? line.Mid(comma + 1) : line.Mid(comma + 1, second - comma - 1);
        table.SetAt(line.Left(comma), value);
    }
    // Lines obtained before a read error have already been entered by now.
    if (readError) LogForOwner(owner, LogTextFileError());
}
