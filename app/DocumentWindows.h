#pragma once
// One open document of the application with the windows that show it: it owns the document and
// is the document's host (message bar, timing bar, views), and it knows the document's views in
// the order their windows were opened.
#include <memory>
#include <vector>

#include "app/DocumentHost.h"
#include "fw/String.h"

class CKorvexDoc;
class CKorvexView;
class CMainFrame;

class CDocumentWindows : public CDocumentHost {
public:
    CDocumentWindows(CMainFrame& frame, std::unique_ptr<CKorvexDoc> doc);
    ~CDocumentWindows() override;
    CDocumentWindows(const CDocumentWindows&) = delete;
    CDocumentWindows& operator=(const CDocumentWindows&) = delete;

    CKorvexDoc& GetDocument() const { return *m_pDocument; }
    // The title the windows show: the model file's name, "Korvex" for a new model.
    CString GetTitle() const;
    void SetTitle(const CString& title) { m_strTitle = title; }
    const std::vector<CKorvexView*>& GetViews() const { return m_views; }
    void AddView(CKorvexView* view) { m_views.push_back(view); }
    void RemoveView(CKorvexView* view);

    // CDocumentHost
    void AppendMessageText(const CString& text) override;
    void RenderViews(int force) override;
    bool ReadTimingBar(double& fixedStep, int& runLength) override;
    void ShowTiming(double fixedStep, int runLength) override;
    bool WriteViewStates(CArchive& ar) override;

private:
    CMainFrame& m_frame;
    std::unique_ptr<CKorvexDoc> m_pDocument;
    CString m_strTitle = "Korvex";
    std::vector<CKorvexView*> m_views;
};
