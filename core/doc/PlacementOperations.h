#pragma once
// Placements that a class above the document brings: a command arms the document with its id
// (CKorvexDoc::OnAddDevice with an id that has no add-device row), and the next left click in a
// view runs the operation registered for that id with the document, once. The values such a
// command keeps for its click (a wizard's entries) are members of the document.
//
//   static const DocumentPlacementOperation kPlaceLine(33801, [](CKorvexDoc& doc) { ... });
//
// The object undoes its registration when it is destroyed.
#include <functional>

#include "fw/Types.h"

class CKorvexDoc;

using DocumentPlacementFn = std::function<void(CKorvexDoc&)>;

class DocumentPlacementOperation {
public:
    DocumentPlacementOperation(UINT id, DocumentPlacementFn place);
    ~DocumentPlacementOperation();
    DocumentPlacementOperation(const DocumentPlacementOperation&) = delete;
    DocumentPlacementOperation& operator=(const DocumentPlacementOperation&) = delete;

private:
    UINT m_nId;
};

// The operation registered for the command id, or null.
const DocumentPlacementFn* FindDocumentPlacementOperation(UINT id);
