#pragma once
// Checks of an element's presence in the document's model, used after a model is read.
#include <vector>

class CGLElement;
class CKorvexDoc;

// True when the reference is empty or its element is in the model list; otherwise the reference
// is emptied and the answer is false.
bool IsElementInDocument(CKorvexDoc* document, CGLElement*& element);
// Elements that their owner keeps and records outside the model list (the racks of a movable
// stock, the rack units of the customer's movable stock, the cartons waiting at a special part
// source, a carrier's place holders in its load lists): reading a model leaves them out of the
// model, and the connection check passes them.
bool IsHeldOutsideModel(CGLElement* element);
// The element that holds this one as a part of its own and deletes it with itself (the movable
// stock that lists the rack, the customer's movable stock that lists the rack unit); null for an
// element nobody holds so. Such a part is never listed beside its holder, neither in the model
// list nor in an element stream.
CGLElement* PartHolder(CGLElement* element);
// The parts the element holds so (none for most elements).
std::vector<CGLElement*> HeldParts(CGLElement* holder);
// The connection sanity check: 0 for no element, a movable rack, or an element of the model.
// Otherwise the DEBUG message is shown, every model element forgets the element (so no other
// field still names it), the element is removed from the document, and the answer is 1.
int CheckElementInModel(CKorvexDoc* document, CGLElement* element);
// Every element of the model drops its references to the element: fixed connections, held
// loads, parent, group, child and link lists, control links and named maps.
void ForgetElementInModel(CKorvexDoc* document, CGLElement* element);
