#include "custom/pradol/PradolStock.h"

#include "core/Message.h"
#include "core/PlacementMatrix.h"
#include "custom/pradol/PradolMovableStock.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/loads/LoadSupport.h"

KX_IMPLEMENT_SERIAL(CPradolStock, CGLElement, VERSIONABLE_SCHEMA | 1)

CPradolStock::CPradolStock() { CPradolStock::Init(); }

CPradolStock::CPradolStock(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                           CGLElement* parent) {
    CPradolStock::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    if (parent) SetParent(parent);
    UpdateLocationMapper();
}

CPradolStock::~CPradolStock() = default;

int CPradolStock::Init() {
    CGLElement::Init();
    m_fCellLength = m_fCellHeight = m_fCellWidth = 1.1f;
    m_fRackSeparation = 2.5f;
    m_fBarDiameter = 0.05f;
    m_fRackCount = 2.0f;
    m_fRackBackSeparation = 0.0f;
    m_nSpanCount = 3;
    m_nSpanCellCount = 4;
    m_nLevelCount = 3;
    m_bWall1 = m_bWall2 = 0;
    m_nLoadingPosition = 0;
    Validate();
    return 0;
}

int CPradolStock::Validate() {
    if (m_fCellLength < 0.0f) m_fCellLength = 1.1f;
    if (m_fCellHeight < 0.0f) m_fCellHeight = 1.1f;
    if (m_fCellWidth < 0.0f) m_fCellWidth = 1.1f;
    if (m_fRackSeparation < 0.0f) m_fRackSeparation = 2.5f;
    if (m_fBarDiameter < 0.0f) m_fBarDiameter = 0.05f;
    if (m_fRackBackSeparation < 0.0f) m_fRackBackSeparation = 0.0f;
    m_fFirstLevelHeight = m_fCellHeight * 0.25f;
    if (m_fRackCount < 1.0f) m_fRackCount = 1.0f;
    if (m_nSpanCount < 1) m_nSpanCount = 1;
    if (m_nSpanCellCount < 1) m_nSpanCellCount = 1;
    m_nBayCount = m_nSpanCellCount * m_nSpanCount;
    if (m_nLevelCount < 1) m_nLevelCount = 1;
    if (m_bWall1 && m_bWall2) m_bWall2 = 0;
    return 1;
}

void CPradolStock::SetOwnMapper(std::unique_ptr<CRackLocationMapper> mapper) {
    m_pOwnMapper = std::move(mapper);
    m_pLocationMapper = m_pOwnMapper.get();
}

void CPradolStock::UpdateLocationMapper() {
    if (CGLElement* parent = GetParent()) {
        if (auto* movable = dynamic_cast<CPradolMovableStock*>(parent)) {
            m_pOwnMapper.reset();
            m_pLocationMapper = movable->GetLocationMapper();
        }
        return;
    }
    auto mapper = std::make_unique<CRackLocationMapper>();
    mapper->SetContext(m_pDocument, &m_localMatrix);
    mapper->SetGeometry(int(m_fRackCount), m_nBayCount, m_nLevelCount, m_fCellLength, m_fCellHeight, m_fCellWidth,
                        m_fRackSeparation, m_fRackBackSeparation, m_fFirstLevelHeight);
    mapper->SetWallFlags(m_bWall1, m_bWall2);
    SetOwnMapper(std::move(mapper));
}

void CPradolStock::RefreshLocalFrame() { CaptureElementMatrix(m_localMatrix, this, GetViewCameraMatrices(nullptr)); }

void CPradolStock::GetNextWaypoint(float x, float z, int bank, int bay, float* outX, float* outZ, int back) {
    if (!m_pLocationMapper) return;
    RefreshLocalFrame();
    m_pLocationMapper->GetNextWaypoint(x, z, bank, bay, outX, outZ, back);
}

void CPradolStock::BuildRoute(float x, float z, int bank, int bay, CRackLocationMapper::RouteList& route,
                              float limit, int back) {
    if (!m_pLocationMapper) return;
    RefreshLocalFrame();
    m_pLocationMapper->BuildRoute(x, z, bank, bay, route, limit, back);
}

void CPradolStock::GetRackEndWaypoint(float targetX, float targetZ, float* x, float* z) {
    if (!m_pLocationMapper) return;
    RefreshLocalFrame();
    m_pLocationMapper->GetRackEndWaypoint(targetX, targetZ, x, z);
}

CGLElement* CPradolStock::TakePalletForWorker(CGLElement* /*worker*/, CString /*code*/, int /*count*/) {
    return nullptr;
}

int CPradolStock::StorePallet(CGLElement* /*pallet*/) { return 0; }

void CPradolStock::BuildWorkCommands(CMessage* request, CGLElement* /*worker*/, CObList& list) {
    if (!request) return;
    auto* wait = new CMessage;
    wait->SetCommand("WAIT");
    wait->SetSender(GetName());
    wait->SetString("Comment", request->GetString("Comment"));
    wait->SetFloat("Seconds", m_fWaitSeconds == 0.0f ? 5.0f : m_fWaitSeconds);
    list.AddTail(wait);
    auto* retry = new CMessage;
    retry->CopyFrom(*request);
    retry->SetInt("Retry", 1);
    list.AddTail(retry);
}

BOOL CPradolStock::AcceptLoad(CGLElement* load) {
    auto* pallet = DynamicDownCast<CPradolPallet>(load);
    if (!pallet || m_lstChildren.Find(pallet)) return 0;
    pallet->SetParent(this);
    pallet->SetStatusValue(0);
    m_lstChildren.AddTail(pallet);
    return 1;
}
