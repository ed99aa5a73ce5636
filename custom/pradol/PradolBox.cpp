/*
 * Implements a carton whose product and order data sit in one PradolCartonData member, which Init
 * resets as a whole. Saving splits that data: the product goes into the versioned record and the
 * order part into the record extras, while loading also accepts the older layout with both in the
 * record. CreateInstance makes a carton with fresh data, and Copy then transfers the product.
 */
#include "custom/pradol/PradolBox.h"

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/RecordExtras.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CPradolBox, CGLBox, VERSIONABLE_SCHEMA | 1)

CPradolBox::CPradolBox() { CPradolBox::Init(); }

CPradolBox::CPradolBox(float x, float y, float z, CString name, CString barcode, int number, float length,
                       float height, float width, float red, float green, float blue, CGLElement* parent)
    : CGLBox(x, y, z, name, barcode, number, length, height, width, red, green, blue, parent) {
    CPradolBox::Init();
}

// The extras are exchanged under this object's pointer, so they are dropped before the address can
// belong to another object.
CPradolBox::~CPradolBox() { fw::ForgetRecordExtras(this); }

int CPradolBox::Init() {
    CGLBox::Init();
    m_nVersion = 1;
    m_carton = PradolCartonData();
    return 0;
}

// The values tested have to match the defaults in PradolCartonData, or an unstamped carton would
// count as stamped. One changed field is enough: batch 12 with the rest untouched returns true,
// and all six fields are then written.
bool CPradolBox::HoldsOrderData() const {
    const PradolCartonData& c = m_carton;
    return c.perCase != 1 || c.batchNo != "UNKNOWN" || c.areaCode != "UNKNOWN" || c.trackCode != "UNKNOWN" ||
           c.storeCode != "UNKNOWN" || c.denNo != "UNKNOWN";
}

void CPradolBox::Serialize(CArchive& ar) {
    // The box's own part of CGLBox is not in this class's record.
    CGLElement::Serialize(ar);
    const int version = ExchangeCartonRecord(ar, 1, m_carton, &PradolCartonData::perCage);
    if (ar.IsStoring()) {
        // A carton that picking has stamped keeps the per-case count and the order texts beyond the
        // record, so that a run saved while it waits for its batch goes on with them.
        fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) {
            if (HoldsOrderData()) ExchangeOrderData(extra);
        });
        return;
    }
    // Earlier saves of this program wrote the order data after the record, as version 2.
    if (version == kOrderDataVersion) ExchangeOrderData(ar);
    else fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) { ExchangeOrderData(extra); });
}

// Both directions have to list the six fields in the same order, since nothing in the stream names
// them. The count passes through int32_t to keep its stored width fixed.
void CPradolBox::ExchangeOrderData(CArchive& ar) {
    if (ar.IsStoring()) {
        const PradolCartonData& c = m_carton;
        ar << int32_t(c.perCase) << c.batchNo << c.areaCode << c.trackCode << c.storeCode << c.denNo;
        return;
    }
    int32_t perCase;
    PradolCartonData& c = m_carton;
    ar >> perCase >> c.batchNo >> c.areaCode >> c.trackCode >> c.storeCode >> c.denNo;
    c.perCase = perCase;
}

CGLElement* CPradolBox::CreateInstance() {
    CKorvexDoc* document = GetDocument();
    if (!document) return nullptr;
    CString name;
    // One call gives both the number and, through its second argument, the name, so it has to come
    // before the constructor that takes them.
    const int number = document->MakeUniqueName(kNamePrefix, name);
    return new CPradolBox(0.0f, 0.0f, 0.0f, name, GetBarcode(), number, m_fLength, m_fHeight, m_fWidth, m_fColor1R,
                          m_fColor1G, m_fColor1B, nullptr);
}

void CPradolBox::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    auto* box = DynamicDownCast<CPradolBox>(target);
    // A target of another class keeps the element part already copied and gets no product data.
    if (!box) return;
    CopyPradolProduct(m_carton, box->m_carton);
}

int CPradolBox::EditProperties() {
    // The rows point straight at the members. The batch, area, track, store and voucher texts have
    // no row here.
    return OpenElementSheet(this, "Box Parameters", "Box2", [this](CParameterSheetBuilder& b) {
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
        b.SetParameter1(0, "Count", &m_carton.count);
        b.SetParameter2(0, "PerPallet", &m_carton.perPallet);
        b.SetParameter3(0, "PerCage", &m_carton.perCage);
        b.SetParameter4(0, "PerCase", &m_carton.perCase);
        b.SetParameter9(0, "Code", &m_carton.code);
        b.SetParameter10(0, "Name", &m_carton.name);
        b.SetParameter11(11487, "IDS_DESTINATION", &m_strDestination);
    });
}
