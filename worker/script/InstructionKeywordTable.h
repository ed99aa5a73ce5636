#pragma once
// CInstructionKeywordTable: a worker's table of the common instructions (conditions, loops,
// variables, lists, strings, locations ...): keyword to handler. A handler acts on the owning
// worker and ends its command early, or fails it, by throwing CResult(3). Build registers every
// keyword of the common table; a keyword whose command family is not available here is registered
// to a handler that fails the command.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "fw/List.h"
#include "fw/String.h"

class CGLInstructionListMan;
class CMessage;
class CParametersOfILM;

class CInstructionKeywordTable {
public:
    using Handler = std::function<void(CInstructionKeywordTable&, const CString& keyword, CMessage* instruction)>;
    using Command = void (CInstructionKeywordTable::*)(const CString& keyword, CMessage* instruction);

    CInstructionKeywordTable() = default;
    // Removes every entry, then the map goes (with the worker, or when its construction fails).
    ~CInstructionKeywordTable();
    CInstructionKeywordTable(const CInstructionKeywordTable&) = delete;
    CInstructionKeywordTable& operator=(const CInstructionKeywordTable&) = delete;

    // Registers the common table's keywords (the table is emptied first).
    void Build();
    // A keyword registered twice keeps the handler of its last registration.
    void Register(const CString& keyword, Handler handler);
    // Calls the keyword's handler and answers true whatever it did; false for an unknown keyword.
    bool Execute(const CString& keyword, CMessage* instruction);
    bool Contains(const CString& keyword) const;
    int GetCount() const { return int(m_mapHandlers.size()); }
    void RemoveAll();

    // ---- Commands -----------------------------------------------------------------------------
    // A command of a family this program does not carry out here: fails.
    void FailCommand(const CString& keyword, CMessage* instruction);
    // Commands the program no longer supports: a message box naming the keyword, then failure.
    void UnsupportedCommand(const CString& keyword, CMessage* instruction);

    // Blocks and loops. THEN deletes the branch not taken from the pending lines; FOR puts a copy
    // of the loop's condition lines and DO in front of them; DO puts a copy of the body and a new
    // FOR in front (condition true) or deletes the loop up to its ENDFOR (false).
    void BlockMark(const CString& keyword, CMessage* instruction);
    void Then(const CString& keyword, CMessage* instruction);
    void For(const CString& keyword, CMessage* instruction);
    void Do(const CString& keyword, CMessage* instruction);

    // Conditions (the worker's condition flag), assignments and arithmetic, by keyword.
    void ValueCommand(const CString& keyword, CMessage* instruction);
    // String comparisons, concatenation and slices, by keyword.
    void StringCommand(const CString& keyword, CMessage* instruction);
    // A random integer between two bounds.
    void RandomInteger(const CString& keyword, CMessage* instruction);

    // The work log: a start keyword writes the start record and the worker's contents now, an end
    // keyword the end record and the worker's last stored summary (event kind "KWT_LOG").
    void WorkLog(const CString& keyword, CMessage* instruction);
    // The nine fields of a record (kind 0 start, 1 end), or "UnKnown Manager" when the worker's
    // current place is no task master.
    void BuildWorkLogRecord(CString& text, int kind);
    // The worker's contents text becomes its selected-load summary.
    void StoreContentsSummary();

    // ---- Script data: lists and records, order lines, locations, lights, stock queries ----------
    // Registers the handlers of these commands over the failing ones that Build gave them.
    void RegisterScriptDataCommands();
    // A new record of the same class (copy-constructed) for the records scripts keep in lists;
    // null for any other object.
    static CObject* CopyRecord(const CObject* record);
    // "bit_and": the two binary numerals share a set bit; "bit_or": either is not 0; any other
    // option: the texts are equal.
    static bool MatchOption(const CString& field, const CString& value, const CString& option);
    // An order line's field by name (any case); an unknown name fails the command.
    static CString ReadXmlField(const class COrderData& line, const CString& field);
    // Sets the field; with skipEmpty an empty value changes nothing (false). Unknown name: fails.
    static bool WriteXmlField(class COrderData& line, const CString& field, const CString& value, bool skipEmpty);
    void StoreXmlField(CMessage* instruction, const class COrderData& line, const CString& field, const CString& argument);
    // "Device" and "Location" of the instruction, the stock of a stock-pallet manager resolved
    // (mode 1: a free location when bank, bay and level are 0). A missing destination or device is
    // reported as a device error; false then and when the manager finds no stock.
    bool ReadDeviceAndLocation(CMessage* instruction, CString& device, CString& location, int mode);
    // "ColorR", "ColorG", "ColorB"; the worker's light colour when any of them is empty.
    void ReadLightColor(CMessage* instruction, float& r, float& g, float& b);
    // A load's text by type ("route", "destination", "barcode", "assortcode", "batchid", any case);
    // false for another type.
    static bool GetLoadInfoByType(class CGLElement* load, const CString& type, CString& value);
    static bool SetLoadInfoByType(class CGLElement* load, const CString& type, const CString& value);
    void ListCommand(const CString& keyword, CMessage* instruction);
    void ListPositionCommand(const CString& keyword, CMessage* instruction);
    void RecordCommand(const CString& keyword, CMessage* instruction);
    void OrderLineSearchCommand(const CString& keyword, CMessage* instruction);
    void XmlDataCommand(const CString& keyword, CMessage* instruction);
    void LocationCommand(const CString& keyword, CMessage* instruction);
    void LightCommand(const CString& keyword, CMessage* instruction);
    void LoadInfoCommand(const CString& keyword, CMessage* instruction);
    void PickupInfoCommand(const CString& keyword, CMessage* instruction);
    void StockDataCommand(const CString& keyword, CMessage* instruction);
    void PickingDataCommand(const CString& keyword, CMessage* instruction);
    // List position handles: a handle names a node of the list object it was made for; it is good
    // while that list is the variable's and still holds the node. One node has one handle.
    class ListPositions {
    public:
        // The node's handle, made when it has none; 0 for no node. Once the handles have grown
        // many, the stale ones of the store's lists are forgotten first.
        int Make(CObject* list, POSITION node, CParametersOfILM& store);
        // The node a handle names when it was made for that list, else null.
        POSITION Find(int handle, const CObject* list) const;
        // The handles of the node, or of every node with a null one, go: the node or the list is
        // about to go, and a later node or list at the same address must not answer to them.
        void Forget(const CObject* list, POSITION node = nullptr);
        // Handles whose list is no longer held as the object of a variable of the store, or that no
        // longer holds their node, go (lists freed without a list command, for one).
        void ForgetStale(CParametersOfILM& store);
        size_t GetCount() const { return m_byHandle.size(); }

    private:
        struct Entry {
            const CObject* list;
            POSITION node;
        };
        std::unordered_map<int, Entry> m_byHandle;
        // The handles by list, then by node.
        std::unordered_map<const CObject*, std::unordered_map<POSITION, int>> m_byNode;
        int m_nLast = 0;
        size_t m_nCheckAt = 0;
    };
    POSITION FindPositionHandle(int handle, CObject* list);
    ListPositions m_positions;

    CGLInstructionListMan* m_pWorker = nullptr;

private:
    // The branch scan of THEN over the pending lines, and the skip scan from a line on.
    void ScanBranch();
    void SkipBranch(POSITION pos);
    // Whether the worker stands at least as close to the first device's point as to the second's.
    bool IsClose(CMessage* instruction);
    [[noreturn]] static void Fail();

    // Keyed by the exact keyword text; a look-up by a keyword's own text allocates nothing. The
    // handlers stay where they are while the table grows (a command may register another).
    std::unordered_map<std::string, std::unique_ptr<Handler>> m_mapHandlers;
};
