#include "worker/DataFileNameGuard.h"

#include "core/GLElement.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/RelativeName.h"

bool RefuseDataFileNameByMessage(CGLElement* element, const CString& name, const CMessageValue& value) {
    if (name != "DataFileName" || fw::IsRelativeNameInside(value.GetText())) return false;
    if (CKorvexDoc* doc = element->GetDocument())
        doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, element,
                             " DataFileName Refused : " + value.GetText() + " ");
    return true;
}
