#include "custom/pradol/PradolBox.h"

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/RecordExtras.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CPradolBox, CGLBox, VERSIONABLE_SCHEMA | 1)

CPradolBox::CPradolBox() { CPradolBox::Init(); }

CPradolBox::CPradolBox(float x, float y, float z, CString name, CString barcode, int number, float length,
                       float height, float width, float red, float green, float blue, CGLElement* parent)
    : CGLBox(x, y, z, name, barcode, number, length, height, width, red, green, blue, parent) {
    CPradolBox::Init();
}

CPradolBox::~CPradolBox() { fw::ForgetRecordExtras(this); }

int CPradolBox::Init() {
    CGLBox::Init();
    m_nVersion = 1;
    m_strCode = "UNKNOWN";
    m_strName = "UNKNOWN";
    m_nCount = 0;
    m_nPerPallet = 1;
    m_nPerCage = 1;
    m_nPerCase = 1;
    m_strBatchNo = m_strAreaCode = m_strTrackCode = m_strStoreCode = m_strDenNo = "UNKNOWN";
    return 0;
}

bool CPradolBox::HoldsOrderData() const {
    return m_nPerCase != 1 || m_strBatchNo != "UNKNOWN" || m_strAreaCode != "UNKNOWN" || m_strTrackCode != "UNKNOWN" ||
           m_strStoreCode != "UNKNOWN" || m_strDenNo != "UNKNOWN";
}

void CPradolBox::Serialize(CArchive& ar) {
    // The box's own part of CGLBox is not in this class's record.
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strCode << m_strName << int32_t(m_nCount) << int32_t(m_nPerPallet)
           << int32_t(m_nPerCage);
        // A carton that picking has stamped keeps the per-case count and the order texts beyond the
        // record, so that a run saved while it waits for its batch goes on with them.
        fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) {
            if (HoldsOrderData()) ExchangeOrderData(extra);
        });
        return;
    }
    int32_t version, count, perPallet, perCage;
    ar >> version >> m_strCode >> m_strName >> count >> perPallet >> perCage;
    m_nCount = count;
    m_nPerPallet = perPallet;
    m_nPerCage = perCage;
    // Earlier saves of this program wrote the order data after the record, as version 2.
    if (version == kOrderDataVersion) ExchangeOrderData(ar);
    else fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) { ExchangeOrderData(extra); });
}

void CPradolBox::ExchangeOrderData(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nPerCase) << m_strBatchNo << m_strAreaCode << m_strTrackCode << m_strStoreCode << m_strDenNo;
        return;
    }
    int32_t perCase;
    ar >> perCase >> m_strBatchNo >> m_strAreaCode >> m_strTrackCode >> m_strStoreCode >> m_strDenNo;
    m_nPerCase = perCase;
}

CGLElement* CPradolBox::CreateInstance() {
    CKorvexDoc* document = GetDocument();
    if (!document) return nullptr;
    CString name;
    const int number = document->MakeUniqueName(kNamePrefix, name);
    return new CPradolBox(0.0f, 0.0f, 0.0f, name, GetBarcode(), number, m_fLength, m_fHeight, m_fWidth, m_fColor1R,
                          m_fColor1G, m_fColor1B, nullptr);
}

void CPradolBox::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    auto* box = DynamicDownCast<CPradolBox>(target);
    if (!box) return;
    box->SetCode(GetCode());
    box->SetProductName(GetProductName());
    box->SetCount(GetCount());
    box->SetPerPallet(GetPerPallet());
    box->SetPerCase(GetPerCase());
}

int CPradolBox::EditProperties() {
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("Box Parameters");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("Box2", "OK");
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameter1(0, "Count", &m_nCount);
    b.SetParameter2(0, "PerPallet", &m_nPerPallet);
    b.SetParameter3(0, "PerCage", &m_nPerCage);
    b.SetParameter4(0, "PerCase", &m_nPerCase);
    b.SetParameter9(0, "Code", &m_strCode);
    b.SetParameter10(0, "Name", &m_strName);
    b.SetParameter11(11487, "IDS_DESTINATION", &m_strDestination);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}
