#pragma once
// CGLBarcodeReader: a pass-through device with a watch function. Loads handed to it are logged as
// arrived and offered at once to its next device. Every step it looks at the loads on the device
// linked to it (its second named-link map) and routes one barcode: each load there with the
// reader's barcode gets the reader's destination while the named worker (a returning worker) can
// take it, and "UNKNOWN" otherwise.
#include "core/GLElement.h"

class CGLBarcodeReader : public CGLElement {
    KX_DECLARE_SERIAL(CGLBarcodeReader)
public:
    static constexpr const char* kNamePrefix = "BARCODEREADER_";
    // The destination of matching loads while the worker is busy; also the link name not saved.
    static constexpr const char* kUnknown = "UNKNOWN";

    CGLBarcodeReader();
    // Unless the document is closing: a held load leaves the model and the parent forgets the reader.
    ~CGLBarcodeReader() override;

    // ---- Element operations -------------------------------------------------------------------
    // After the element part: version 2, barcode, destination, worker name, then the links
    // (count, then name and element each); a version-1 record has no links.
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CString GetBarcode() override { return m_strWatchedBarcode; }
    void SetBarcode(CString barcode) override { SetWatchedBarcode(barcode); }
    // A new watched device gives the sleeping reader work again.
    void AddNamedLink2(CGLElement* element) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    void RemoveReference(CGLElement* element) override;

    // ---- The reader's own operations ----------------------------------------------------------
    virtual void SetWatchedBarcode(CString barcode) { WakeUp(); m_strWatchedBarcode = barcode; }
    virtual CString GetDestinationText() { return m_strDestinationText; }
    virtual void SetDestinationText(CString text) { WakeUp(); m_strDestinationText = text; }
    virtual CString GetManName() { return m_strManName; }
    virtual void SetManName(CString name) { WakeUp(); m_strManName = name; }

    // TRUE when the named worker is a returning worker that is idle or walking home, or that is on
    // its way to fetch this load.
    BOOL IsManAvailable(CGLElement* load);
    // The watched device: the first element of the second named-link map, or null.
    CGLElement* GetWatchedDevice();

private:
    CString m_strManName;
    int m_nVersion = 2;
    CString m_strWatchedBarcode;
    CString m_strDestinationText;
};
