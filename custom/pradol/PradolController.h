#pragma once
// CPradolController: the element every controller of the customer's distribution centre stands
// on, a small tower on the floor that moves no loads. It holds the program-wide set of the
// module's data-file names and the ready flag, the controller page that reads the product master
// and initialises every controller of the model, the reference links through which controllers
// know their partners, and its drawing.
#include <functional>
#include <initializer_list>
#include <memory>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"

class CMessageValue;
class CPradolController;
class CPradolMan;
class CMessage;
class CParameterSheetBuilder;

// The sixteen data files of the module, in the order of the parameter list.
enum PradolDataFile {
    kSeihinMaster, kStockLoc, kHiraLoc, kDPLoc, kStockZaiko, kHiraZaiko, kDPZaiko, kKojyoNyuko, kHotenNyuko,
    kHotenSyuko, kKyakusakiSyuko, kWHZaiko, kWHSyuko, kBatchData, kNyukoKubun, kSyukoKubun, kPradolDataFileCount
};

class CPradolController : public CGLElement {
    KX_DECLARE_SERIAL(CPradolController)
public:
    CPradolController();
    ~CPradolController() override;

    // The element record, then int version (5) and the file names: SeihinMaster, StockLoc (read
    // from version 2), HiraLoc to KyakusakiSyuko, WHZaiko and WHSyuko (from 3), BatchData,
    // NyukoKubun and SyukoKubun (from 4), the reserved text (from 5). Reading sets the names of
    // every controller.
    void Serialize(CArchive& ar) override;
    // The element's parameters less colours 2 and 3 and "Form", the sixteen file names and
    // "ReadyEmulation".
    void BuildParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    // A file name set by a message or a parameter file must name a file inside the model's folder.
    int SetValueByName(CString name, CMessageValue& value) override;
    // Puts the active view into its reference-link mode.
    BOOL OpenView() override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override { return 0.0f; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return false; }
    int EditProperties() override;
    // The data page's names and ready flag when the sheet has the page (the warehouse
    // controller's); the controllers built on this one have only the element's rows.
    int ApplyProperties() override;
    // The data page, when there is one, leaves the sheet with the element's pages.
    void DestroyProperties() override;
    void Copy(CGLElement* target) override { CGLElement::Copy(target); }

    // The floor controller moves a pallet off a holder; the others refuse.
    virtual BOOL ThrowPallet(CGLElement* pallet, CGLElement* holder) { return FALSE; }
    virtual int GetReadyEmulation() { return s_bReadyEmulation; }
    virtual void SetReadyEmulation(int ready) { s_bReadyEmulation = ready; }
    virtual CString GetSeihinMaster() { return s_strDataFiles[kSeihinMaster]; }
    virtual void SetSeihinMaster(CString path) { s_strDataFiles[kSeihinMaster] = path; }
    void SetSeihinMasterParameter(CString path) { SetFileParameter(kSeihinMaster, path); }
    virtual CString GetStockLoc() { return s_strDataFiles[kStockLoc]; }
    virtual void SetStockLoc(CString path) { s_strDataFiles[kStockLoc] = path; }
    void SetStockLocParameter(CString path) { SetFileParameter(kStockLoc, path); }
    virtual CString GetHiraLoc() { return s_strDataFiles[kHiraLoc]; }
    virtual void SetHiraLoc(CString path) { s_strDataFiles[kHiraLoc] = path; }
    void SetHiraLocParameter(CString path) { SetFileParameter(kHiraLoc, path); }
    virtual CString GetDPLoc() { return s_strDataFiles[kDPLoc]; }
    virtual void SetDPLoc(CString path) { s_strDataFiles[kDPLoc] = path; }
    void SetDPLocParameter(CString path) { SetFileParameter(kDPLoc, path); }
    virtual CString GetStockZaiko() { return s_strDataFiles[kStockZaiko]; }
    virtual void SetStockZaiko(CString path) { s_strDataFiles[kStockZaiko] = path; }
    void SetStockZaikoParameter(CString path) { SetFileParameter(kStockZaiko, path); }
    virtual CString GetHiraZaiko() { return s_strDataFiles[kHiraZaiko]; }
    virtual void SetHiraZaiko(CString path) { s_strDataFiles[kHiraZaiko] = path; }
    void SetHiraZaikoParameter(CString path) { SetFileParameter(kHiraZaiko, path); }
    virtual CString GetDPZaiko() { return s_strDataFiles[kDPZaiko]; }
    virtual void SetDPZaiko(CString path) { s_strDataFiles[kDPZaiko] = path; }
    void SetDPZaikoParameter(CString path) { SetFileParameter(kDPZaiko, path); }
    virtual CString GetKojyoNyuko() { return s_strDataFiles[kKojyoNyuko]; }
    virtual void SetKojyoNyuko(CString path) { s_strDataFiles[kKojyoNyuko] = path; }
    void SetKojyoNyukoParameter(CString path) { SetFileParameter(kKojyoNyuko, path); }
    virtual CString GetHotenNyuko() { return s_strDataFiles[kHotenNyuko]; }
    virtual void SetHotenNyuko(CString path) { s_strDataFiles[kHotenNyuko] = path; }
    void SetHotenNyukoParameter(CString path) { SetFileParameter(kHotenNyuko, path); }
    virtual CString GetHotenSyuko() { return s_strDataFiles[kHotenSyuko]; }
    virtual void SetHotenSyuko(CString path) { s_strDataFiles[kHotenSyuko] = path; }
    void SetHotenSyukoParameter(CString path) { SetFileParameter(kHotenSyuko, path); }
    virtual CString GetKyakusakiSyuko() { return s_strDataFiles[kKyakusakiSyuko]; }
    virtual void SetKyakusakiSyuko(CString path) { s_strDataFiles[kKyakusakiSyuko] = path; }
    void SetKyakusakiSyukoParameter(CString path) { SetFileParameter(kKyakusakiSyuko, path); }
    virtual CString GetWHZaiko() { return s_strDataFiles[kWHZaiko]; }
    virtual void SetWHZaiko(CString path) { s_strDataFiles[kWHZaiko] = path; }
    void SetWHZaikoParameter(CString path) { SetFileParameter(kWHZaiko, path); }
    virtual CString GetWHSyuko() { return s_strDataFiles[kWHSyuko]; }
    virtual void SetWHSyuko(CString path) { s_strDataFiles[kWHSyuko] = path; }
    void SetWHSyukoParameter(CString path) { SetFileParameter(kWHSyuko, path); }
    virtual CString GetBatchData() { return s_strDataFiles[kBatchData]; }
    virtual void SetBatchData(CString path) { s_strDataFiles[kBatchData] = path; }
    void SetBatchDataParameter(CString path) { SetFileParameter(kBatchData, path); }
    virtual CString GetNyukoKubun() { return s_strDataFiles[kNyukoKubun]; }
    virtual void SetNyukoKubun(CString path) { s_strDataFiles[kNyukoKubun] = path; }
    void SetNyukoKubunParameter(CString path) { SetFileParameter(kNyukoKubun, path); }
    virtual CString GetSyukoKubun() { return s_strDataFiles[kSyukoKubun]; }
    virtual void SetSyukoKubun(CString path) { s_strDataFiles[kSyukoKubun] = path; }
    void SetSyukoKubunParameter(CString path) { SetFileParameter(kSyukoKubun, path); }
    // (Re)loads this controller's data from the data files; the initiating controller is the one
    // whose page was used. The base has nothing to load.
    virtual BOOL InitializeFromFiles(CPradolController* initiator) { return TRUE; }

    // Stores the names and initialises every controller of the document from them, in the order
    // of its element list; FALSE (after its message) at the first missing file or failed
    // controller, TRUE after "初始化结束。".
    BOOL InitializeAll(const CString (&files)[kPradolDataFileCount]);

    // The program-wide names.
    static CString GetDataFile(int file) { return s_strDataFiles[file]; }
    static void SetDataFile(int file, const CString& path) { s_strDataFiles[file] = path; }
    static int IsReadyEmulation() { return s_bReadyEmulation; }
    static void SetReadyEmulationFlag(int ready) { s_bReadyEmulation = ready; }
    static CString GetReservedText() { return s_strReserved; }
    // A file name set through the parameter list: any name, an absolute one too (a relative one
    // lies in the model's folder). A name a host message sets is checked by SetValueByName first.
    void SetFileParameter(int file, const CString& path);
    // The parameter name of a file ("SeihinMaster" ...).
    static const char* DataFileParameterName(int file);
    // Every name empty and the ready flag 0, as the program starts.
    static void ResetDataFiles();

    CLocalMatrixCalculator& GetLocalFrame() { return m_LocalFrame; }

    // ---- Worker commands ------------------------------------------------------------------------
    // Each builds the command, queues it at the end of the worker's queue (through its AddJob),
    // writes the command to the message window and logs " Add ... Message to <worker>.".
    virtual void SendLoad(CGLElement* worker, const CString& device, const CString& comment);
    virtual void SendUnload(CGLElement* worker, const CString& device, const CString& comment);
    virtual void SendDeliver(CGLElement* worker, const CString& device, const CString& comment);
    virtual void SendPickupFromPallet(CGLElement* worker, const CString& device, int count, const CString& comment);
    virtual void SendAskPickup(CGLElement* worker, const CString& server, const CString& code, int count,
                               const CString& comment, BOOL reverse);
    virtual void SendAskLoad(CGLElement* worker, const CString& server, const CString& code, int count,
                             const CString& comment, BOOL reverse);
    virtual void SendAskUnload(CGLElement* worker, const CString& server, const CString& comment, BOOL reverse);
    // The point (x, y, z) of the controller's own frame, in world coordinates, as "XPos", "YPos",
    // "ZPos".
    virtual void SendPositionCommand(CGLElement* worker, const CString& command, float x, float y, float z,
                                     const CString& comment);
    // The two head-inserting commands: put in front of every queued command of a customer worker;
    // any other element gets nothing and an error event.
    virtual void InsertPositionCommand(CGLElement* worker, const CString& command, float x, float y, float z,
                                       const CString& comment);
    virtual void InsertAskUnload(CGLElement* worker, const CString& server, const CString& comment, BOOL reverse);
    // Once the worker reaches it, the worker sends "WORK_END" with "Param" back to this controller.
    virtual void SendWorkEnd(CGLElement* worker, const CString& param);
    // Among the customer workers of the link map, numbered 1, 2, ... in map order, the powered one
    // with the fewest queued commands (the first on a tie); its number in `index`. Null (index
    // unchanged) when none is powered.
    virtual CPradolMan* FindLeastBusyWorker(int& index);
    // A new message with the command and this element's name as sender.
    std::unique_ptr<CMessage> CreateMessage(const CString& command);
    // Own name + ",D," + worker + "," + the command's "Comment" + "," + its script line, to the
    // message window.
    void LogWorkCommand(CGLElement* worker, CMessage& message);

protected:
    // The element record alone: the controllers whose own records hold no file names.
    void SerializeElementOnly(CArchive& ar) { CGLElement::Serialize(ar); }
    // The element record, an int version and the reference links by name: the record of the
    // controllers that keep their partners. Answers the version written, or the one read.
    int SerializeElementVersionAndLinks(CArchive& ar, int version);
    // A modeless sheet of the element's rows alone, for the controllers without a data page: the
    // switch, height, length, width, colour 1, the form list with its items and the visible check,
    // then the controller's own rows (`rows`, before the sheet opens). A second call brings the
    // open sheet forward.
    int EditElementSheet(const char* title, const char* pageClass, std::initializer_list<const char*> forms,
                         const std::function<void(CParameterSheetBuilder&)>& rows = {});
    // The same without forms, the general page's speed field showing the base float member.
    int EditTimedElementSheet(const char* title, const char* pageClass,
                              const std::function<void(CParameterSheetBuilder&)>& rows = {});
    // The element's parameters less colours 2 and 3 and "Form", then "Time1" bound to the base
    // float member.
    void BuildTimedElementParameterList(CPtrList* list);
    // The element leaves the link map, and each of the pointers that names it is cleared; whether
    // the map or a pointer held it.
    template <class... Pointers>
    bool ForgetLinkedElement(CGLElement* element, Pointers*&... pointers) {
        if (!element) return false;
        bool held = RemoveNamedLink(element);
        ((static_cast<CGLElement*>(pointers) == element ? (pointers = nullptr, held = true) : false), ...);
        return held;
    }

    CLocalMatrixCalculator m_LocalFrame;
    int m_nVersion = 5;

    // Queues the command on the worker (at the head of a customer worker's queue with atHead),
    // writes it to the message window and logs the event text with the worker's name.
    void QueueWorkCommand(CGLElement* worker, std::unique_ptr<CMessage> message, const char* eventText,
                          bool atHead = false);

private:
    bool RemoveNamedLink(CGLElement* element);
    std::unique_ptr<CMessage> MakePositionCommand(const CString& command, float x, float y, float z,
                                                  const CString& comment);
    std::unique_ptr<CMessage> MakeAskUnload(const CString& server, const CString& comment, BOOL reverse);

    static CString s_strDataFiles[kPradolDataFileCount];
    static CString s_strReserved;
    static int s_bReadyEmulation;
};

// The tower both controller bases draw: a box of the element's size, a box of half its size on it
// and another full one on top (2.5 heights; without the top box 1.5), in colour 1, under the
// element's picking name.
void DrawPradolControllerTower(CGLElement* element, CLocalMatrixCalculator& frame, DrawingView* view, int showAll,
                               int solid, bool withTopBox = true);
