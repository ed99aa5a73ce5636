#pragma once
// CGLNyuuShukkoMgr: the arrival and shipping manager, which ships a distribution centre route by
// route. Its route sequence comes from a route table file (route, units to ship) or from the
// "RootSequence" order list of an option section; every step the next route goes to a free berth
// (a temporary-placement area on "ControlConnect2" whose destination is empty) and the job
// managers on "ControlConnect3" are told. The berth areas book the units they receive for their
// route; the booking that completes a route has the area and the relay stocks on
// "ControlConnect4" ship it. The manager also counts the units stored by the racks of the stocks
// on "ControlConnect1" (arrived) and the units reaching the sinks on "ControlConnect2" (shipped)
// against the document's report targets.
#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/StringMap.h"
#include "logic/batch/BatchFileReader.h"

class CDenpyou;
class COrderSection;

class CGLNyuuShukkoMgr : public CGLElement {
    KX_DECLARE_SERIAL(CGLNyuuShukkoMgr)
public:
    static constexpr int kFormatVersion = 2;
    static constexpr const char* kDefaultDataFile = "ルート別出荷数テーブル.dat";
    static constexpr const char* kAllItem = "All";

    CGLNyuuShukkoMgr();
    ~CGLNyuuShukkoMgr() override;
    CGLNyuuShukkoMgr(const CGLNyuuShukkoMgr&) = delete;
    CGLNyuuShukkoMgr& operator=(const CGLNyuuShukkoMgr&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // The element part, the format version (2), the counts, the data file name and loaded flag,
    // the route sequence, the table records, the berths and the route slips. A record of version
    // 1 or older holds only the element part.
    void Serialize(CArchive& ar) override;
    // "DataFile" names the route table file.
    void GetDataFileName(CString key, CString fileName) override { SetDataFileName(key, fileName); }
    // Version 2, a box of 0.5 m each way in dark red, no routes, the default table file unread.
    int Init() override;
    // The routes again from the table records read; the counts start from 0.
    BOOL Reset() override;
    // The route table may be read again ("文件重置").
    void GetDataFilePath() override { ResetDataFile(); }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The next waiting route goes to a free berth (one a step).
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    // Reads the route table once (while none is loaded), then builds the routes from its records.
    int ApplyProperties() override;

    // ---- The manager's own operations ---------------------------------------------------------
    // Replaces the routes by the "RootSequence" lines of the section ("route,relay text"), each
    // planned with the units the order data ship to the route from the sub device.
    virtual void ApplyOptionSection(const CString& subDevice, COrderSection* section);

    void SetDataFileName(const CString& name, const CString& value);
    void ResetDataFile();
    // Both counts 0; no waiting route, berth or relay text; every route slip deleted.
    void ClearRoutes();
    // Appends the route, planned with the units, to the sequence (its slip replaced).
    void AddRoute(const CString& route, int units, const CString& relayText);
    // The routes and their slips from the table records, in the order of the routes' first lines.
    void BuildSlipsFromFile();

    void AssignNextRoute();
    void AssignRouteToBerth(CGLElement* area);
    // Books the units on the route: true when this booking completed it (the area and the relay
    // stocks then ship the route); false for an unknown route.
    bool BookRoute(const CString& route, int quantity, CGLElement* area);
    // Units still to book on the route; -1 for an unknown route.
    int GetRouteRemaining(const CString& route);
    // The berth given to the route; "" with a message when none is.
    CString GetBerthForRoute(const CString& route);

    void OnLoadShipped(CGLElement* load);
    void OnLoadArrived(CGLElement* load);
    void CheckCountTargets();

    int GetShippedCount() const { return m_nShippedCount; }
    int GetArrivedCount() const { return m_nArrivedCount; }
    const CStringList& GetRouteSequence() const { return m_listRoutes; }
    CString GetRelayText(const CString& route) const;
    CDenpyou* FindRouteSlip(const CString& route) const;
    CString GetDataFileNameText() const { return m_strDataFileName; }
    int IsFileLoaded() const { return m_bFileLoaded; }
    const CBatchFileReader& GetTableReader() const { return m_tableReader; }

private:
    // Every relay stock on "ControlConnect4" ships the route's loads.
    void ShipFromRelayStocks(const CString& route);
    void DeleteRouteSlips();
    // A new slip with the single item planned with the units becomes the route's slip.
    void SetRouteSlip(const CString& route, int units);

    int m_nVersion = kFormatVersion;
    CMapStringToString m_mapRelayTexts{10};
    CStringList m_listRoutes{10};
    CMapStringToString m_mapBerths{10};
    int m_nShippedCount = 0;
    int m_nArrivedCount = 0;
    CMapStringToOb m_mapRouteSlips{10};  // owned CDenpyou records by route
    CString m_strDataFileName = kDefaultDataFile;
    CBatchFileReader m_tableReader;
    int m_bFileLoaded = 0;
};

// A load reached a part sink: every arrival and shipping manager that links the sink on its
// "ControlConnect2" port counts it as shipped.
void NotifyNyuuShukkoMgrShipment(CGLElement* sink, CGLElement* load);
// A rack stored a load in the stock: every such manager that links the stock on its
// "ControlConnect1" port counts it as arrived.
void NotifyNyuuShukkoMgrArrival(CGLElement* stock, CGLElement* load);
// The area received units of the route: every such manager that links the area on
// "ControlConnect2" books them.
void BookNyuuShukkoRoute(CGLElement* area, const CString& route, int quantity);
// The remaining units of the route at the first element that links the area on "ControlConnect2":
// -1 when nothing links it, 0 when that element is no arrival and shipping manager.
int GetNyuuShukkoRemaining(CGLElement* area, const CString& route);
