#pragma once
// CGLZoneManager: the device that holds the model's named zones, groups of areas (or any member
// texts) that job managers serve. The zones come from a zone file: one zone a line, its name and
// its members separated by ","; a member "Z:NAME" stands for every member of a zone an earlier line
// defined. The data lines and the file's comments are shown on the job command page of its sheet.
#include "core/GLElement.h"
#include "core/doc/ModelLookupSources.h"
#include "fw/List.h"
#include "fw/StringMap.h"

class CGLZoneManager : public CGLElement, public CZoneMemberSource {
    KX_DECLARE_SERIAL(CGLZoneManager)
public:
    static constexpr const char* kNamePrefix = "ZONE_MANAGER_";
    static constexpr int kListCount = 4;
    enum : int { kContextMenuPopup = 116 };
    enum : UINT { IDS_ZONE_FILE = 12237, IDS_Z_COLOR = 12238, IDS_ZONE_PAGE = 12239, IDS_UNDEFINED_ZONE = 515,
                  IDS_ALREADY_PRESENT = 467 };

    CGLZoneManager() { CGLZoneManager::Init(); }
    ~CGLZoneManager() override;
    CGLZoneManager(const CGLZoneManager&) = delete;
    CGLZoneManager& operator=(const CGLZoneManager&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // Version 3, "zone.dat", its colours and size and the page label "Zone"; the zones stay.
    int Init() override;
    bool IsSteppable() override { return false; }
    // The element's record, the version, the file name, the zones and the data lines.
    void Serialize(CArchive& ar) override;
    // A floor box in colour 1 with the letter "Z" in colour 2 above it.
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    // The sheet's file button (whatever its key): loads the chosen zone file at once.
    void GetDataFileName(CString key, CString fileName) override;
    // "文件重置(&F)": loads the zone file named in the sheet again.
    void GetDataFilePath() override;

    // ---- Zones ----------------------------------------------------------------------------------
    // Appends the members of the zone "Z:" + name (no test for repeats); 1 when out then holds any.
    int GetZoneMembers(const CString& name, CStringList* out) override;
    // The zone of that name as written (with its "Z:" prefix) gets the members; a list it had goes.
    void SetZone(const CString& name, const CStringList& members);
    // Reads the zone file: its zones are added to those held (a zone of the same name replaced), its
    // data lines and comments replace those held. An unreadable file is logged and changes nothing;
    // a reference to a zone not yet defined shows message 515 and ends the reading there, as an
    // empty zone name does silently; what was read before stays.
    void LoadZoneFile(const CString& path);

    CString GetZoneFile() const { return m_strZoneFile; }
    void SetZoneFile(const CString& path) { m_strZoneFile = path; }
    const CStringList& GetZoneLines() const { return m_zoneLines; }
    const CStringList& GetCommentLines() const { return m_commentLines; }

private:
    enum class LineKind { Comment, Empty, Data };
    // Left-trims the line; a comment line, an empty data part, or the data part (trailing blanks
    // kept) with its inline comment cut off into comment.
    static LineKind ParseZoneLine(CString& line, CString& comment);
    // The comment line, after the marker of the data lines read so far when it is new.
    void AddCommentLine(const CString& line);
    // "AFTER<n><comment>" and the marker n after data line n.
    void AddInlineComment(const CString& comment);
    // The members of the fields, "Z:" references expanded, each text once in the order met. False
    // (undefined names the reference) when a referenced zone is not defined.
    bool ExpandMembers(const CStringArray& fields, CStringList& members, CString& undefined);
    // Reloads the file names and the listing of an open sheet's job command page.
    void RefreshOpenSheet();

    int m_nVersion = 3;
    CString m_strZoneFile;
    CMapStringToOb m_mapZones{10};  // owned CStringListObject values
    CStringList m_zoneLines{10};
    CStringList m_commentLines{10};  // not stored
    CStringList m_spareLists[kListCount] = {CStringList{10}, CStringList{10}, CStringList{10}, CStringList{10}};
    CString m_strLabels[kListCount];
    int m_nCommentMark = 0;
};
