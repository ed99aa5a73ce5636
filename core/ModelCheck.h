#pragma once
// Checks of an element's presence in the document's model, used after a model is read.
class CGLElement;
class CKorvexDoc;

// True when the reference is empty or its element is in the model list; otherwise the reference
// is emptied and the answer is false.
bool IsElementInDocument(CKorvexDoc* document, CGLElement*& element);
// Elements that their owner keeps and records outside the model list (the racks of a movable
// stock, the rack units of the customer's movable stock, the cartons waiting at a special part
// source): reading a model leaves them out of the
// model, and the connection check passes them.
bool IsHeldOutsideModel(CGLElement* element);
// The connection sanity check: 0 for no element, a movable rack, or an element of the model.
// Otherwise the DEBUG message is shown, every model element forgets the element (so no other
// field still names it), the element is removed from the document, and the answer is 1.
int CheckElementInModel(CKorvexDoc* document, CGLElement* element);
// Every element of the model drops its references to the element: fixed connections, held
// loads, parent, group, child and link lists, control links and named maps.
void ForgetElementInModel(CKorvexDoc* document, CGLElement* element);
