// The document's command table: what a menu item of the main frame reaches while one of the
// document's windows is active.
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"

void CKorvexDoc::AddDocumentCommands(CCommandTable& table) {
    AddEditCommands(table);
    table.Add(ID_PASTE_SETTINGS, "对粘贴的设定&O)", [this] { OnPasteSettings(); }).toolTip = "选择粘贴选项设置";
    table.Add(ID_LIBRARY_PASTE_SETTINGS, "设备库的粘贴设定(&M)...", [this] { OnLibraryPasteSettings(); });
    table.Add(ID_UNDO_SETTINGS, "对还原的设定(&S)", [this] { OnUndoSettings(); });
    table.SetRouter([this](UINT id, int code, CCmdUI* ui) { return OnCmdMsg(id, code, ui); });
}
