#include "propsheet/SheetBuilderBase.h"

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/ReadCatchUp.h"
#include "fw/ui/UiHost.h"

namespace {
constexpr unsigned kStrDuplicateName = 11468;  // "指定的名称已存在。请指定别的名称。"
constexpr int kUndoProperty = 8;
}  // namespace

CSheetBuilderBase::CSheetBuilderBase(CGLElement* element)
    : m_pElement(element), m_pDocument(element ? element->GetDocument() : nullptr) {
    // The sheet shows what the element would show awake.
    CatchUpForRead(element);
}

int CSheetBuilderBase::RenameElement(const CString& newName) {
    CString oldName = m_pElement->GetName();
    if (newName == oldName) return 0;
    m_pElement->SetDeviceNameEx(newName, FALSE);
    if (m_pDocument && m_pDocument->IsDuplicateElement(m_pElement)) {
        UiMessageBox(kStrDuplicateName, MB_OK);
        m_pElement->SetDeviceNameEx(oldName, FALSE);
        return 1;
    }
    m_pElement->SetDeviceNameEx(oldName, FALSE);
    if (m_pDocument) m_pDocument->RecordUndo(m_pElement, kUndoProperty);
    m_pElement->SetDeviceNameEx(newName, FALSE);
    if (m_pDocument) {
        m_pDocument->RemoveNameFromCache(oldName);
        m_pDocument->NotifyElementRenamed(oldName);
    }
    return 0;
}
