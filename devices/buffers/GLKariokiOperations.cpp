// The temporary-placement area's arrangement direction and the text it shows on linked 3D texts.
#include "core/LinkInfo.h"
#include "devices/buffers/GLKarioki.h"
#include "view/GL3DText.h"

int CGLKarioki::CycleArrangeDirection() {
    m_nArrangeDirection = (m_nArrangeDirection + 1) % 8;
    SetupArrange();
    return RelayoutLoads(1);
}

void CGLKarioki::SetDisplayText(const CString& text) {
    m_strDisplayText = text;
    ShowOnLinkedTexts(text);
}

void CGLKarioki::ShowOnLinkedTexts(const CString& text) {
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "ControlConnect1") continue;
        if (auto* shown = DynamicDownCast<CGL3DText>(link->m_pElement)) shown->SetText(text);
    }
}

void CGLKarioki::ClearDisplayText() {
    m_strDisplayText.Empty();
    ShowOnLinkedTexts("        ");
}
