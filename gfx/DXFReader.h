#pragma once
// The reader of text DXF files. The ENTITIES section is collected as group-code pairs into the
// file entry first; the pairs are then cut into groups at every "SEQEND" and each group becomes a
// CPolygonListEntry of lines, arcs (and circles), ellipses, polylines, 3D faces and traces.
// Everything else in a file is read past. Lines may end with CR LF or LF.
#include <cstddef>

#include "fw/List.h"
#include "fw/String.h"

class CDXFFileEntry;
class CPolygonListEntry;

// Reads the file into the group list after deleting the groups there. A file that cannot be
// opened leaves the list empty. The pairs stay in the file entry until its ClearLists.
void ReadDXFFile(const CString& fileName, CListT<CPolygonListEntry*>& groups, CDXFFileEntry& file);
// The same for a file's bytes held in memory.
void ReadDXFText(const char* data, size_t size, CListT<CPolygonListEntry*>& groups, CDXFFileEntry& file);
// Deletes every group of the list with its entities, then the file entry's records.
void DeleteDXFEntities(CListT<CPolygonListEntry*>& groups, CDXFFileEntry& file);
