#pragma once
// One open document of the application with the windows that show it: it owns the document and
// is the document's host (message bar, timing bar, views), and it knows the document's views in
// the order their windows were opened.
#include <memory>
#include <vector>

#include "core/doc/DocumentHost.h"
#include "fw/String.h"
#include "fw/ui/CommandTable.h"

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
    bool ShowsMessages() const override { return true; }
    void RenderViews(int force) override;
    void MakeFirstViewContextCurrent() override;
    void ReleaseFirstViewContext() override;
    bool ReadTimingBar(double& fixedStep, int& runLength) override;
    void ShowTiming(double fixedStep, int runLength) override;
    bool WriteViewStates(CArchive& ar) override;
    // The active view of the main frame when it shows this document; x and z only when it looks
    // along y (plan and bottom projections, and every perspective).
    bool GetPasteTarget(float& x, float& y, float& z, BOOL& xzOnly) override;
    // The active view's last mouse point on the plane of the document's current floor.
    bool GetFloorPointUnderMouse(float& x, float& z) override;
    // The target point of the first view the document opened.
    bool GetFirstViewTarget(float& x, float& z) override;
    // Every view of the document shows the arrow.
    void ShowArrowCursor() override;
    // The active view reads the file and the document merges its element stream; a file that
    // cannot be opened or read is reported in a message box and the model stays as it was.
    bool LoadDeviceLibraryFile(const CString& path) override;
    // Progress ("MSG01" with its word) and the end of the run ("MSG02") go to the external control
    // system through the main frame's server: the model's name, identifier and code are the user
    // id, simulation code and sok code of the report.
    bool SendControlMessage(const CString& message, const CString& word, const CString& modelName,
                            const CString& modelId, const CString& modelCode) override;

    // The main frame's location bar: its values (false when they cannot be read), and its unit
    // labels and fields after a unit change.
    bool ReadLocationBar(LocationBarValues& values) override;
    void OnUnitsChanged() override;
    // The main frame's active view (of whichever document) takes the light.
    bool ApplyLightToActiveView(const CLightValues& light) override;

    // The document's commands; the main frame asks them first while a window of it is active.
    const CCommandTable& GetCommands() const { return m_commands; }
    // The main frame's active view when it shows this document, else null.
    CKorvexView* GetActiveView() const;

private:
    CMainFrame& m_frame;
    std::unique_ptr<CKorvexDoc> m_pDocument;
    CString m_strTitle = "Korvex";
    std::vector<CKorvexView*> m_views;
    CCommandTable m_commands;
};
