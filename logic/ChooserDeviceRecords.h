#pragma once
// What the two chooser devices (round-robin delivery and pickup check) share: the link records of
// their port, their record after the element's (version, size, colour 1) and their type defaults
// (size and colours). Their sheets' texts are registered here too.
#include <vector>

#include "fw/List.h"
#include "fw/String.h"

class CArchive;
class CGLElement;
class CKorvexDoc;
class CLinkInfo;
class DrawingView;
struct ProfileTarget;

// What the choosers' positional constructors give before their colours: the place, the name, the
// number and the document; barcode "barcode001"; 1 m each way.
void PlaceChooser(CGLElement* element, float x, float y, float z, const CString& name, int number,
                  CKorvexDoc* document);

// The element's outgoing links made under that name, in order.
std::vector<CLinkInfo*> LinksOnPort(CGLElement* element, const char* port);
// Writes int version (as given), then height, length, width and colour 1 blue, green and red as
// floats; reads the same seven values whatever the version read, which is not kept.
void SerializeSizeAndColour1(CArchive& ar, CGLElement* element, int version);
// The chooser's size and colour defaults written to (write != 0) or read from the settings
// file's section.
void SyncChooserDefaults(CGLElement* element, const char* section, int write, bool withColour2);
// A chooser being deleted leaves its parent's references, unless its model is closing.
void ReleaseChooserFromParent(CGLElement* element);
// The chooser's part of its parameter list after the element's: without colour 3 and the form,
// with "BarCode" and "Destination".
void FinishChooserParameterList(CPtrList* list);
// The chooser's drawing at its placement (the caller pops the matrix afterwards): false when
// nothing is to be drawn; otherwise the element is named for picking and colour 1, with the
// selection's tint, is set for the body.
bool BeginChooserDrawing(CGLElement* element, DrawingView* view, int showAll, int solid);
