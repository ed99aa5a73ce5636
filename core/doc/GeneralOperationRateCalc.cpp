/*
 * Accumulates time and counts per named state, along with a separate total that decides when the
 * measuring interval is over. Time arrives through AddStateTime, rates are read from the records
 * and the total, and Reset zeroes both for the next interval while keeping the records. The map
 * owns its records, so whatever replaces or removes one must also see to its deletion.
 */
#include "core/doc/GeneralOperationRateCalc.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "fw/Archive.h"
#include "fw/OwnedStringMap.h"

KX_IMPLEMENT_SERIAL(CGeneralOperationRateCalc, CObject, VERSIONABLE_SCHEMA | 1)

CGeneralOperationRateCalc::CGeneralOperationRateCalc() { Init(); }

CGeneralOperationRateCalc::~CGeneralOperationRateCalc() { RemoveAllStates(); }

// Leaves the state map alone; only the flag, the interval, the total and the format number are
// set.
void CGeneralOperationRateCalc::Init() {
    m_bMeasuring = TRUE;
    m_dInterval = 600.0;
    m_dTotalTime = 0.0;
    m_nFormat = 1;
}

CGeneralOperationRateCalcValue* CGeneralOperationRateCalc::FindState(const CString& state) const {
    CObject* p = nullptr;
    return m_mapStates.Lookup(state, p) ? static_cast<CGeneralOperationRateCalcValue*>(p) : nullptr;
}

// Call only after FindState returned null: SetAt on a known name would overwrite the pointer to a
// record the map owns.
CGeneralOperationRateCalcValue* CGeneralOperationRateCalc::AddState(const CString& state) {
    auto* value = new CGeneralOperationRateCalcValue;
    m_mapStates.SetAt(state, value);
    return value;
}

void CGeneralOperationRateCalc::AddStateTime(double dt, const CString& state, int countsTowardTotal) {
    if (!m_bMeasuring) return;
    if (!state.IsEmpty()) {
        CGeneralOperationRateCalcValue* value = FindState(state);
        if (!value) value = AddState(state);
        value->m_dTime += dt;
        // A named state leaves the total alone unless the argument is exactly 1, so overlapping
        // states need not count the same time twice.
        if (countsTowardTotal != 1) return;
    }
    m_dTotalTime += dt;
}

BOOL CGeneralOperationRateCalc::IsIntervalElapsed() const { return m_dTotalTime >= m_dInterval ? TRUE : FALSE; }

double CGeneralOperationRateCalc::GetRate(const CString& state) const {
    if (!state.IsEmpty()) {
        // Written as a negation so that a NaN total is also answered with -1.
        if (!(m_dTotalTime > 0)) return -1.0;
        const CGeneralOperationRateCalcValue* value = FindState(state);
        if (!value) return 0.0;
        // With 150 s in the state and a total of 600 s the rate is 0.25. The cap matters when a
        // state gathers time that was not added to the total.
        return std::min(value->m_dTime / m_dTotalTime, 1.0);
    }
    if (m_mapStates.IsEmpty()) return 0.0;
    double times = 0.0, intervals = 0.0;
    CString key;
    CObject* p = nullptr;
    for (POSITION pos = m_mapStates.GetStartPosition(); pos;) {
        m_mapStates.GetNextAssoc(pos, key, p);
        times += static_cast<CGeneralOperationRateCalcValue*>(p)->m_dTime;
        // Each state brings one full interval, whatever the total says: two states with 300 s and
        // 600 s at an interval of 600 s give 900 / 1200 = 0.75.
        intervals += m_dInterval;
    }
    if (!(intervals > 0) || times < 0) return -1.0;
    return std::min(times / intervals, 1.0);
}

void CGeneralOperationRateCalc::AddStateCount(const CString& state, int n) {
    if (CGeneralOperationRateCalcValue* value = FindState(state)) value->m_nCount += n;
}

void CGeneralOperationRateCalc::SetStateCount(const CString& state, int n) {
    CGeneralOperationRateCalcValue* value = FindState(state);
    if (!value) value = AddState(state);
    value->m_nCount = n;
}

BOOL CGeneralOperationRateCalc::GetStateCount(const CString& state, int& n) const {
    const CGeneralOperationRateCalcValue* value = FindState(state);
    // The output is written in either case, so an unknown state yields 0 along with FALSE.
    n = value ? value->m_nCount : 0;
    return value ? TRUE : FALSE;
}

// The interval and the measuring flag keep their values, and no record is freed, so the next
// interval reuses them.
void CGeneralOperationRateCalc::Reset() {
    m_dTotalTime = 0.0;
    CString key;
    CObject* p = nullptr;
    for (POSITION pos = m_mapStates.GetStartPosition(); pos;) {
        m_mapStates.GetNextAssoc(pos, key, p);
        auto* value = static_cast<CGeneralOperationRateCalcValue*>(p);
        value->m_dTime = 0.0;
        value->m_nCount = 0;
    }
}

void CGeneralOperationRateCalc::RemoveAllStates() { DeleteValuesAndRemoveAll(m_mapStates); }

void CGeneralOperationRateCalc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The order here must match the reading branch below: format, flag, total, interval, then
        // the count and the name and record pairs.
        ar << int32_t(1) << int32_t(m_bMeasuring) << m_dTotalTime << m_dInterval;
        ar.WriteCount(uint32_t(m_mapStates.GetCount()));
        CString key;
        CObject* p = nullptr;
        for (POSITION pos = m_mapStates.GetStartPosition(); pos;) {
            m_mapStates.GetNextAssoc(pos, key, p);
            ar << key;
            ar.WriteObject(p);
        }
        return;
    }
    int32_t format = 0, measuring = 0;
    ar >> format >> measuring >> m_dTotalTime >> m_dInterval;
    m_bMeasuring = measuring;
    // Frees the present states first, so that loading into a used calculator neither mixes old
    // states with new nor leaks them.
    RemoveAllStates();
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 3);   // a name length byte and a two-byte object tag at least
    std::unordered_set<const CObject*> read;
    // Records of a name stored twice: the later one wins; the earlier ones are freed at the end,
    // so that a reference to them is still recognised as shared.
    std::vector<std::unique_ptr<CGeneralOperationRateCalcValue>> replaced;
    for (uint32_t i = 0; i < n; ++i) {
        CString key;
        ar >> key;
        CGeneralOperationRateCalcValue* value = ar.ReadObjectOf<CGeneralOperationRateCalcValue>();
        // The calculator owns its records: one record shared by two states would be freed twice.
        if (value && !read.insert(value).second)
            CArchive::Throw(CArchiveException::badIndex, "a state record is referenced twice");
        // A null record in the archive becomes a zeroed one, since GetRate and Reset use every
        // mapped pointer without a check.
        if (!value) value = new CGeneralOperationRateCalcValue;
        if (CGeneralOperationRateCalcValue* old = FindState(key)) replaced.emplace_back(old);
        m_mapStates.SetAt(key, value);
    }
}

// Adds dt step by step instead of dividing, so rounding builds up as it does in AddStateTime. From
// a total of 599 s with dt 0.5 and an interval of 600 s it returns 2; an interval already over
// returns 0. The limit also ends the loop when dt is 0.
long long CGeneralOperationRateCalc::PassesUntilIntervalEnds(float dt, long long longest) const {
    if (!m_bMeasuring) return longest;
    double total = GetTotalTime();
    long long steps = 0;
    while (total < GetInterval() && steps < longest) total += double(dt), ++steps;
    return steps;
}
