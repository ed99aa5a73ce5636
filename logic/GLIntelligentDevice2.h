#pragma once
// CGLIntelligentDevice2: the rule device that can give the loads it handles a shape from a model
// file. This is the part the model lists need: the device keeps a list of 3DS entries and a list of
// DXF entries (CThreeDDetailInfo, owned), the selected entry of each, and a work size that new
// entries take as the load size their model stands for; its sheet shows the lists on the page
// "3D文件". Its rules, variables and the shaping of loads by form number come with the rest of the
// rule device.
#include <memory>

#include "core/GLElement.h"
#include "fw/List.h"

class CThreeDFileListPage;

class CGLIntelligentDevice2 : public CGLElement {
    KX_DECLARE_DYNAMIC(CGLIntelligentDevice2)
public:
    CGLIntelligentDevice2();
    ~CGLIntelligentDevice2() override;

    // The sheet with the model-list page, filled from the device's lists.
    int EditProperties() override;
    // Takes the page's lists back; the entries removed on the page are deleted.
    int ApplyProperties() override;
    // Closing the sheet: entries the page made that the device never took are deleted.
    void DestroyProperties() override;

    virtual float GetWorkLength() { return m_fWorkLength; }
    virtual void SetWorkLength(float v) { m_fWorkLength = v; }
    virtual float GetWorkWidth() { return m_fWorkWidth; }
    virtual void SetWorkWidth(float v) { m_fWorkWidth = v; }
    virtual float GetWorkHeight() { return m_fWorkHeight; }
    virtual void SetWorkHeight(float v) { m_fWorkHeight = v; }

    // Unless the document is closing, the document forgets the entries' drawings (loads showing
    // one return to their own); then every entry is deleted with its model and the list emptied.
    virtual void Delete3DSEntries(CObList* entries);
    virtual void DeleteDXFEntries(CObList* entries);

    CObList& Get3DSEntries() { return m_lst3DSEntries; }
    CObList& GetDXFEntries() { return m_lstDXFEntries; }
    int GetSelected3DS() const { return m_nSelected3DS; }
    int GetSelectedDXF() const { return m_nSelectedDXF; }
    CThreeDFileListPage* GetFileListPage() const { return m_pFileListPage.get(); }

protected:
    float m_fWorkLength = 1.0f, m_fWorkWidth = 1.0f, m_fWorkHeight = 1.0f;
    CObList m_lst3DSEntries{10};
    CObList m_lstDXFEntries{10};
    int m_nSelected3DS = -1;
    int m_nSelectedDXF = -1;
    std::unique_ptr<CThreeDFileListPage> m_pFileListPage;
};
