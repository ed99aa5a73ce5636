#pragma once
// CDenpyou: a slip, a numbered list of items with a planned and a booked quantity each. Whoever
// builds a slip plans its items; loads received, stored or shipped later are booked against it
// until every item has reached its plan.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CGLElement;
class CKorvexDoc;

class CDenpyou : public CObject {
    KX_DECLARE_SERIAL(CDenpyou)
public:
    // Quantities are kept as unsigned 16-bit values; plans and bookings stop at this value.
    static constexpr int kMaxQuantity = 65535;

    CDenpyou() = default;
    ~CDenpyou() override;
    CDenpyou(const CDenpyou&) = delete;
    CDenpyou& operator=(const CDenpyou&) = delete;

    // Format version (1), slip number, has-items flag, then the items (key and a word array of
    // planned and booked quantity each); reading skips the version and replaces the items.
    void Serialize(CArchive& ar) override;

    virtual CString GetId() { return m_strId; }
    virtual void SetId(CString id) { m_strId = id; }

    // Adds the quantity to the item's plan (a new item starts with it, booked 0) and marks the
    // slip as holding items. A plan that would pass kMaxQuantity stops there with a logged warning.
    void AddItem(const CString& key, int quantity);
    // The item's plan; -1 with a message for an item not on the slip.
    int GetPlanned(const CString& key);
    // Planned minus booked; -1 with a message when more was booked than planned or the item is
    // not on the slip.
    int GetRemaining(const CString& key);
    // Books the quantity on the item (an item not on the slip: message, FALSE). A booking past the
    // plan is warned about and kept. The out flag is set when the booking meets the plan exactly;
    // the answer is the slip's completeness once the item has reached its plan, else FALSE.
    BOOL Book(const CString& key, int quantity, BOOL& itemComplete);
    // A carton books its item count under its group text, a pallet the contents of its cartons
    // under its sort code; any other load FALSE.
    BOOL BookLoad(CGLElement* load, BOOL& itemComplete);
    // TRUE when every item's value of the column (0 planned, 1 booked) has reached its plan; TRUE
    // for a slip without items.
    BOOL IsComplete(int column);

    int HasItems() const { return m_bHasItems; }
    int GetItemCount() const { return m_mapItems.GetCount(); }
    // The booked quantity of the item; -1 when it is not on the slip.
    int GetBooked(const CString& key) const;
    // Where saturation warnings go (the document's log); not stored.
    void SetDocument(CKorvexDoc* doc) { m_pDocument = doc; }

private:
    void DeleteItems();
    // The new value of a quantity after adding; saturates with a logged warning.
    int AddSaturating(int value, int quantity, const CString& key, const char* what);

    CString m_strId;
    CMapStringToOb m_mapItems{10};  // owned CWordArrayObject records: planned, booked
    int m_bHasItems = 0;
    int m_nVersion = 1;
    CKorvexDoc* m_pDocument = nullptr;
};
