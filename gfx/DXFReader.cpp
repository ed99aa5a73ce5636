/*
 * Turns DXF text into groups of drawing entities in two passes. ReadDXFText takes the lines in
 * pairs of code and value, keeps those of the ENTITIES section in file.m_listPairs, and finds out
 * whether the drawing has z values and how large its colours get. BuildDXFGroups needs both
 * answers, so it runs after the last pair is read; it stamps colours, cuts the pairs into groups
 * and gives each group a fresh GroupParser. Pairs stay with the file entry, while finished
 * entities pass to their group's lists.
 */
#include "gfx/DXFReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fw/Path.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/DXFTables.h"
#include "gfx/PolygonListEntry.h"

namespace {

// atoi of the old runtime: leading blanks, a sign, digits; 0 when there are none. Values beyond
// the int range are cut to it.
int LeadingInt(const char* s) {
    long long v = std::strtoll(s, nullptr, 10);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

float LeadingFloat(const char* s) { return float(std::atof(s)); }

bool Is(const CString& value, const char* text) { return std::strcmp(value.c_str(), text) == 0; }

// Steps through the lines of a text, each without its line end (LF, with a CR before it taken
// off too).
class LineCursor {
public:
    LineCursor(const char* data, size_t size) : m_p(data), m_end(data + size) {}
    // An empty line still counts as a line, which keeps codes and values in step. A last line
    // without LF is returned too.
    bool Next(CString& line) {
        if (m_p >= m_end) return false;
        const char* start = m_p;
        const void* lf = std::memchr(m_p, '\n', size_t(m_end - m_p));
        const char* stop = lf ? static_cast<const char*>(lf) : m_end;
        m_p = lf ? stop + 1 : m_end;
        if (stop > start && stop[-1] == '\r') --stop;
        line = CString(std::string_view(start, size_t(stop - start)));
        return true;
    }

private:
    const char* m_p;
    const char* m_end;
};

// An angle in degrees brought into [0, 360). Values that are no number at all become 0.
float NormalizeDegrees(float a) {
    if (!std::isfinite(a)) return 0.0f;
    // For example 725 gives 5, -90 gives 270 and 360 gives 0.
    if (a >= 360.0f || a < 0.0f) {
        a = std::fmod(a, 360.0f);
        if (a < 0.0f) a += 360.0f;
        // Adding 360 to a tiny negative remainder such as -1e-9 rounds to 360 as a float; this
        // brings it to 0.
        if (a >= 360.0f) a -= 360.0f;
    }
    return a;
}

// Radians into degrees in [0, 360), kept below 360 when the float would round up to it.
float RadiansToDegrees(double radians) {
    if (!std::isfinite(radians)) return 0.0f;
    double d = std::fmod(radians * 180.0 / 3.14159265358979323846, 360.0);
    if (d < 0.0) d += 360.0;
    float f = float(d);
    // 6.2831853 radians are about 359.9999996 degrees, which rounds to 360 as a float. The next
    // float below, about 359.99997, keeps the end of a full turn apart from a start at 0.
    if (f >= 360.0f) f = std::nextafter(360.0f, 0.0f);
    return f;
}

// n counts from 0. A list that is too short gives its last vertex, an empty one null.
CVertex* NthVertex(CListT<CVertex*>& list, int n) {
    POSITION pos = list.GetHeadPosition();
    CVertex* v = nullptr;
    for (int i = 0; i <= n && pos; ++i) v = list.GetNext(pos);
    return v;
}

// Builds the entities of one group. One unfinished entity per kind (ARC and CIRCLE share one);
// n counts the values the unfinished entity has taken.
class GroupParser {
public:
    GroupParser(CPolygonListEntry& group, bool flat, bool largeColours)
        : m_group(group), m_flat(flat), m_large(largeColours) {}
    GroupParser(const GroupParser&) = delete;
    GroupParser& operator=(const GroupParser&) = delete;
    // Frees what the pairs left unfinished. Finish nulls the pointer of an entity it hands over,
    // so nothing in the group is deleted here.
    ~GroupParser() {
        delete m_pLine;
        delete m_pArc;
        delete m_pEllipse;
        delete m_pPolyline;
        delete m_pFace;
        delete m_pTrace;
    }

    void Offer(const CDXFCodePair& pair) {
        const CString& value = pair.m_strValue;
        // VERTEX and SEQEND keep the current type and go on to the handler, since they belong to
        // the polyline being read. A different code 0 pair sets the type and is used up by that.
        if (pair.m_nCode == 0 && !Is(value, "VERTEX") && !Is(value, "SEQEND")) {
            m_nType = GetDXFEntityType(value);
            return;
        }
        switch (m_nType) {
        case DXF_LINE: OfferLine(pair); break;
        case DXF_ARC: OfferArc(pair, false); break;
        case DXF_CIRCLE: OfferArc(pair, true); break;
        case DXF_ELLIPSE: OfferEllipse(pair); break;
        case DXF_POLYLINE: OfferPolyline(pair); break;
        case DXF_3DFACE: OfferCorners(pair, m_pFace, m_group.m_list3DFaces); break;
        case DXF_TRACE: OfferCorners(pair, m_pTrace, m_group.m_listTraces); break;
        default: break;
        }
    }

private:
    // When no colour above 15 was found, codes are stored negated: 7 becomes -7. Otherwise 7 stays
    // 7.
    int16_t FinishedColour(const CDXFCodePair& pair) const {
        return m_large ? pair.m_nColor : int16_t(-int(pair.m_nColor));
    }
    template <class T>
    void Finish(T*& entity, CListT<T*>& list, const CDXFCodePair& pair) {
        // The pair is the one that completed the entity, so the colour is that of the last code 62
        // before it.
        entity->m_nColor = FinishedColour(pair);
        list.AddTail(entity);
        entity = nullptr;
        m_n = 0;
    }

    void OfferLine(const CDXFCodePair& pair) {
        // The kinds share one counter, so an entity starts only while it is 0. A pair without a
        // coordinate, such as a layer name, can create the entity but does not raise the count.
        if (m_n == 0 && !m_pLine) m_pLine = new CLineListEntry;
        if (!m_pLine) return;  // another kind's entity is unfinished
        const char* v = pair.m_strValue.c_str();
        CLineListEntry& e = *m_pLine;
        switch (pair.m_nCode) {
        case 10: e.m_vStart.m_fX = LeadingFloat(v); break;
        case 20: e.m_vStart.m_fY = LeadingFloat(v); break;
        case 30: e.m_vStart.m_fZ = LeadingFloat(v); break;
        case 11: e.m_vEnd.m_fX = LeadingFloat(v); break;
        case 21: e.m_vEnd.m_fY = LeadingFloat(v); break;
        case 31: e.m_vEnd.m_fZ = LeadingFloat(v); break;
        // Returns instead of breaking, because a line type must not count as a coordinate.
        case 6: e.m_nLineType = GetDXFLineType(pair.m_strValue); return;
        default: return;
        }
        // Two points make 6 values, or 4 in a drawing without z. The value that reaches the count
        // closes the line at once.
        if (++m_n == (m_flat ? 4 : 6)) Finish(m_pLine, m_group.m_listLines, pair);
    }

    void OfferArc(const CDXFCodePair& pair, bool circle) {
        if (m_n == 0 && !m_pArc) m_pArc = new CArcListEntry;
        if (!m_pArc) return;
        const char* v = pair.m_strValue.c_str();
        CArcListEntry& e = *m_pArc;
        switch (pair.m_nCode) {
        case 10: e.m_vCenter.m_fX = LeadingFloat(v); break;
        case 20: e.m_vCenter.m_fY = LeadingFloat(v); break;
        case 30: e.m_vCenter.m_fZ = LeadingFloat(v); break;
        case 40: e.m_fRadius = LeadingFloat(v); break;
        case 50:
            if (circle) return;
            e.m_fStartAngle = NormalizeDegrees(LeadingFloat(v));
            break;
        case 51:
            if (circle) return;
            e.m_fEndAngle = NormalizeDegrees(LeadingFloat(v));
            break;
        case 6: e.m_nLineType = GetDXFLineType(pair.m_strValue); return;
        default: return;
        }
        // Centre and radius make 4 values and two angles raise an arc to 6; without z both need
        // one less.
        const int count = circle ? (m_flat ? 3 : 4) : (m_flat ? 5 : 6);
        if (++m_n != count) return;
        if (circle) {
            // A circle is kept as an arc over the full turn; codes 50 and 51 were passed over
            // above.
            e.m_fStartAngle = 0.0f;
            e.m_fEndAngle = kDXFFullCircleEnd;
        }
        Finish(m_pArc, m_group.m_listArcs, pair);
    }

    void OfferEllipse(const CDXFCodePair& pair) {
        if (m_n == 0 && !m_pEllipse) m_pEllipse = new CEllipseListEntry;
        if (!m_pEllipse) return;
        const char* v = pair.m_strValue.c_str();
        CEllipseListEntry& e = *m_pEllipse;
        switch (pair.m_nCode) {
        case 10: e.m_vCenter.m_fX = LeadingFloat(v); break;
        case 20: e.m_vCenter.m_fY = LeadingFloat(v); break;
        case 30: e.m_vCenter.m_fZ = LeadingFloat(v); break;
        case 11: e.m_vMajorAxis.m_fX = LeadingFloat(v); break;
        case 21: e.m_vMajorAxis.m_fY = LeadingFloat(v); break;
        case 31: e.m_vMajorAxis.m_fZ = LeadingFloat(v); break;
        case 40: e.m_fRatio = LeadingFloat(v); break;
        case 41: e.m_fStartAngle = RadiansToDegrees(std::atof(v)); break;
        case 42: e.m_fEndAngle = RadiansToDegrees(std::atof(v)); break;
        case 6: e.m_nLineType = GetDXFLineType(pair.m_strValue); return;
        default: return;
        }
        // Centre 3, axis 3, ratio 1 and angles 2 make 9; two z values less leave 7.
        if (++m_n == (m_flat ? 7 : 9)) Finish(m_pEllipse, m_group.m_listEllipses, pair);
    }

    void OfferPolyline(const CDXFCodePair& pair) {
        if (m_n == 0 && !m_pPolyline) m_pPolyline = new CPolylineListEntry;
        if (Is(pair.m_strValue, "SEQEND")) {
            // No polyline here means that another kind's unfinished entity held the count above 0
            // and kept this one from starting.
            if (m_pPolyline) Finish(m_pPolyline, m_group.m_listPolylines, pair);
            else m_n = 0;
            return;
        }
        if (!m_pPolyline) return;
        CPolylineListEntry& e = *m_pPolyline;
        if (Is(pair.m_strValue, "VERTEX")) {
            e.m_listVertices.AddTail(new CVertex);
            return;
        }
        if (pair.m_nCode == 6) {
            e.m_nLineType = GetDXFLineType(pair.m_strValue);
            return;
        }
        // Coordinates in the polyline's own header come before the first VERTEX and are dropped
        // here.
        if (e.m_listVertices.IsEmpty()) return;
        CVertex& last = *e.m_listVertices.GetTail();
        const float value = LeadingFloat(pair.m_strValue.c_str());
        switch (pair.m_nCode) {
        case 10: last.m_fX = value; break;
        case 20: last.m_fY = value; break;
        case 30: last.m_fZ = value; break;
        default: return;
        }
        ++m_n;
    }

    template <class T>
    void OfferCorners(const CDXFCodePair& pair, T*& entity, CListT<T*>& list) {
        if (m_n == 0 && !entity) {
            entity = new T;
            // With four corners made up front, NthVertex finds one for index 0 to 3 in whatever
            // order the codes come.
            for (int i = 0; i < 4; ++i) entity->m_listVertices.AddTail(new CVertex);
        }
        if (!entity) return;
        const int code = pair.m_nCode;
        // The tens digit picks the axis, the units digit the corner: 22 is the y of the third
        // corner. Codes such as 8 or 14 are passed over.
        if (code < 10 || code > 33 || code % 10 > 3) return;
        CVertex* corner = NthVertex(entity->m_listVertices, code % 10);
        const float value = LeadingFloat(pair.m_strValue.c_str());
        switch (code / 10) {
        case 1: corner->m_fX = value; break;
        case 2: corner->m_fY = value; break;
        default: corner->m_fZ = value; break;
        }
        if (++m_n == (m_flat ? 8 : 12)) Finish(entity, list, pair);
    }

    CPolygonListEntry& m_group;
    const bool m_flat, m_large;
    int m_nType = 0;
    int m_n = 0;
    CLineListEntry* m_pLine = nullptr;
    CArcListEntry* m_pArc = nullptr;
    CEllipseListEntry* m_pEllipse = nullptr;
    CPolylineListEntry* m_pPolyline = nullptr;
    C3DFaceListEntry* m_pFace = nullptr;
    CTraceListEntry* m_pTrace = nullptr;
};

void AddGroup(const std::vector<const CDXFCodePair*>& pending, bool flat, bool large,
              CListT<CPolygonListEntry*>& groups) {
    auto* group = new CPolygonListEntry;
    {
        // The parser ends with this block and frees its unfinished entities. The group is added
        // even when nothing was completed.
        GroupParser parser(*group, flat, large);
        for (const CDXFCodePair* pair : pending) parser.Offer(*pair);
    }
    groups.AddTail(group);
}

// The second pass: colour codes are stamped on the pairs that follow them, and the pairs are cut
// into groups after every "SEQEND".
void BuildDXFGroups(CDXFFileEntry& file, bool flat, bool large, CListT<CPolygonListEntry*>& groups) {
    // A colour stays in force across groups until the next code 62.
    int16_t colour = 0;
    std::vector<const CDXFCodePair*> pending;
    const int count = file.m_listPairs.GetCount();
    int index = 0;
    for (CDXFCodePair* pair : file.m_listPairs) {
        ++index;
        if (pair->m_nCode == 62) {
            colour = int16_t(LeadingInt(pair->m_strValue.c_str()));
            continue;
        }
        pair->m_nColor = colour;
        pending.push_back(pair);
        // The last pair also closes a group, so entities after the final SEQEND are kept.
        if ((pair->m_nCode == 0 && Is(pair->m_strValue, "SEQEND")) || index == count) {
            AddGroup(pending, flat, large, groups);
            pending.clear();
        }
    }
    // Pairs are left over when the list ends in a code 62 pair, which skips the end test above.
    if (!pending.empty()) AddGroup(pending, flat, large, groups);
}

} // namespace

void DeleteDXFEntities(CListT<CPolygonListEntry*>& groups, CDXFFileEntry& file) {
    for (CPolygonListEntry* group : groups) delete group;
    groups.RemoveAll();
    file.ClearLists();
}

void ReadDXFText(const char* data, size_t size, CListT<CPolygonListEntry*>& groups, CDXFFileEntry& file) {
    DeleteDXFEntities(groups, file);
    bool sectionOpen = false, insideInsert = false, flat = true;
    int sectionKind = 0, largestColour = 0;
    LineCursor lines(data, size);
    CString codeLine, value;
    // A lone code line at the end of the text is dropped.
    while (lines.Next(codeLine) && lines.Next(value)) {
        const int code = LeadingInt(codeLine.c_str());
        // Must come before the INSERT test, or an INSERT directly after another would be switched
        // off again.
        if (insideInsert && code == 0) insideInsert = false;
        if (Is(value, "INSERT")) insideInsert = true;
        if (Is(value, "EOF") || Is(codeLine, "EOF")) break;
        if (!sectionOpen) {
            if (code == 0 && Is(value, "SECTION")) {
                sectionOpen = true;
                // 0 means not known yet: the values that follow are tried as section names until
                // GetDXFSectionKind gives another number.
                sectionKind = 0;
            }
            continue;
        }
        if (code == 0 && Is(value, "ENDSEC")) {
            sectionOpen = false;
            continue;
        }
        if (sectionKind == 0) {
            sectionKind = GetDXFSectionKind(value);
            continue;
        }
        if (sectionKind != DXF_SECTION_ENTITIES) continue;
        file.m_listPairs.AddTail(new CDXFCodePair(int16_t(code), value));
        // Pairs of an INSERT are stored but have no say in the two checks below, so the z of an
        // insertion point does not make a flat drawing count as one with z.
        if (insideInsert) continue;
        // One z value raises the counts for the whole file: a line then waits for 6 values.
        if (code == 30) flat = false;
        if (code == 62) {
            int colour = LeadingInt(value.c_str());
            if (colour > largestColour) largestColour = colour;
        }
    }
    BuildDXFGroups(file, flat, largestColour > 15, groups);
}

void ReadDXFFile(const CString& fileName, CListT<CPolygonListEntry*>& groups, CDXFFileEntry& file) {
    std::ifstream in(fw::ResolvePath(fileName).c_str(), std::ios::binary);
    if (!in) {
        // A file that cannot be opened leaves the drawing empty, as an empty text would.
        DeleteDXFEntities(groups, file);
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReadDXFText(bytes.data(), bytes.size(), groups, file);
}
