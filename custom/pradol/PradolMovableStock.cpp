#include "custom/pradol/PradolMovableStock.h"

#include "custom/pradol/PradolMovableStockMapper.h"

KX_IMPLEMENT_SERIAL(CPradolMovableStock, CPradolStock, VERSIONABLE_SCHEMA | 1)

CPradolMovableStock::CPradolMovableStock() {
    CPradolMovableStock::Init();
    CPradolMovableStock::UpdateLocationMapper();
    CPradolMovableStock::BuildRackUnits(1);
}

// The units go before the mapper they borrow.
CPradolMovableStock::~CPradolMovableStock() { m_units.clear(); }

int CPradolMovableStock::Init() {
    CPradolStock::Init();
    m_bDoubleRack = 1;
    m_nUnitCount = 1;
    m_fRackCount = 2.0f;
    return 0;
}

void CPradolMovableStock::UpdateLocationMapper() {
    if (auto* movable = dynamic_cast<CPradolMovableStock*>(GetParent())) {
        CPradolStock::UpdateLocationMapper();
        m_pMovableMapper = movable->GetMovableMapper();
        return;
    }
    auto mapper = std::make_unique<CPradolMovableStockMapper>(this);
    mapper->SetWallFlags(m_bWall1, m_bWall2);
    m_pMovableMapper = mapper.get();
    SetOwnMapper(std::move(mapper));
    // The units use the new mapper; the one they borrowed is gone.
    for (const auto& unit : m_units) unit->UpdateLocationMapper();
}

void CPradolMovableStock::BuildRackUnits(int rebuild) {
    const int racks = int(m_fRackCount + 0.99f);
    m_nUnitCount = m_bDoubleRack ? racks / 2 + racks % 2 : racks;
    if (rebuild) {
        m_units.clear();
        for (int i = 0; i < m_nUnitCount; ++i)
            m_units.push_back(std::make_unique<CPradolStock>(0.0f, 0.0f, 0.0f, GetName(), GetElementNumber(),
                                                             m_pDocument, this));
    }
    float x = 0.0f;
    for (size_t i = 0; i < m_units.size(); ++i) {
        CPradolStock* unit = m_units[i].get();
        const bool lastOfOdd = i + 1 == m_units.size() && racks % 2 != 0;
        unit->SetPosition(x, 0.0f, 0.0f);
        unit->SetStockCount(m_bDoubleRack && !lastOfOdd ? 2.0f : 1.0f);
        unit->SetCellLength(m_fCellLength);
        unit->SetCellHeight(m_fCellHeight);
        unit->SetCellWidth(m_fCellWidth);
        unit->SetBarDiameter(m_fBarDiameter);
        unit->SetFirstLevelHeight(m_fFirstLevelHeight);
        unit->SetSpanCount(m_nSpanCount);
        unit->SetSpanCellCount(m_nSpanCellCount);
        unit->SetLevelCount(m_nLevelCount);
        unit->SetBayCount(m_nBayCount);
        unit->SetRackSeparation(0.0f);
        unit->SetRackBackSeparation(0.0f);
        unit->SetWall1(0);
        unit->SetWall2(0);
        x += unit->GetStockCount() * m_fCellWidth;
    }
}

CPradolStock* CPradolMovableStock::FindUnitOfBankLocal(int bank, int* localBank) {
    int before = 0;
    for (const auto& unit : m_units) {
        const int count = int(unit->GetStockCount());
        if (bank <= before + count) {
            if (bank <= before) return nullptr;  // banks start at 1
            *localBank = bank - before;
            return unit.get();
        }
        before += count;
    }
    return nullptr;
}

CPradolStock* CPradolMovableStock::FindUnitOfBank(int bank, int* offset) {
    int local = 0;
    CPradolStock* unit = FindUnitOfBankLocal(bank, &local);
    if (unit) *offset = bank - local;
    return unit;
}

int CPradolMovableStock::GetUnitFirstBank(CPradolStock* unit) {
    int before = 0;
    for (const auto& u : m_units) {
        if (u.get() == unit) return before;
        before += int(u->GetStockCount());
    }
    return 0;
}

float CPradolMovableStock::GetTotalWidth() {
    const int racks = int(m_fRackCount + 0.99f);
    return float(racks) * m_fCellWidth + m_fRackSeparation;
}
