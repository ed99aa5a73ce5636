#include "devices/stations/GLCageStation2.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/CageStationParts.h"
#include "devices/stations/GLCageInput.h"
#include "devices/stations/GLCageOutput.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLCageStation2, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLCageStation2::CGLCageStation2() { CGLCageStation2::Init(); }

CGLCageStation2::CGLCageStation2(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLCageStation2::Init();
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
    AfterCreate();
}

CGLCageStation2::~CGLCageStation2() {
    DeleteQueuedMessages(m_MessageQueue);
    RemoveCageStationHeld(this, m_pInputPart, m_pOutputPart);
}

int CGLCageStation2::Init() {
    InitCageStationSize(this);
    m_fColor1R = 0.6f, m_fColor1G = 0.6f, m_fColor1B = 0.5f;
    m_fColor2R = 0.6f, m_fColor2G = 0.5f, m_fColor2B = 0.6f;
    m_fColor3R = 0.5f, m_fColor3G = 0.6f, m_fColor3B = 0.6f;
    return 1;
}

void CGLCageStation2::AfterCreate() {
    if (m_pInputPart || m_pOutputPart || m_pLoad) return;
    MakeCageParts(this, "CAGE2_INPUT_", "CAGE2_OUTPUT_", &m_pInputPart, &m_pOutputPart);
    CString name;
    const int number = m_pDocument ? m_pDocument->MakeUniqueName("CAGE2_PALLET_", name) : 0;
    auto* cage = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
    cage->SetDimensions(0.6f * m_fLength, 0.6f * m_fWidth, 0.4f * m_fLength);
    cage->SetColor1(m_fPalletRed, m_fPalletGreen, m_fPalletBlue);
    if (m_pDocument) m_pDocument->AddNewElement(cage);
    AcceptLoad(cage);
    cage->SetForm(5);
}

// ---- Records -------------------------------------------------------------------------------------

void CGLCageStation2::Serialize(CArchive& ar) {
    SerializeCageStationHead(ar, this, kDataVersion, m_nDataVersion, m_pInputPart, m_pOutputPart, m_nTargetCount,
                             m_nCount);
    if (ar.IsStoring()) {
        ar << int32_t(m_nNyukoFunction) << int32_t(m_nReservedFlag) << int32_t(m_bPradolPallet) << int32_t(m_bFull)
           << int32_t(m_nPalletForm);
        return;
    }
    RecordInt(ar, m_nNyukoFunction);
    RecordInt(ar, m_nReservedFlag);
    RecordInt(ar, m_bPradolPallet);
    if (m_nDataVersion > 1) RecordInt(ar, m_bFull);
    if (m_nDataVersion > 2) {
        RecordInt(ar, m_nPalletForm);
        return;
    }
    // Older records kept the cage kind in the mode: 1 boxes, 2 warehouse entry (emptied as a chute).
    switch (m_nNyukoFunction) {
    case 1: m_nPalletForm = 1; break;
    case 2: m_nNyukoFunction = kChute, m_nPalletForm = 2; break;
    default: m_nNyukoFunction = kChute, m_nPalletForm = 0; break;
    }
}

void CGLCageStation2::BuildParameterList(CPtrList* list) {
    using C = CGLCageStation2;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddIntParameter(list, "PalletForm", &C::GetPalletForm, &C::SetPalletForm);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddIntParameter(list, "DePalletCount", &C::GetDePalletCount, &C::SetDePalletCount);
    AddIntParameter(list, "NyukoFunction", &C::GetNyukoFunction, &C::SetNyukoFunction);
}

void CGLCageStation2::SetDePalletCount(int n) {
    WakeUp();
    if (n > 1) m_nTargetCount = n;
}

// ---- Held elements -------------------------------------------------------------------------------

void CGLCageStation2::SelectHeldObjects() { SelectCageStationHeld(this, m_pInputPart, m_pOutputPart); }

CGLElement* CGLCageStation2::FindHeldElementByName(const CString& name) {
    return FindCagePartByName(name, m_pInputPart, m_pOutputPart);
}

void CGLCageStation2::RemoveReference(CGLElement* element) {
    DropCageStationReference(this, element, m_nCount, m_pInputPart, m_pOutputPart);
}

void CGLCageStation2::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    DropDeletedCageParts(tracker, m_pInputPart, m_pOutputPart);
}

CGLElement* CGLCageStation2::CreateInstance() { return RefuseCageStationInstance(); }

void CGLCageStation2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kCageStationPopup);
}

BOOL CGLCageStation2::Reset() {
    WakeUp();
    return ResetCageStation(m_pLoad, m_nCount, m_MessageQueue);
}

void CGLCageStation2::AddJob(std::unique_ptr<CMessage> message) {
    if (message) m_MessageQueue.AddTail(message.release());
}

// ---- Hand-over -----------------------------------------------------------------------------------

float CGLCageStation2::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    if (m_nCount == m_nTargetCount) m_bFull = 1;
    if (load && DynamicDownCast<CPradolPallet>(load)) return m_pLoad ? 0.0f : 10.0f;
    if (load && !m_pLoad) return 0.0f;
    return m_nCount < m_nTargetCount ? 10.0f : 0.0f;
}

void CGLCageStation2::TakeArrivingCage(CGLElement* cage) {
    TakeCageOnStation(this, cage);
    m_bPradolPallet = DynamicDownCast<CPradolPallet>(cage) ? 1 : 0;
}

BOOL CGLCageStation2::AcceptLoad(CGLElement* cage) {
    if (!cage) return 0;
    WakeUp();
    if (m_nNyukoFunction == kBoxes) {
        if (m_pLoad) return OnStatusChanged(cage, nullptr);
        TakeArrivingCage(cage);
        auto* pallet = DynamicDownCast<CPradolPallet>(cage);
        m_nCount = pallet ? pallet->GetBoxCount() : 0;
        return 1;
    }
    if (m_pLoad) return 0;
    TakeArrivingCage(cage);
    return 1;
}

int CGLCageStation2::OnStatusChanged(CGLElement* load, CGLElement* /*source*/) {
    if (!m_pLoad || !load || m_nCount >= m_nTargetCount) return 0;
    WakeUp();
    auto* pallet = DynamicDownCast<CPradolPallet>(m_pLoad);
    if (!pallet) {
        if (!m_pLoad->AcceptLoad(load)) return 0;
    } else if (DynamicDownCast<CPradolBox>(load)) {
        CPradolDummyPallet* record = MakePradolProductRecord(load, m_pDocument);
        if (!record) return 0;
        pallet->SetCode(record->GetCode());
        pallet->SetGoodsName(record->GetProductName());
        pallet->SetShipDestination(record->GetDestination());
        pallet->SetCustomerCode(record->GetStoreCode());
        pallet->SetShipDate(record->GetBatchNo());
        pallet->SetTicketNumber(record->GetDenNo());
        pallet->SetRecordBarcode(record->GetBarcode());
        if (!pallet->AddBox(record)) {
            delete record;
            return 0;
        }
        // The box lives on as the record: the element itself leaves the model after the tick.
        if (m_pDocument) m_pDocument->ScheduleDeletion(load);
    } else {
        // Any other load becomes a customer box, and that box a record on the cage, as an
        // arriving customer box does: the load and the box leave the model after the tick.
        CString name;
        const int number = m_pDocument ? m_pDocument->MakeUniqueName(CPradolBox::kNamePrefix, name) : 0;
        auto* box = new CPradolBox(load->GetX(), load->GetY(), load->GetZ(), name, load->GetBarcode(), number,
                                   load->GetLength(), load->GetHeight(), load->GetWidth(), load->GetColor1Red(),
                                   load->GetColor1Green(), load->GetColor1Blue(), nullptr);
        box->SetDocument(m_pDocument);
        box->SetDestination(load->GetDestination());
        CPradolDummyPallet* record = MakePradolProductRecord(box, m_pDocument);
        if (m_pDocument) {
            m_pDocument->AddElement(box, TRUE);
            m_pDocument->ScheduleDeletion(box);
            m_pDocument->ScheduleDeletion(load);
        } else {
            delete box;
        }
        pallet->SetCode(record->GetCode());
        pallet->SetShipDestination(record->GetDestination());
        if (!pallet->AddBox(record)) delete record;
    }
    ++m_nCount;
    return 1;
}

void CGLCageStation2::OfferLastLoad(CGLElement* receiver) {
    // A customer cage may hold records only: nothing taken is nothing offered or counted.
    CGLElement* load = m_pLoad->TakeLastLoad();
    if (!load) return;
    if (receiver->AcceptLoad(load)) --m_nCount;
    else m_pLoad->GetChildList()->AddTail(load);
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLCageStation2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    if (m_pLoad) {
        if (m_nNyukoFunction == kBoxes) {
            if (m_pOutputPart && m_nCount > 0 && m_pOutputPart->GetEntrySpace(this, nullptr) != 0.0f)
                OfferLastLoad(m_pOutputPart);
            if (m_pNextDevice && m_pNextDevice->GetEntrySpace(this, nullptr) != 0.0f &&
                m_pNextDevice->AcceptLoad(m_pLoad)) {
                m_pLoad = nullptr;
                m_nCount = 0;
            }
        } else if (m_pNextDevice && m_nCount > 0 && m_pNextDevice->GetEntrySpace(this, nullptr) != 0.0f) {
            OfferLastLoad(m_pNextDevice);
        }
    }
    ShowFillLevel();
    if (m_nCount < m_nTargetCount) m_bFull = 0;
    return 1;
}

void CGLCageStation2::ShowFillLevel() {
    if (m_nCount >= m_nTargetCount) SetColor1(0.9f, 0.4f, 0.4f);
    else if (m_nCount < m_nTargetCount / 2) SetColor1(0.6f, 0.6f, 0.5f);
    else SetColor1(0.8f, 0.8f, 0.1f);
}

// ---- Worker points and drawing -------------------------------------------------------------------

void CGLCageStation2::GetPosition(float* x, float* y, float* z) {
    CageStationPoint(this, 0.0f, m_fHeight, -m_fLength / 4.0f, x, y, z);
}

void CGLCageStation2::GetExitPosition(float* x, float* y, float* z) { GetPosition(x, y, z); }

void CGLCageStation2::GetCenterPosition(float* x, float* y, float* z) {
    CageStationPoint(this, 0.0f, 0.0f, 0.0f, x, y, z);
}

void CGLCageStation2::Draw(DrawingView* view, int showAll, int solid) {
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    DrawCageOnStation(this, view, showAll, solid);
    if (m_pInputPart) m_pInputPart->Draw(view, showAll, solid);
    if (m_pOutputPart) m_pOutputPart->Draw(view, showAll, solid);
    if (drawBody) DrawCageStationPlate(this, solid);
    glPopMatrix();
}
