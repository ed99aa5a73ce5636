#include "custom/kvt/GLKVTPackStation.h"

#include "core/DummyBox.h"
#include "logic/jobs/JobInfo.h"

KX_IMPLEMENT_SERIAL(CGLKVTPackStation, CGLKarioki, VERSIONABLE_SCHEMA | 1)

CGLElement* CGLKVTPackStation::GetBox() {
    for (CObject* o : *GetChildList())
        if (!DynamicDownCast<CDummyBox>(o)) return static_cast<CGLElement*>(o);
    return nullptr;
}

int CGLKVTPackStation::HasMarkedPlaceholder() {
    for (CObject* o : *GetChildList()) {
        auto* placeholder = DynamicDownCast<CDummyBox>(o);
        if (placeholder && placeholder->GetMarkFlag()) return 1;
    }
    return 0;
}

void CGLKVTPackStation::SendJobRequest(int /*unused*/) {
    CGLElement* target = FindJobManagerLinkFor("JobRequestConnect1", GetJobText());
    CGLElement* box = GetBox();
    m_bBusy = 1;
    if (!target) return;
    const CString boxName = box ? box->GetName() : CString();
    auto* request = new CJobInfo(this, box, GetName().c_str(), CString(), 1, boxName, 0, GetJobText());
    if (box) box->SetPickState(0);
    target->ReceiveJobRequest(request, 0);
}
