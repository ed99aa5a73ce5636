/*
 * Drops the crane's pointers to elements that leave the model, and derives the rack's level and
 * bay tables from its counts and cell sizes. UpdateRackLayout ties the geometry together: it
 * bounds the counts and motion values, resizes the cells, then rebuilds both tables. Level bases,
 * clear heights and the crane's own height are all read from the level table. The section queries
 * only test whether a link or table entry is set.
 */
#include "devices/cranes/GLCrane.h"

#include "core/ElementLoadTracker.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/locations/LocationSortData.h"

KX_IMPLEMENT_SERIAL(CGLCrane, CGLElement, VERSIONABLE_SCHEMA | 2)

CGLCrane::CGLCrane() { CGLCrane::Init(); }

CGLCrane::~CGLCrane() {
    m_CellLoads.clear();
    DeleteOwnedMessages();
    m_DisabledLocations.clear();
    ClearSortDataCache();
    CKorvexDoc* doc = GetDocument();
    if (doc && !doc->IsClosing()) {
        RemoveLocationMarkers();
        RemoveOwnedElements();
    }
    m_LocationMarkers.RemoveAll();
}

void CGLCrane::ClearSortDataCache() {
    while (!m_SortDataCache.IsEmpty()) delete m_SortDataCache.RemoveHead();
}

void CGLCrane::DetachLinkList2() {
    CGLElement::DetachLinkList2();
    if (!GetDocument()) return;
    // AddToLinkList1 and AddToLinkList2 do nothing for a crane, so it has no record of the devices
    // linked to it; the whole model is searched instead.
    for (CObject* o : GetDocument()->GetModelList()) {
        auto* element = static_cast<CGLElement*>(o);
        if (element == this) continue;
        element->RemoveFromLinkList1(this);
        element->RemoveFromLinkList2(this);
    }
}

void CGLCrane::RemoveReference(CGLElement* element) {
    if (!element) return;
    // A carried load leaves the fork; the job ends once the fork is empty.
    if (element == m_pLoad || element == m_pLoad2) {
        if (element == m_pLoad) m_pLoad = nullptr;
        if (element == m_pLoad2) m_pLoad2 = nullptr;
        if (!m_pLoad && !m_pLoad2) EndJob(0);
        return;
    }
    if (element == m_pJobPallet) {
        m_pJobPallet = nullptr;
        if (!m_pLoad && !m_pLoad2) EndJob(0);
    }
    CGLElement::RemoveReference(element);
    if (m_pSearchOrigin == element) m_pSearchOrigin = nullptr;
    // Entries are nulled, not erased: a cell is found by its position in the vector, so erasing
    // one would shift every later cell.
    for (CGLElement*& load : m_CellLoads)
        if (load == element) load = nullptr;
    for (CGLElement** link : {&m_pJobPallet, &m_pIOSection, &m_pInputSection1, &m_pInputSection2, &m_pOutputSection1,
                              &m_pOutputSection2, &m_pSpareSection1, &m_pSpareSection2})
        if (*link == element) *link = nullptr;
    for (auto* table : {&m_InputSectionTable, &m_OutputSectionTable})
        for (auto& row : *table)
            for (CGLElement*& entry : row)
                if (entry == element) entry = nullptr;
    while (m_IOSections.RemoveValue(element)) {}
    while (m_LocationMarkers.RemoveValue(element)) {}
    while (GetRackSide(1).RemoveValue(element)) {}
    while (GetRackSide(2).RemoveValue(element)) {}
}

void CGLCrane::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    if (!tracker.HasDestroyed()) return;
    for (CGLElement** link : {&m_pSearchOrigin, &m_pJobPallet, &m_pIOSection, &m_pInputSection1, &m_pInputSection2,
                              &m_pOutputSection1, &m_pOutputSection2, &m_pSpareSection1, &m_pSpareSection2})
        tracker.DropDeletedFrom(*link);
    for (CGLElement*& load : m_CellLoads) tracker.DropDeletedFrom(load);
    for (auto* table : {&m_InputSectionTable, &m_OutputSectionTable})
        for (auto& row : *table)
            for (CGLElement*& entry : row) tracker.DropDeletedFrom(entry);
    tracker.DropDeletedFrom(m_IOSections);
    tracker.DropDeletedFrom(m_LocationMarkers);
    // The cached search results may name any of them.
    ClearSortDataCache();
}

float CGLCrane::GetLevelBase(int level) {
    const int entries = m_LevelTable.GetSize();
    if (entries == 0) return 0.0f;
    if (level < 1) return m_LevelTable[0];
    // Levels count from 1, entries from 0. With 5 levels the table has 6 entries: level 5 reads
    // entry 4, level 6 reads entry 5, the rack's top, and level 9 is held to that entry too.
    return m_LevelTable[(level < entries ? level : entries) - 1];
}

// The top level needs no special case, as the table has one entry past it. Level 0, or one above
// the table, reads the same entry twice and yields minus the beam height.
float CGLCrane::GetLevelClearHeight(int level) {
    return GetLevelBase(level + 1) - m_fBeamHeight - GetLevelBase(level);
}

void CGLCrane::RebuildLevelTable() { RebuildLevelTable(CFloatArray()); }

void CGLCrane::RebuildLevelTable(const CFloatArray& heights) {
    const int levels = m_nLevelCount > 0 ? m_nLevelCount : 0;
    const int edited = m_bLevelHeightsEdited ? heights.GetSize() : 0;
    m_LevelTable.SetSize(levels + 1);
    m_LevelTable[0] = edited > 0 ? heights[0] : m_fRack1stLevelHeight;
    // Each entry builds on the one before. The defaults step by 1.1 + 0.1, giving 0.275, 1.475 and
    // so on up to 6.275 for 5 levels. Edited heights 0.3 and 1.5 give 0.3, then 1.5 + 0.3 + 0.1 =
    // 1.9, then 3.1 by the uniform step.
    for (int i = 1; i <= levels; ++i)
        m_LevelTable[i] = i < edited ? heights[i] + m_LevelTable[i - 1] + m_fBeamHeight
                                     : m_LevelTable[i - 1] + m_fRackCellHeight + m_fBeamHeight;
    m_fCraneHeight = m_LevelTable[levels];
    SetHeight(m_fCraneHeight);
}

void CGLCrane::RebuildBayTable() {
    m_BayTable.RemoveAll();
    if (GetForm() == 0) {
        m_BayTable.Add(float(m_nBayCount / 2) * m_fRackCellLength);
        // The second half takes the odd bay, so both add up to the full length: 11 bays of 1.1
        // give 5.5 and 6.6.
        m_BayTable.Add(float(m_nBayCount - m_nBayCount / 2) * m_fRackCellLength);
    } else if (GetForm() == 1) {
        for (int bay = 0; bay < m_nBayCount; ++bay) m_BayTable.Add(m_fRackCellLength);
    }
    SetWidth(m_fRackCellWidth);
    SetLength(float(m_nBayCount) * m_fRackCellLength);
}

void CGLCrane::InitRackGeometry() {
    m_fCraneHeight = m_LevelTable.IsEmpty() ? m_fCraneHeight : m_LevelTable[m_LevelTable.GetSize() - 1];
    m_nBankCount = 2;
    if (m_nLevelCount < 1) m_nLevelCount = 1;
    if (m_nBayCount < 1) m_nBayCount = 1;
    SetMotionProfiles();
}

void CGLCrane::SetMotionProfiles() {
    // Every set-up (creation, reset, a normalised geometry) bounds the values first: speeds and
    // accelerations above 0, slow phases not negative.
    auto positive = [](float& v, float fallback) { if (v <= 0.0f) v = fallback; };
    auto notNegative = [](float& v, float fallback) { if (v < 0.0f) v = fallback; };
    // The bounded value is written back to the member. A speed of 0 becomes 0.7, while a slow time
    // of 0 is valid and stays.
    positive(m_fCraneVerticalSpeed, 0.7f);
    positive(m_fCraneHorizontalSpeed, 0.7f);
    for (float* v : {&m_fVAcceleration, &m_fHAcceleration, &m_fVUpAcceleration, &m_fHUpAcceleration})
        positive(*v, 0.4f);
    notNegative(m_fVSlowTime, 1.0f);
    notNegative(m_fHSlowTime, 1.0f);
    notNegative(m_fVSlowLength, 0.05f);
    notNegative(m_fHSlowLength, 0.05f);
    for (float* v : {&m_fVStartSlowTime, &m_fVStartSlowLength, &m_fHStartSlowTime, &m_fHStartSlowLength})
        notNegative(*v, 0.0f);
    m_LiftMotion.m_dPosition = m_fLiftPosition;
    m_TravelMotion.m_dPosition = m_fTravelPosition;
    m_LiftMotion.SetProfileAt(m_fCraneVerticalSpeed, m_fVUpAcceleration, m_fVStartSlowLength, m_fVStartSlowTime,
                              m_fVAcceleration, m_fVSlowLength, m_fVSlowTime, 0);
    m_TravelMotion.SetProfileAt(m_fCraneHorizontalSpeed, m_fHUpAcceleration, m_fHStartSlowLength,
                                m_fHStartSlowTime, m_fHAcceleration, m_fHSlowLength, m_fHSlowTime, 0);
}

int CGLCrane::IsCraneModeEnabled(int n) {
    if (n == 1) return m_pInputSection1 ? 1 : 0;
    if (n == 2) return m_pInputSection2 ? 1 : 0;
    return 0;
}

int CGLCrane::HasCraneIOLogic(int n) {
    if (n == 1) return m_pOutputSection1 ? 1 : 0;
    if (n == 2) return m_pOutputSection2 ? 1 : 0;
    if (n != 0) return 0;
    for (const auto& row : m_OutputSectionTable)
        for (CGLElement* entry : row)
            if (entry) return 1;
    return 0;
}

int CGLCrane::IsCraneIOEnabled(int row, int column) {
    // Rows count from 0 but columns from 1, hence column - 1 below. The table has 4 rows, yet rows
    // 2 and 3 are answered with 0.
    if (row < 0 || row > 1 || column < 1 || column > kSectionColumns) return 0;
    return m_InputSectionTable[row][column - 1] ? 1 : 0;
}

int CGLCrane::IsCraneIOEnabled2(int row, int column) {
    if (row < 0 || row > 1 || column < 1 || column > kSectionColumns) return 0;
    return m_OutputSectionTable[row][column - 1] ? 1 : 0;
}

// Numbers fill a column before moving to the next: 2 is row 1, column 1; 5 is row 0, column 3; 8
// is row 1, column 4. On false the outputs are left unwritten.
bool CGLCrane::OutputTablePlace(int number, int& row, int& column) {
    if (number < 1 || number > 8) return false;
    row = (number - 1) % 2;
    column = (number - 1) / 2 + 1;
    return true;
}

void CGLCrane::UpdateRackLayout() {
    // Must come first: the later steps size tables by the counts, which are raised to at least 1
    // here.
    InitRackGeometry();
    RefreshDisabledCells();
    ResizeCellTables();
    // The present levels as heights, rebuilt with the present edited flag.
    CFloatArray heights;
    // Undoes the sum in RebuildLevelTable: 1.475 - 0.275 - 0.1 gives back 1.1. With edited
    // heights, a beam height changed since the last build therefore leaves the bases in place and
    // alters the free heights instead.
    for (int i = 0; i < m_LevelTable.GetSize(); ++i)
        heights.Add(i == 0 ? m_LevelTable[0] : m_LevelTable[i] - m_LevelTable[i - 1] - m_fBeamHeight);
    RebuildLevelTable(heights);
    RebuildBayTable();
    // The cached records order the cells of the previous rack by distance, so they can't outlive a
    // new layout.
    ClearSortDataCache();
    ++m_nLayoutUpdates;
}

void LogCraneEvent(CGLCrane* crane, int level, int kind, const CString& text) {
    if (CKorvexDoc* doc = crane->GetDocument()) doc->LogElementEvent(level, kind, crane, text);
}
