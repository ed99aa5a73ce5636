#pragma once
// CGLIntelligentDevice2: the IP device. It models material as a continuous amount of units that
// flows through a network of IP devices: each device keeps a stock, takes amounts from its
// previous IP devices and from the loads ordinary devices hand to it, and offers amounts to its
// next IP devices in fair shares each sub-step. A device is normal (0: stock, input, output, or a
// sink), a switch (1: passes one chosen input on to one chosen output) or a divide device (2:
// spreads one input over its outputs by their capacities, or merges several inputs into one).
//
// It is a batch device: the batch device's rules, timers, counters and connection maps stay, its
// step runs first and its record comes first. Every per-connection value is an array indexed by
// the connected device's position in the batch device's insertion-ordered maps, so shares and
// remainders belong to positions, not to devices.
//
// The device keeps a list of 3DS entries and a list of DXF entries (CThreeDDetailInfo, owned),
// the selected entry of each, and a work size that new entries take as the load size their model
// stands for; its sheet shows the lists on the page "3D文件".
#include <cstdint>
#include <memory>
#include <vector>

#include "fw/Array.h"
#include "fw/List.h"
#include "logic/batch/GLBatchDevice.h"
#include "logic/rules/IpBarcodeFile.h"

class CThreeDFileListPage;
class CThreeDDetailInfo;
class CIntelligentDevice2PropertyPage;

class CGLIntelligentDevice2 : public CGLBatchDevice {
    KX_DECLARE_SERIAL(CGLIntelligentDevice2)
public:
    static constexpr int kRecordVersion = 7;
    static constexpr const char* kUnknownBarcode = "UNKNOWN";
    // The device's pop-up of the element context menus.
    static constexpr int kIpDevicePopup = 171;
    // The most loads a sender's input queue holds: each queue is that many slots, compared whole
    // at every step.
    static constexpr int kMaxInMax = 1000;

    CGLIntelligentDevice2();
    ~CGLIntelligentDevice2() override;

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
    BOOL Reset() override;
    void Serialize(CArchive& ar) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Always takes the load: its boxes, converted, join the sender's input amount and queue; the
    // load itself is deleted.
    BOOL AcceptLoad(CGLElement* load) override;
    // 10.0 when the device would take a load from that sender, else 0.0.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    // A device connected again moves to the end of the map's order.
    void SetNextDevice(CGLElement* device) override;
    void SetPreviousDevice(CGLElement* device) override;
    // A deleted element leaves the maps, the rules and the priority lists.
    bool ForgetDevice(CGLElement* element) override;
    bool MayHoldAnyOf(const CRemovalRound& round) const override;
    void BuildParameterList(CPtrList* list) override;
    // The value protocol: the variables of the parameter list, by name.
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;

    // The sheet with the model-list page, filled from the device's lists.
    int EditProperties() override;
    // Takes the page's lists back; the entries removed on the page are deleted.
    int ApplyProperties() override;
    // Closing the sheet: entries the page made that the device never took are deleted.
    void DestroyProperties() override;

    // ---- Own operations ---------------------------------------------------------------------------
    virtual float GetWorkLength() { return m_fWorkLength; }
    virtual void SetWorkLength(float v) { m_fWorkLength = v; WakeWithNeighbours(); }
    virtual float GetWorkWidth() { return m_fWorkWidth; }
    virtual void SetWorkWidth(float v) { m_fWorkWidth = v; WakeWithNeighbours(); }
    virtual float GetWorkHeight() { return m_fWorkHeight; }
    virtual void SetWorkHeight(float v) { m_fWorkHeight = v; WakeWithNeighbours(); }
    virtual double GetOut() { return m_dOut; }
    virtual void SetOut(double v) { m_dOut = v; WakeWithNeighbours(); }
    // "Capacity": the element base already has an integer capacity of its own under the plain name.
    virtual double GetFlowCapacity() { return m_dCapacity; }
    virtual void SetFlowCapacity(double v) { m_dCapacity = v; WakeWithNeighbours(); }
    virtual double GetPropCapacity() { return m_dPropCapacity; }
    virtual void SetPropCapacity(double v) { m_dPropCapacity = v; WakeWithNeighbours(); }
    virtual CString GetPropBarCode() { return m_strPropBarCode; }
    virtual void SetPropBarCode(CString v) { m_strPropBarCode = v; WakeWithNeighbours(); }
    virtual double GetHold() { return m_dHold; }
    virtual void SetHold(double v) { m_dHold = v; WakeWithNeighbours(); }
    virtual double GetHoldH() { return m_dHoldH; }
    virtual void SetHoldH(double v) { m_dHoldH = v; WakeWithNeighbours(); }
    virtual double GetHoldL() { return m_dHoldL; }
    virtual void SetHoldL(double v) { m_dHoldL = v; WakeWithNeighbours(); }
    virtual double GetNetHold() { return m_dNetHold; }
    virtual void SetNetHold(double v) { m_dNetHold = v; WakeWithNeighbours(); }
    virtual double GetSum() { return m_dSum; }
    virtual void SetSum(double v) { m_dSum = v; WakeWithNeighbours(); }
    virtual double GetConvertIn() { return m_dConvertIn; }
    virtual void SetConvertIn(double v) { m_dConvertIn = v; WakeWithNeighbours(); }
    virtual double GetConvertOut() { return m_dConvertOut; }
    virtual void SetConvertOut(double v) { m_dConvertOut = v; WakeWithNeighbours(); }
    virtual double GetPropConvertIn() { return m_dPropConvertIn; }
    virtual void SetPropConvertIn(double v) { m_dPropConvertIn = v; WakeWithNeighbours(); }
    virtual double GetPropConvertOut() { return m_dPropConvertOut; }
    virtual void SetPropConvertOut(double v) { m_dPropConvertOut = v; WakeWithNeighbours(); }
    virtual int GetPriorityIn() { return m_nPriorityIn; }
    virtual int GetPriorityOut() { return m_nPriorityOut; }
    // Store the key, then every previous (resp. next) IP device rebuilds its list of this side.
    virtual void SetPriorityIn(int v);
    virtual void SetPriorityOut(int v);
    virtual int GetInFlag() { return m_bInFlag; }
    virtual void SetInFlag(int v) { m_bInFlag = v; WakeWithNeighbours(); }
    virtual int GetOutFlag() { return m_bOutFlag; }
    virtual void SetOutFlag(int v) { m_bOutFlag = v; WakeWithNeighbours(); }
    virtual int GetSumFlag() { return m_bSumFlag; }
    virtual void SetSumFlag(int v) { m_bSumFlag = v; WakeWithNeighbours(); }
    virtual int GetUngenSum() { return m_nUngenSum; }
    virtual void SetUngenSum(int v) { m_nUngenSum = v; WakeWithNeighbours(); }
    virtual int GetDeviceType() { return m_nDeviceType; }
    virtual void SetDeviceType(int v) { m_nDeviceType = v; WakeWithNeighbours(); }
    virtual int GetSwitchType() { return m_nSwitchType; }
    virtual void SetSwitchType(int v) { m_nSwitchType = v; WakeWithNeighbours(); }
    virtual int GetSink() { return m_bSink; }
    virtual void SetSink(int v) { m_bSink = v; WakeWithNeighbours(); }
    virtual int GetUngenFlag() { return m_bUngenFlag; }
    virtual void SetUngenFlag(int v) { m_bUngenFlag = v; WakeWithNeighbours(); }
    virtual int GetPreviousSwitch() { return m_nPreviousSwitch; }
    virtual void SetPreviousSwitch(int v) { m_nPreviousSwitch = v; WakeWithNeighbours(); }
    virtual int GetNextSwitch() { return m_nNextSwitch; }
    virtual void SetNextSwitch(int v) { m_nNextSwitch = v; WakeWithNeighbours(); }
    virtual int GetHoldIncludesInput() { return m_bHoldIncludesInput; }
    virtual void SetHoldIncludesInput(int v) { m_bHoldIncludesInput = v; WakeWithNeighbours(); }
    virtual int GetHoldIncludesUngen() { return m_bHoldIncludesUngen; }
    virtual void SetHoldIncludesUngen(int v) { m_bHoldIncludesUngen = v; WakeWithNeighbours(); }
    virtual int GetUngenMax() { return m_nUngenMax; }
    // Below 1 no refused load would be kept: the value is clamped to 1.
    virtual void SetUngenMax(int v) { m_nUngenMax = v < 1 ? 1 : v; WakeWithNeighbours(); }
    virtual double GetUngenWork() { return m_dUngenWork; }
    virtual void SetUngenWork(double v) { m_dUngenWork = v; WakeWithNeighbours(); }
    virtual int GetInMax() { return m_nInMax; }
    // Below 1 the queues would hold nothing: the value is clamped to 1 (and to kMaxInMax above).
    virtual void SetInMax(int v) { m_nInMax = v < 1 ? 1 : v > kMaxInMax ? kMaxInMax : v; WakeWithNeighbours(); }
    virtual double GetInWork() { return m_dInWork; }
    virtual void SetInWork(double v) { m_dInWork = v; WakeWithNeighbours(); }
    virtual double GetStock() { return m_dStock; }
    virtual void SetStock(double v) { m_dStock = v; WakeWithNeighbours(); }

    // Switch positions: "HEAD", "TAIL", "NEXT" and "PREV" move PreviousSwitch (previousSide
    // non-zero) or NextSwitch within 0 .. the number of IP devices of that side - 1; any other
    // text changes nothing.
    virtual void SwitchByCommand(int previousSide, CString command);
    virtual BOOL IsSwitchAtHead(int previousSide);
    virtual BOOL IsSwitchAtTail(int previousSide);
    // For a switch in priority order: the list of that side anew; otherwise nothing.
    virtual void RebuildPreviousPriorityList();
    virtual void RebuildNextPriorityList();

    // Unless the document is closing, the document forgets the entries' drawings (loads showing
    // one return to their own); then every entry is deleted with its model and the list emptied.
    virtual void ReleaseDxfModels() { DeleteDXFEntries(&m_lstDXFEntries); }
    virtual void Release3dsModels() { Delete3DSEntries(&m_lst3DSEntries); }
    virtual void Delete3DSEntries(CObList* entries);
    virtual void DeleteDXFEntries(CObList* entries);

    // ---- Exchange of amounts between IP devices -------------------------------------------------
    // What this device offers the receiver now (0 when nothing).
    double GetOfferTo(CGLElement* receiver);
    // Called by a receiver that took part of the offer: the offer becomes the amount left. 1 when
    // the offer changed, 0 when the receiver has no offer from this device.
    int SetOfferRemainder(CGLElement* receiver, double amount);

    // ---- Queries --------------------------------------------------------------------------------
    // The switch's chosen IP device of each side (null when the position is past the end).
    CGLIntelligentDevice2* SelectedPreviousDevice();
    CGLIntelligentDevice2* SelectedNextDevice();
    // The number of boxes a load stands for: a box 1, a carton its item count, any other load the
    // boxes of the elements it holds.
    static int CountBoxes(CGLElement* load);
    // Position of the device in the map's order, -1 when it is not there.
    static int PositionIn(const COrderedStringMap& map, const CGLElement* device);

    CObList& Get3DSEntries() { return m_lst3DSEntries; }
    CObList& GetDXFEntries() { return m_lstDXFEntries; }
    int GetSelected3DS() const { return m_nSelected3DS; }
    int GetSelectedDXF() const { return m_nSelectedDXF; }
    CThreeDFileListPage* GetFileListPage() const { return m_pFileListPage.get(); }
    const CDoubleArray& GetOutShares() const { return m_OutShares; }
    const CDoubleArray& GetUngenRemainders() const { return m_UngenRemainders; }
    const CDoubleArray& GetInAmounts() const { return m_InAmounts; }
    const CStringArray& GetInBarcodes() const { return m_InBarcodes; }
    const std::vector<CDoubleArray>& GetInQueues() const { return m_InQueues; }
    const std::vector<CGLIntelligentDevice2*>& GetNextPriorityList() const { return m_NextPriorityList; }
    const std::vector<CGLIntelligentDevice2*>& GetPreviousPriorityList() const { return m_PreviousPriorityList; }
    // Sets the share offered at a map position (the array grows as needed).
    void SetOutShare(int position, double amount);
    double GetStepTime() const { return m_dStepTime; }
    void SetStepTime(double dt) { m_dStepTime = dt; WakeWithNeighbours(); }
    int GetVersion() const { return m_nIpVersion; }

protected:
    // The connected IP devices of a map, in map order, with their positions.
    struct Connected {
        CGLIntelligentDevice2* device;
        int position;
    };
    // A list whose first two entries stand in the object itself: a device linked to one or two
    // devices on a side, as most are, reads its links and senders from its own lines and from no
    // block of its own on the heap. Longer lists keep every entry in one heap block, which
    // clearing keeps for the next filling.
    template <class T>
    class ShortList {
    public:
        static constexpr size_t kInPlace = 2;
        ShortList() = default;
        // The list points into itself: it stays where it was made.
        ShortList(const ShortList&) = delete;
        ShortList& operator=(const ShortList&) = delete;
        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        const T* begin() const { return m_data; }
        const T* end() const { return m_data + m_size; }
        const T& operator[](size_t i) const { return m_data[i]; }
        const T& front() const { return *m_data; }
        void clear() {
            m_size = 0;
            m_data = m_inPlace;
            if (m_more) m_more->clear();
        }
        void push_back(const T& value) {
            if (m_size < kInPlace) {
                m_inPlace[m_size] = value;
            } else {
                if (!m_more) m_more = std::make_unique<std::vector<T>>();
                if (m_size == kInPlace) m_more->assign(m_inPlace, m_inPlace + kInPlace);
                m_more->push_back(value);
                m_data = m_more->data();
            }
            ++m_size;
        }

    private:
        T m_inPlace[kInPlace] = {};
        T* m_data = m_inPlace;  // m_inPlace up to kInPlace entries, else m_more's block
        size_t m_size = 0;
        std::unique_ptr<std::vector<T>> m_more;
    };
    // A device of a map and the same device as an IP device (null for an ordinary device).
    struct Linked {
        CGLElement* device;
        CGLIntelligentDevice2* ip;
    };
    // A map's devices in order and the IP devices alone; kept between connection changes. The
    // revision and the IP devices come first: of its previous links a step reads only those.
    struct Links {
        // The map's revision the lists were made from; kNotMade, which no map revision equals,
        // until they are made (on first use).
        static constexpr std::uint64_t kNotMade = ~std::uint64_t(0);
        std::uint64_t revision = kNotMade;
        ShortList<Connected> ip;
        ShortList<Linked> all;
        bool Matches(const COrderedStringMap& map) const { return revision == map.GetRevision(); }
        int Find(const CGLElement* device) const {
            if (!device) return -1;
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i].device == device) return int(i);
            return -1;
        }
    };
    // The links of the map, made again when its order no longer matches them.
    static const Links& LinksOf(const COrderedStringMap& map, Links& links) {
        return links.Matches(map) ? links : RemakeLinks(map, links);
    }
    const Links& NextLinks() { return LinksOf(m_NextDeviceMap, m_NextLinks); }
    const Links& PreviousLinks() { return LinksOf(m_PreviousDeviceMap, m_PreviousLinks); }
    void ForgetLinks();

    void NormalStep();
    void SinkStep();
    void SwitchStep();
    void DivideStep();
    void MergeStep();
    void SpreadStep();
    // True when it ended by summing the shares into the offer. `next`: the next links as they stand.
    bool Distribute(const Links& next);
    void TakeInput();
    void UpdateHold();
    // Amounts of loads waiting to enter the stock: the sender's queue loses x from its front.
    static void ConsumeFromQueue(CDoubleArray& queue, double x);
    // A device's input limit: its Hold_H, else its capacity over this device's sub-step.
    double LimitOf(const CGLIntelligentDevice2* device) const {
        return device->m_dHoldH != 0.0 ? device->m_dHoldH : device->m_dCapacity * m_dStepTime;
    }
    bool CanTakeMore(const CGLIntelligentDevice2* ip, int position) const {
        if (!ip) return true;
        const double share = position < m_OutShares.GetSize() ? m_OutShares.vec()[size_t(position)] : 0.0;
        return ip->m_bInFlag && LimitOf(ip) > share + ip->m_dHold;
    }
    CString BarcodeOrFallback(const CString& barcode);
    static void RebuildPriorityList(std::vector<CGLIntelligentDevice2*>& list, const Links& links, bool next);
    void ClearAmounts();
    // The previous IP devices of one input step, each with this device's slot in its offers.
    struct Sender {
        CGLIntelligentDevice2* device;
        int slot;
        double Offer(CGLElement* receiver) const { return device->OfferAt(slot, receiver); }
        void SetRemainder(CGLElement* receiver, double amount) const;
    };
    // What a step may change, compared before and after it (idle sleep, below): its numbers,
    // taken on the stack every step, and its lists, taken only for a whole check into lists the
    // device keeps for the next one.
    struct IdleNumbers {
        double out, capacity, hold, netHold, sum, stock, convertIn, convertOut, inWork, ungenWork;
        int ungenSum;
        unsigned offerChanges, priorityListChanges;
        const CGLElement* pendingLoad;
    };
    struct IdleLists {
        CString barcode;
        std::vector<double> shares, remainders, inAmounts, queues;  // the queues one after another
        std::vector<size_t> queueSizes;
        std::vector<CString> inBarcodes;
    };

    // What a step reads comes first, beside the batch device's rules and schedule, packed so that
    // a step touches few cache lines of its own: the amounts and flags (first what a device giving
    // to this one reads of it), the arrays, the fallback barcode, then the links, the previous
    // side's last (a step reads only its revision and IP devices). The record's order is
    // Serialize's, not this one.
    double m_dCapacity = 1.0;
    double m_dHold = 0.0, m_dHoldH = 0.0;
    int m_bInFlag = 1;
    int m_nDeviceType = 0;
    double m_dStepTime = 0.0;
    double m_dOut = 0.0;
    double m_dNetHold = 0.0, m_dSum = 0.0;
    double m_dStock = 0.0;
    double m_dConvertIn = 1.0, m_dConvertOut = 1.0;
    double m_dUngenWork = 0.0;
    double m_dInWork = 0.0;
    int m_nUngenSum = 0;
    int m_bOutFlag = 1, m_bSumFlag = 1, m_bSink = 0;
    int m_bHoldIncludesInput = 0, m_bHoldIncludesUngen = 0;
    int m_bUseBarcodeFile = 0;
    // Whether the last step left the numbers as they were: only then does the next step copy the
    // lists as well, to find out whether it changes nothing at all. A device whose amounts move
    // each step copies no list.
    bool m_bWholeIdleCheck = true;
    CGLElement* m_pPendingLoad = nullptr;  // owned until a next device takes it
    CDoubleArray m_OutShares;
    CDoubleArray m_UngenRemainders;
    CDoubleArray m_InAmounts;
    std::vector<CDoubleArray> m_InQueues;
    CString m_strPropBarCode = kUnknownBarcode;
    Links m_NextLinks, m_PreviousLinks;
    // A removal round reads these beside the links.
    std::vector<CGLIntelligentDevice2*> m_NextPriorityList;      // not owned; not saved
    std::vector<CGLIntelligentDevice2*> m_PreviousPriorityList;  // not owned; not saved
    CStringArray m_InBarcodes;  // read with loads' amounts waiting
    IdleLists m_idleListsBefore;
    // The senders of an input step with more than two (fewer stay on the stack): the block is kept
    // for the next step.
    std::vector<Sender> m_Senders;
    // The settings a normal step does not read.
    double m_dPropCapacity = 1.0;
    double m_dHoldL = 0.0;
    double m_dPropConvertIn = 1.0, m_dPropConvertOut = 1.0;
    int m_nPriorityIn = 0, m_nPriorityOut = 0;
    int m_bUngenFlag = 0;
    int m_nSwitchType = 0;
    int m_nPreviousSwitch = 0, m_nNextSwitch = 0;
    int m_nUngenMax = 1;
    int m_nInMax = 1;
    CString m_strBarcodeFile = "barcodefile.dat";
    int m_FormatFlags[7] = {1, 1, 1, 1, 1, 1, 1};
    float m_fWorkLength = 0.3f, m_fWorkWidth = 0.3f, m_fWorkHeight = 0.3f;
    float m_fLoadAlpha = 1.0f;
    int m_nLoadForm = 0;
    CObList m_lst3DSEntries{10};
    CObList m_lstDXFEntries{10};
    int m_nSelected3DS = -1;
    int m_nSelectedDXF = -1;
    CString m_strPropReadFile = "PropRead.csv", m_strPropWriteFile = "PropWrite.csv";
    int m_bShowHoldColor = 1;
    int m_nIpVersion = kRecordVersion;
    std::vector<double> m_MergeOffers;  // the offers of one merging step
    std::unique_ptr<CThreeDFileListPage> m_pFileListPage;

    // ---- Generated loads, data files, sheet and connection rules --------------------------------
public:
    // Barcode-file columns that m_FormatFlags enables, in column order.
    enum FormatColumn { kColourColumns, kFormColumn, kDestinationColumn, kDivisionColumn, kConvertInColumn,
                        kConvertOutColumn, kCapacityColumn, kFormatColumnCount };
    // At most this many loads are made for one position in one sub-step; the rest stays remainder.
    static constexpr int kMaxLoadsPerStep = 10000;
    static constexpr const char* kLoadPrefix = "ORICON_";

    // The general page's data-file buttons: 1 reads the property file at path (refreshing the
    // open sheet), 2 writes it; anything else does nothing.
    void ReleaseMemory(int op, CString* path) override;
    // Switch and divide devices connect only to IP devices, and never to several on both sides.
    BOOL CanConnectTo(CGLElement* element) override;
    BOOL CanConnectFrom(CGLElement* element) override;
    // The rules for a connection from one device to another (at least one an IP device); a
    // refusal is shown.
    static BOOL ConnectionAllowed(CGLElement* from, CGLElement* to);
    int CountIpDevices(bool previousSide);

    // The property file: 1 when read (or written) whole.
    int ReadPropertyFile(const CString& path);
    int WritePropertyFile(const CString& path);
    // The 26 header texts and the matching parameter names of the property file.
    struct PropertyColumn {
        const char* parameter;
        const char* header;
    };
    static const PropertyColumn kPropertyColumns[26];

    // The record of the barcode with at least the values the format needs; null when there is
    // none (an unreadable file or a short record is logged).
    const std::vector<CString>* FindBarcodeRecord(const CString& barcode);
    int NeededRecordValues() const;
    // Index of a column's first value in a record (the columns before it that are on).
    int RecordValueIndex(int column) const;
    // Removes the 3DS entries without a model or without data, telling the user of each.
    void Check3dsModels();
    // What the sheet shows as the shape of generated loads: the five forms, then the entries.
    int GetShapeCount() const { return 5 + int(m_lst3DSEntries.GetCount() + m_lstDXFEntries.GetCount()); }
    static int RoundHalfUp(double x);

    CGLElement* GetPendingLoad() const { return m_pPendingLoad; }
    int GetUseBarcodeFile() const { return m_bUseBarcodeFile; }
    void SetUseBarcodeFile(int on) { m_bUseBarcodeFile = on; WakeWithNeighbours(); }
    CString GetBarcodeFile() const { return m_strBarcodeFile; }
    void SetBarcodeFile(const CString& path) { m_strBarcodeFile = path; WakeWithNeighbours(); }
    int GetFormatFlag(int column) const { return m_FormatFlags[column]; }
    void SetFormatFlag(int column, int on) { m_FormatFlags[column] = on; WakeWithNeighbours(); }
    int GetLoadForm() const { return m_nLoadForm; }
    void SetLoadForm(int form) { m_nLoadForm = form; WakeWithNeighbours(); }
    float GetLoadAlpha() const { return m_fLoadAlpha; }
    void SetLoadAlpha(float alpha) { m_fLoadAlpha = alpha; WakeWithNeighbours(); }
    void SetUngenRemainder(int position, double amount);

protected:
    // True when it took or kept a share for an ordinary device. The ordinary devices come first
    // in the next map: a device whose first next device is an IP device makes no load.
    bool GenerateLoads(const Links& next) {
        if (m_OutShares.IsEmpty() || next.all.empty() || !next.all[0].device || next.all[0].ip) return false;
        return GenerateLoadsFor(next);
    }
    bool GenerateLoadsFor(const Links& next);
    void MakeLoads(int position, CGLElement* target, double amount);
    // The load being offered, made or brought up to date; null without a document.
    CGLElement* PreparePendingLoad();
    void ConfigureLoad(CGLElement* load);
    void ApplyBarcodeRecordToLoad(CGLElement* load);
    // Shapes from 5 on, and barcode-file forms 100+ and 200+: entry k of a list.
    void ApplyModelEntry(CGLElement* load, CThreeDDetailInfo* entry, bool dxf);
    void DeletePendingLoad();
    // The sheet's parts: the IP device page and the apply steps after the batch device's.
    void FillDevicePage(class CIntelligentDevice2PropertyPage& page);
    void ApplyDevicePage(class CIntelligentDevice2PropertyPage& page);
    void RefreshOpenSheet();

    CIpBarcodeFile m_barcodeFile;          // the barcode file as last read
    class CIntelligentDevice2PropertyPage* m_pDevicePage = nullptr;  // owned by the device while the sheet is open

    // ---- Offers by slot: one look-up of the receiver per step instead of one per offer -----------
protected:
    // The receiver's slot: its position in the next map for a normal or divide device, else -1.
    int OfferSlotOf(const CGLElement* receiver);
    // GetOfferTo and SetOfferRemainder for a receiver whose slot is known.
    double OfferAt(int slot, CGLElement* receiver) {
        switch (m_nDeviceType) {
        case 0:
        case 2:
            return slot >= 0 && slot < m_OutShares.GetSize() ? m_OutShares.vec()[size_t(slot)] : 0.0;
        case 1:
            return int(NextLinks().ip.size()) == 1 || (receiver && receiver == SelectedNextDevice()) ? m_dOut : 0.0;
        default:
            return 0.0;
        }
    }
    // Defined with the input step, its one caller.
    inline int SetOfferRemainderAt(int slot, CGLElement* receiver, double amount);
    static const Links& RemakeLinks(const COrderedStringMap& map, Links& links);

    // ---- Idle sleep ----------------------------------------------------------------------------
    // A step that changes nothing here, in the devices it offers to or takes from, or in the loads
    // it makes, would change nothing again until something it reads changes: the device sleeps
    // then. Whatever changes what a neighbour reads of it (its step, a setting, a connection, the
    // record, the sheet) wakes the IP devices on both sides.
public:
    void WakeWithNeighbours();
    // The barcode is read by the devices taking from this one.
    void SetBarcode(CString barcode) override;

protected:
    // The numbers of the idle state (every step), and the lists as well for a whole check.
    void TakeIdleNumbers(IdleNumbers& state) const {
        state.out = m_dOut;
        state.capacity = m_dCapacity;
        state.hold = m_dHold;
        state.netHold = m_dNetHold;
        state.sum = m_dSum;
        state.stock = m_dStock;
        state.convertIn = m_dConvertIn;
        state.convertOut = m_dConvertOut;
        state.inWork = m_dInWork;
        state.ungenWork = m_dUngenWork;
        state.ungenSum = m_nUngenSum;
        state.offerChanges = s_nOfferChanges;
        state.priorityListChanges = s_nPriorityListChanges;
        state.pendingLoad = m_pPendingLoad;
    }
    void TakeIdleLists(IdleLists& state) const;
    // The device still as the state shows it (read in place).
    bool MatchesIdleNumbers(const IdleNumbers& s) const {
        return s.out == m_dOut && s.capacity == m_dCapacity && s.hold == m_dHold && s.netHold == m_dNetHold &&
               s.sum == m_dSum && s.stock == m_dStock && s.convertIn == m_dConvertIn &&
               s.convertOut == m_dConvertOut && s.inWork == m_dInWork && s.ungenWork == m_dUngenWork &&
               s.ungenSum == m_nUngenSum && s.offerChanges == s_nOfferChanges &&
               s.priorityListChanges == s_nPriorityListChanges && s.pendingLoad == m_pPendingLoad;
    }
    bool MatchesIdleLists(const IdleLists& state) const;
    void StepByType();
    // A receiver changed this device's offer: it wakes, and the receiver's step counts as a change.
    void NoteOfferChanged() {
        WakeUp();
        ++s_nOfferChanges;
    }
    void WakeIpNeighbours() {
        for (const Connected& c : NextLinks().ip) c.device->WakeUp();
        for (const Connected& c : PreviousLinks().ip) c.device->WakeUp();
    }
    // No rules, schedule, counting counter, barcode file or load waiting to be taken.
    bool MaySleepWhenIdle();
    // Offers changed by receivers (SetOfferRemainderAt) in all devices: a step that changed one
    // changed a neighbour.
    static inline thread_local unsigned s_nOfferChanges = 0;
    // Priority lists made again or shortened in all devices: read by the idle check in place of
    // the lists, which lie apart from what a step reads.
    static inline thread_local unsigned s_nPriorityListChanges = 0;
};
