#pragma once
// CSheetBuilderBase: the part of the parameter-sheet builder bound to the element being edited and
// its document, with the rename check of the sheet's name field.
#include "fw/String.h"

class CGLElement;
class CKorvexDoc;

class CSheetBuilderBase {
public:
    explicit CSheetBuilderBase(CGLElement* element);
    virtual ~CSheetBuilderBase() = default;
    CSheetBuilderBase(const CSheetBuilderBase&) = delete;
    CSheetBuilderBase& operator=(const CSheetBuilderBase&) = delete;

    // 0 when the element now bears the name (unchanged, or renamed with a property undo record and
    // the document told); 1 when another element has that name or number: the message 11468 is
    // shown and the element keeps its old name.
    int RenameElement(const CString& newName);

    CGLElement* m_pElement;
    CKorvexDoc* m_pDocument;
    int m_bOwnsSheet = 0;
};
