#pragma once
// CGLStockPalletManager: the device that puts the initial stock into the storage devices linked
// to it on "ControlConnect1" (stocks, multi-rack cranes, stacker cranes, temporary-placement areas
// and linear track systems). It reads stock and crane lines from the stock pallet data file, or
// from lines streamed to it in messages, and turns each line into a pallet with its loads at the
// line's location. It also answers location queries for those devices and writes their locations
// for the location-master exports.
#include <cstdio>
#include <functional>

#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/StringMap.h"

class CGLStock;
class CGLCrane;
class CGLMultiCrane;
class CGLKarioki;
class CGLLinearTrackSystem;
class CGLStockPalletInfo;
class CGLCranePalletInfo;
class CGLBoxOfCarton;
class COrderData;
class CProgressDlg;
struct ProfileTarget;

class CGLStockPalletManager : public CGLElement {
    KX_DECLARE_SERIAL(CGLStockPalletManager)
public:
    static constexpr const char* kDeviceLink = "ControlConnect1";
    static constexpr const char* kIniSection = "Stock Pallet Manager";
    static constexpr const char* kNoDataFile = "*.dat";

    CGLStockPalletManager();
    ~CGLStockPalletManager() override;

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
    void Serialize(CArchive& ar) override;
    // A pending streamed load is loaded and placed first (nothing is emptied); then the body, unless
    // that load failed.
    void Draw(DrawingView* view, int forced, int solid) override;
    // The next tick runs a pending streamed load too (a run without views); otherwise the manager
    // sleeps until a message comes.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Loads the streamed file and places its records without emptying the devices; the file is
    // removed and, once loaded, the data file name emptied. 0 when a pending load failed.
    int RunPendingLoad();
    CGLElement* CreateInstance() override { return new CGLStockPalletManager; }
    int EditProperties() override;
    int ApplyProperties() override;
    // "DataFile": the picked file becomes the data file and is loaded and placed at once.
    void GetDataFileName(CString key, CString path) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    bool FindLocation(CString code, CString destination, CString unit, CString& location) override;
    bool FindLocationCode(CString text, CString& location) override;
    // The parameter pass of an order file the order store holds (0 when it holds none, else -1):
    // every line of the lists sent to the manager from "03" gives the pallet in the crane at its
    // location its group as sort code and its quantity. A location without such a pallet shows
    // message 511 and stops the run with an error.
    int ReadDataFile(CString path) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The manager's own operations ---------------------------------------------------------
    // Any pallet dimension that is not >= 0 becomes 1.0.
    virtual void ValidatePalletSize();
    virtual CString GetStockDataFile() { return m_strDataFileName; }
    virtual void SetStockDataFile(CString path) { m_strDataFileName = path; }
    virtual float GetPalletLength() { return m_fPalletLength; }
    virtual void SetPalletLength(float v) { m_fPalletLength = v; }
    virtual float GetPalletHeight() { return m_fPalletHeight; }
    virtual void SetPalletHeight(float v) { m_fPalletHeight = v; }
    virtual float GetPalletWidth() { return m_fPalletWidth; }
    virtual void SetPalletWidth(float v) { m_fPalletWidth = v; }
    virtual int GetAreaKubun() { return m_nAreaKubun; }
    virtual void SetAreaKubun(int v) { m_nAreaKubun = v; }
    virtual float TextToFloat(CString text);
    virtual CString FloatToText(float value);
    virtual void SaveDefaults(CString section, CString file);
    virtual void LoadDefaults(CString section, CString file);
    // The stock location of a product for a worker script: the first cell of the linked stocks (in
    // link order) holding count pieces of the product whose key is the id and the extension joined,
    // as a stock line joins its product parts; the location is written as the data file writes it
    // (area, bank, bay, level: "03-01-02-01"). False when none holds it (location unchanged).
    virtual bool SearchProductLocation(CString productId, CString extension, int count, CString& location);
    void SyncDefaultKeys(const ProfileTarget& target);

    // Reading: empties the record list, then reads the data file one record a line ("*.dat" reads
    // nothing). 0 when the file cannot be opened or a line has a wrong field count (message 509;
    // the records read before it stay), else 1.
    int LoadDataFile();
    // LoadDataFile, then every area (PlaceAll, emptying first) or, in area-only mode, the area of
    // the first record (PlaceInArea). 0 on failure or, in area-only mode, without records.
    int LoadAndPlace();
    int PlaceAll(int emptyFirst);
    int PlaceInArea(const CString& area);
    int PlaceIntoStock(CGLStock* stock, int emptyFirst);
    int PlaceIntoCrane(CGLCrane* crane, int emptyFirst);
    int PlaceIntoMultiCrane(CGLMultiCrane* crane, int emptyFirst);
    int PlaceIntoKarioki(CGLKarioki* area, int emptyFirst);
    int PlaceIntoLinearTrack(CGLLinearTrackSystem* system, int emptyFirst);

    // The first linked device whose working area is the name and that holds the location.
    CGLElement* FindDeviceByLocation(const CString& area, int bank, int bay, int level);
    // The first linked stock of the working area (any, with an empty name, which then takes the
    // stock's area) whose rotating rack search finds a cell.
    CGLStock* FindStockWithLocation(CString& area, int* bank, int* bay, int* level, int mode);
    // Appends the locations of every linked stock, crane and linear track system, one line each
    // ended by "\n", with the manager's name: format 0 the plain list, 1 the CSV rows.
    void WriteLocationMaster(CString& text, int format);

    // ---- Loads (GLStockPalletManagerLoads.cpp) -----------------------------------------------
    // The pallet of a line: kind "1" an ordinary pallet, anything else a pallet of loose goods.
    CGLElement* CreateLinePallet(CGLStockPalletInfo* record);
    // A crane line's pallet with its outer, inner and piece loads, in the document; the crane (when
    // given, in automatic size mode) sizes it from its cells.
    CGLElement* PreparePallet(CGLCranePalletInfo* record, CGLCrane* sizeSource);
    // A pallet of loose goods with one carton carrying the line's quantity (not yet in the
    // document).
    CGLElement* BuildStockPallet(CGLStockPalletInfo* record);
    void AddOuterCarton(CGLElement* pallet, CGLStockPalletInfo* record);
    // The outer cases of a crane line on the pallet; 0 when a case count or kind did not agree.
    int BuildOuterLoads(CGLElement* pallet, CGLCranePalletInfo* record);

    // ---- Order lines (GLStockPalletManagerOrders.cpp) -----------------------------------------
    // An initial-stock section of an order file: for each list ID in order, each of the list's
    // lines at its location: an empty option builds a pallet of loose goods, "pallet_kago2" a cage
    // pallet, another option nothing; the progress bar, when given, steps once a line. A location
    // no linked device holds shows message 510 and skips the rest of that list. 0 when a product
    // the product master does not know ended the pass, else 1.
    int ApplyOrderItems(const CStringList& keys, const CMapStringT<CObList*>& items, CProgressDlg* progress);
    // An ordinary pallet sized as the product's first size entry, limited to the line's quantity,
    // stored at the location with the line's "To" as destination. 0 when nothing was stored (a
    // product without a size logs an event naming it).
    int BuildCagePallet(CGLElement* device, COrderData* line, const CString& area, int bank, int bay, int level);
    // A pallet of loose goods carrying one carton of the line's product and quantity, stored at
    // the location with the line's destination, sort code, barcode and route. False only when
    // the product master has no carton for the product.
    bool BuildOrderPallet(CGLElement* device, COrderData* line, const CString& area, int bank, int bay, int level);

    // A load-building failure: an element event of the manager (error level, system message).
    void LogBuildEvent(const CString& text);

    const CObList& GetPalletInfoList() const { return m_PalletInfoList; }
    int IsLoadPending() const { return m_bLoadPending; }
    CString GetTempFileName() const { return m_strTempFileName; }
    int GetVersion() const { return m_nVersion; }
    int GetAddPalletSizeMode() const { return m_nAddPalletSizeMode; }
    void SetAddPalletSizeMode(int v) { m_nAddPalletSizeMode = v; }
    void SetPalletsVisibleMode(int v) { m_nPalletsVisibleMode = v; }
    void SetMissingProductMode(int v) { m_nMissingProductMode = v; }
    void SetVirtualZaikoMode(int v) { m_nVirtualZaikoMode = v; }
    float GetInputRotation() const { return m_fInputRotation; }
    void SetInputRotation(float v) { m_fInputRotation = v; }
    void SetOuterColor(float r, float g, float b) { m_OuterColor[0] = r, m_OuterColor[1] = g, m_OuterColor[2] = b; }
    void SetInnerColor(float r, float g, float b) { m_InnerColor[0] = r, m_InnerColor[1] = g, m_InnerColor[2] = b; }
    void SetBaraColor(float r, float g, float b) { m_BaraColor[0] = r, m_BaraColor[1] = g, m_BaraColor[2] = b; }

protected:
    void ClearPalletInfoList();
    // Stores an order pallet by the device's store operation (a stock's, else the element's
    // location operation); deleteFlag tells that its loads went into a pallet already there.
    int StoreOrderPallet(CGLElement* device, CGLElement* pallet, int bank, int bay, int level, int& deleteFlag);
    // A pallet that was not stored leaves with the loads it carries.
    void DiscardPallet(CGLElement* pallet);
    // The crane lines of the device's area for its two racks: banks firstBank and firstBank + 1
    // (another bank of the range logs "バンクが不正", banks outside it are skipped); resize, when
    // given, sizes each prepared pallet before its rack takes it.
    int PlaceIntoTwoRacks(CGLElement* device, int firstBank, int bankCount, CGLCrane* sizeSource,
                          const std::function<void(CGLElement*)>& resize);
    // The devices on the link port, in link order.
    void CollectDevices(CObList& devices);
    // Places the records into one device by its class; areaOnly set: only when its area is area.
    int PlaceIntoDevice(CGLElement* device, int emptyFirst, const CString* area);

    // The streamed lines: "StartSetZaiko", "SetZaikoDate", "EndSetZaiko".
    void StartStream();
    void AppendStreamLine(const CString& line);
    void EndStream();
    void CloseTempFile(bool remove);

    int m_nVersion = 5;
    CString m_strDataFileName = kNoDataFile;
    float m_fPalletHeight = 1.0f, m_fPalletLength = 1.0f, m_fPalletWidth = 1.0f;
    int m_nAreaKubun = 0;
    int m_nAddPalletSizeMode = 0;
    int m_nPalletsVisibleMode = 0, m_nMissingProductMode = 0, m_nVirtualZaikoMode = 0;
    float m_OuterColor[3] = {0.7f, 0.8f, 0.0f};
    float m_InnerColor[3] = {0.7f, 0.8f, 0.0f};
    float m_BaraColor[3] = {0.7f, 0.8f, 0.0f};
    float m_fInputRotation = 0.0f;
    CString m_strTempFileName;
    std::FILE* m_TempFile = nullptr;
    int m_bLoadPending = 0;
    // The streamed file that the pending load reads; removed once it has been loaded.
    CString m_strStreamedFile;
    CObList m_PalletInfoList;
};
