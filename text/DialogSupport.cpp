/*
 * Resolves label texts through the UI string table.
 */
#include "text/DialogSupport.h"

#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

int LoadStringOrError(CString& out, UINT id, const char* key) {
    if (id == 0) {
        // A null key gives an empty text.
        out = key ? key : "";
        return 0;
    }
    return LoadUiStringOrTellKey(out, id, key) ? 1 : 0;
}
