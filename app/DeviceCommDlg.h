#pragma once
// CDeviceCommDlg: the property bar of the main frame (dialog 231), which shows what the selected
// devices have in common and writes edited values back to them. This is its least form: it is
// created, docked, shown and hidden by the frame and keeps the selection it is handed; its fields
// come with the bar's own work.
#include "app/InitDialogBar.h"

class CKorvexDoc;
#include "fw/List.h"

class CDeviceCommDlg : public CInitDialogBar {
public:
    enum : UINT { IDD = 231 };

    CDeviceCommDlg();

    // Hands the bar the selection of the document. Without a list or a document: 0, nothing
    // changes. An empty list clears the bar (no list, no document): 1. Otherwise the bar keeps
    // both: 1.
    int SetElementList(const CObList* list, CKorvexDoc* doc);
    const CObList* GetElementList() const { return m_pList; }
    CKorvexDoc* GetDocument() const { return m_pDoc; }
    // The document is closing: a bar holding its selection lets both go.
    void ForgetDocument(const CKorvexDoc* doc) {
        if (m_pDoc == doc) m_pList = nullptr, m_pDoc = nullptr;
    }

private:
    const CObList* m_pList = nullptr;
    CKorvexDoc* m_pDoc = nullptr;
};
