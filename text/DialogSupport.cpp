#include "text/DialogSupport.h"

#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

int LoadStringOrError(CString& out, UINT id, const char* key) {
    if (id == 0) {
        out = key ? key : "";
        return 0;
    }
    if (CStringTable::Instance().Lookup(id, out)) return 1;
    out.Empty();
    UiMessageBox(CString(CStringTable::kMissingPrefix) + (key ? key : ""), MB_OK);
    return 0;
}
