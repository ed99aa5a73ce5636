// Order lines that an order scheduler released to a source, given one by one to the loads the
// next device accepted, and the form and colour rows that the load sources' sheets share.
#include <memory>

#include "core/doc/KorvexDoc.h"
#include "core/TextHelpers.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"
#include "wms/ProductMasterDB.h"

namespace {

const StringTableEntry kOrderLineSheetStrings[] = {
#include "devices/loads/sources/OrderLineSheetStrings.inc"
};
// The number of entries is computed from the array, so adding strings to the included list needs
// no change here.
const StringTableRegistrar kOrderLineSheetStringsRegistrar(
    kOrderLineSheetStrings, sizeof(kOrderLineSheetStrings) / sizeof(kOrderLineSheetStrings[0]));

} // namespace

// The sequence of Add calls must match COrderLine::Text, because the texts are later fetched by
// those indices: the third call fills index 2, BARCODE. The array has to arrive empty, since
// nothing is cleared and earlier entries would shift each index.
void CGLPalletOfBaraSource::MakeOrderLine(CStringArray& line, const COrderData& record, const CString& orderId,
                                          const CString& key) {
    line.Add(orderId);
    line.Add(key);
    line.Add(record.GetBarCode());
    line.Add(record.GetDestination());
    line.Add(record.GetAssortCode());
    line.Add(record.GetTraceCode());
    line.Add(record.GetOption());
    line.Add(record.GetRoute());
    line.Add(record.GetProductID());
    // The pack unit is kept as text so that a line consists of strings alone; ApplyNextOrderLine
    // turns it back with ParsePackUnit.
    line.Add(PackUnitToText(record.GetStyle()));
}

void CGLPalletOfBaraSource::ReadOrderLines(CGLElement* source, CObList& lines, const CString& orderKey) {
    // Any link of this chain may be null and ends in the return below. Past that point source is
    // known to be non-null, so the loop uses it unchecked.
    CKorvexDoc* doc = source ? source->GetDocument() : nullptr;
    COrderFileDB* orders = doc ? doc->GetOrderFileDB() : nullptr;
    COrderInfo* info = orders ? orders->FindOrderInfo(orderKey) : nullptr;
    if (!info) return;  // an order the database does not hold reads nothing
    // Each line carries the order's own ID, not the key it was looked up by; ApplyNextOrderLine
    // compares these IDs to find the end of an order.
    const CString orderId = info->GetID();
    for (int i = 0; i < COrderInfo::kSectionListCount; ++i) {
        for (CObject* o : info->GetSectionList(i)) {
            auto* section = DynamicDownCast<COrderSection>(o);
            if (!section || section->GetOrderSubDevice() != source->GetName() || section->GetOrderKubun() != "01")
                continue;
            for (const CString& key : section->GetListIDs()) {
                CObList* records = section->GetOrderLines(key);
                if (!records) continue;
                for (CObject* r : *records) {
                    auto* record = DynamicDownCast<COrderData>(r);
                    if (!record) continue;
                    // The list owns the line from here on. It is deleted either when a load uses
                    // it up or when the list is cleared.
                    auto* line = new COrderLine;
                    MakeOrderLine(line->m_texts, *record, orderId, key);
                    lines.AddTail(line);
                }
            }
        }
    }
}

void CGLPalletOfBaraSource::ApplyNextOrderLine(CGLElement* load, CObList& lines, CGLElement* source) {
    // Both tests come before RemoveHead, so a call without a load loses no line.
    if (lines.IsEmpty() || !load) return;
    auto* line = static_cast<COrderLine*>(lines.RemoveHead());
    const CStringArray& t = line->m_texts;
    // A line restored from an archive has as many texts as were stored, possibly fewer than ten; a
    // missing one reads as an empty string.
    const auto text = [&t](int i) { return i < t.GetSize() ? t.GetAt(i) : CString(); };
    load->SetSequenceId(text(COrderLine::ORDER_ID));
    load->SetBarcode(text(COrderLine::BARCODE));
    load->SetDestination(text(COrderLine::DESTINATION));
    load->SetShiwakeCode(text(COrderLine::ASSORT_CODE));
    load->SetTraceCode(text(COrderLine::TRACE_CODE));
    load->SetBoxFlagText(text(COrderLine::OPTION));
    load->SetRouteText(text(COrderLine::ROUTE));
    CKorvexDoc* doc = source && source->GetDocument() ? source->GetDocument() : load->GetDocument();
    // Runs after the load has been made with the source's colour and size, so the product's values
    // can replace them.
    if (doc && doc->GetProductMasterDB())
        doc->GetProductMasterDB()->ApplyUnitAppearance(text(COrderLine::PRODUCT_ID),
                                                      ParsePackUnit(text(COrderLine::PACK_UNIT)), load);
    // A copy is needed because the line, and the text array that t refers to, is deleted next.
    const CString orderId = text(COrderLine::ORDER_ID);
    delete line;
    // With lines of orders A, A, B, taking the first A leaves A at the head and reports nothing;
    // taking the second exposes B and completes A; taking B empties the list and completes B. The
    // lines of one order must therefore stand together, or it would be reported more than once.
    bool complete = lines.IsEmpty();
    if (!complete) {
        const CStringArray& next = static_cast<COrderLine*>(lines.GetHead())->m_texts;
        complete = next.GetSize() == 0 || next.GetAt(COrderLine::ORDER_ID) != orderId;
    }
    // Comes last, when the used line is already off the list, so lines added in response cannot
    // disturb the comparison above.
    if (complete) NotifyOrderScheduler(source);
}

void CGLPalletOfBaraSource::SerializeOrderLines(CArchive& ar, CObList& lines) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(lines.GetCount()));
        for (CObject* o : lines) {
            const CStringArray& texts = static_cast<COrderLine*>(o)->m_texts;
            ar.WriteCount(uint32_t(texts.GetSize()));
            for (int i = 0; i < texts.GetSize(); ++i) ar << texts.GetAt(i);
        }
        return;
    }
    for (CObject* o : lines) delete o;
    lines.RemoveAll();
    try {
        const uint32_t count = ar.ReadCount();
        ar.CheckCount(count, 2);
        for (uint32_t n = 0; n < count; ++n) {
            // Until it is appended the line belongs to the unique_ptr, so a failed read frees it;
            // the handler below deletes only lines already in the list.
            auto line = std::make_unique<COrderLine>();
            const uint32_t texts = ar.ReadCount();
            ar.CheckCount(texts, 1);
            for (uint32_t i = 0; i < texts; ++i) {
                CString text;
                ar >> text;
                line->m_texts.Add(text);
            }
            lines.AddTail(line.release());
        }
    } catch (...) {
        // Lines read before the failure are dropped too, so the caller gets the error and an empty
        // list instead of part of an order.
        for (CObject* o : lines) delete o;
        lines.RemoveAll();
        throw;
    }
}

// The items stand in the order of their codes: the second one is code 1, the value that
// SetAutoFormFlag and SetForm2Flag store. Reordering them would change the meaning of saved codes.
void CGLPalletOfBaraSource::AddFormRows(CParameterSheetBuilder& builder, int* formCode, int* carrierForm) {
    builder.SetForm1(formCode);
    builder.AddForm1Item1(11478, "IDS_NORMAL");
    builder.AddForm1Item2(12146, "IDS_AUTOFORM");
    builder.SetForm2(carrierForm);
    builder.AddForm2Item1(11506, "IDS_PALLET");
    builder.AddForm2Item2(11512, "IDS_CART_TRIPLE_SIDE");
    builder.AddForm2Item3(11513, "IDS_CART_DOUBLE_SIDE");
}

// No colour pointers are passed, unlike in AddFormRows; the builder must already have been started
// for the element whose colours are meant.
void CGLPalletOfBaraSource::AddColorRows(CParameterSheetBuilder& builder) {
    builder.SetColor1(11477, "IDS_PALLET_COLOR");
    builder.SetColor2(11679, "IDS_FRAME_COLOR");
    builder.SetColor3(11483, "IDS_COLOR");
}
