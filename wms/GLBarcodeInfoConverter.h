#pragma once
// CGLBarcodeInfoConverter: a pass-through device that rewrites one identifying text of every load
// handed through it. It reads the load's source item, looks that text up in its conversion table
// and writes the value found into the load's target item, then offers the load at once to its
// next device. The table is read from a comma-separated file when the sheet is applied and travels
// with the model in the model file. Worker scripts ask it for the value of a key (Convert).
#include "core/GLElement.h"
#include "fw/StringMap.h"

struct ProfileTarget;

class CGLBarcodeInfoConverter : public CGLElement {
    KX_DECLARE_SERIAL(CGLBarcodeInfoConverter)
public:
    static constexpr const char* kNamePrefix = "BARCORD_CONVERTER_";
    static constexpr const char* kIniSection = "Barcode Info Converter";
    static constexpr const char* kDefaultTableFile = ".\\codeinfoconv.dat";

    // The items read from and written into a load.
    enum Item {
        kBarcode = 0,
        kSortCode = 1,
        kDestination = 2,
        kDivision1 = 3,
        kDivision2 = 4,
        kDivision3 = 5,
        kBranchCode = 6,
        kTargetBarcode = 7,
        kBankBayLevel = 8,
    };
    static constexpr int kItemCount = 9;

    CGLBarcodeInfoConverter();
    ~CGLBarcodeInfoConverter() override;

    // ---- Element operations -------------------------------------------------------------------
    // After the element part: version 1, table file name, source item, target item, the table.
    void Serialize(CArchive& ar) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    // The file reset: the default table file name and an empty table.
    void GetDataFilePath() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return false; }
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    // Empties the table, reads the table file and takes the items from the item page.
    int ApplyProperties() override;
    void DestroyProperties() override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The converter's own operations -------------------------------------------------------
    // The value of the key in the table: TRUE with it, FALSE (value untouched) when absent.
    virtual BOOL Convert(const char* key, CString& value);
    virtual float ParseFloat(const char* text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(CString section, CString path);
    virtual void ReadDefaults(CString section, CString path);
    // The load's text of the source item.
    virtual CString GetItemText(CGLElement* load);
    // Reads the table file into the table (entries already there stay unless replaced).
    virtual void LoadTable();
    // Writes the value into the load's target item.
    virtual void SetItemText(CGLElement* load, CString value);

    const CString& GetTableFileName() const { return m_strTableFile; }
    void SetTableFileName(const CString& path) { m_strTableFile = path; }
    int GetSourceItem() const { return m_nSourceItem; }
    int GetTargetItem() const { return m_nTargetItem; }
    void SetItems(int source, int target) { m_nSourceItem = source, m_nTargetItem = target; }
    void SetCode(const CString& key, const CString& value) { m_table.SetAt(key, value); }
    CMapStringToString& GetTable() { return m_table; }
    void ClearTable() { m_table.RemoveAll(); }

private:
    void SyncDefaultKeys(const ProfileTarget& target);

    CString m_strTableFile = kDefaultTableFile;
    CMapStringToString m_table{10};
    int m_nVersion = 1;
    int m_nSourceItem = 0;
    int m_nTargetItem = 0;
};
