/*
 * Keeps data file names inside the model's folder: the message overloads unwrap the value or test
 * the parameter name, then the path overload decides and logs.
 */
#include "worker/DataFileNameGuard.h"

#include "core/GLElement.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/RelativeName.h"

bool RefuseFileOutsideModelFolder(CGLElement* element, const CString& name, const CString& path) {
    if (fw::IsRelativeNameInside(path)) return false;
    // An element without a document is refused just the same; only the event is dropped.
    if (CKorvexDoc* doc = element->GetDocument())
        doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, element, " " + name + " Refused : " + path + " ");
    return true;
}

bool RefuseFileOutsideModelFolder(CGLElement* element, const CString& name, const CMessageValue& value) {
    return RefuseFileOutsideModelFolder(element, name, value.GetText());
}

bool RefuseDataFileNameByMessage(CGLElement* element, const CString& name, const CMessageValue& value) {
    return name == "DataFileName" && RefuseFileOutsideModelFolder(element, name, value);
}
