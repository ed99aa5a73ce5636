/*
 * Owns a list of picking patterns, hands out copies by name and lets the user edit them in a
 * dialog. The context menu command reaches EditPatterns through the document's current element.
 */
#include "logic/GLPickingPatternCatalogue.h"

#include "core/ElementContextMenus.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "logic/PickingPatternInfo.h"
#include "logic/PickingPatternRegistrationDlg.h"

KX_IMPLEMENT_SERIAL(CGLPickingPatternCatalogue, CGLElement, 1)

namespace {
// "登录类型(&C)" on the catalogue under the mouse.
const DocumentDeviceCommand kEditPatterns(CGLPickingPatternCatalogue::ID_EDIT_PATTERNS, "登录类型(&C)",
                                          [](CKorvexDoc& doc) {
                                              // The command does nothing when the current element
                                              // is not a catalogue.
                                              if (auto* catalogue =
                                                      DynamicDownCast<CGLPickingPatternCatalogue>(doc.GetCurrentElement()))
                                                  catalogue->EditPatterns();
                                          });
}  // namespace

CGLPickingPatternCatalogue::~CGLPickingPatternCatalogue() {
    while (!m_patterns.IsEmpty()) delete m_patterns.RemoveHead();
}

// A null out makes this a plain test of whether the name exists. Among patterns of equal name the
// earliest added wins, as AddPattern does not refuse duplicates.
int CGLPickingPatternCatalogue::FindPattern(const CString& name, CPickingPatternInfo* out) {
    for (CObject* o : m_patterns) {
        auto* pattern = static_cast<CPickingPatternInfo*>(o);
        if (pattern->GetName() != name) continue;
        if (out) out->CopyFrom(*pattern);
        return 1;
    }
    return 0;
}

void CGLPickingPatternCatalogue::AddPattern(CPickingPatternInfo* pattern) {
    if (pattern) m_patterns.AddTail(pattern);
}

void CGLPickingPatternCatalogue::EditPatterns() {
    CPickingPatternRegistrationDlg dialog;
    // The dialog gets the address of the catalogue's own list, so StorePatterns is called on OK
    // alone.
    dialog.SetPatterns(&m_patterns);
    if (dialog.DoModal() == IDOK) dialog.StorePatterns();
}

void CGLPickingPatternCatalogue::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}
