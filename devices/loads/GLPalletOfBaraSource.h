#pragma once
// CGLPalletOfBaraSource: the source of pallets of loose goods. Its order-line operations and its
// shared form and colour rows serve the other load sources and loads as well; they use nothing of
// a source object but what is passed to them.
// Least form: those four operations; the source itself comes with its generation step.
#include "core/GLElement.h"
#include "fw/Array.h"
#include "fw/List.h"

class COrderData;
class CParameterSheetBuilder;

// One order line: ten texts, in this order: 0 order ID, 1 the key the record is filed under,
// 2 barcode, 3 destination, 4 assort code, 5 trace code, 6 option, 7 route, 8 product ID,
// 9 pack unit ("bara", "inner" or "outer").
class COrderLine : public CObject {
public:
    enum Text { ORDER_ID, KEY, BARCODE, DESTINATION, ASSORT_CODE, TRACE_CODE, OPTION, ROUTE, PRODUCT_ID, PACK_UNIT };
    CStringArray m_texts;
};

class CGLPalletOfBaraSource : public CGLElement {
public:
    // Appends the ten texts of an order line built from the order data record to the line.
    static void MakeOrderLine(CStringArray& line, const COrderData& record, const CString& orderId,
                              const CString& key);
    // Takes the head line off the list and gives its texts to the load (sequence id, barcode,
    // destination, sorting code, trace code, flag text, route text), then the product master's
    // colour and size of its product and pack unit, and deletes the line. When the list is then
    // empty or its new head belongs to another order, the order is complete and the order
    // schedulers linked to the source are told. An empty list changes nothing.
    static void ApplyNextOrderLine(CGLElement* load, CObList& lines, CGLElement* source);
    // The form row (standard, automatic form) bound to the form code and the carrier-form row
    // (pallet, three-sided cart, two-sided cart) of the colour and form page.
    static void AddFormRows(CParameterSheetBuilder& builder, int* formCode, int* carrierForm);
    // The pallet, frame and load colour rows, bound to the element's colours 1, 2 and 3.
    static void AddColorRows(CParameterSheetBuilder& builder);
};
