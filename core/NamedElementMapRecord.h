#pragma once
// Reading a named element map that WriteNamedElementMap (core/ElementUtil.h) stored: an int32
// count, then per entry its name and its element as an object reference.
class CArchive;
class CGLElement;

// Enters every entry into the owner's second named-link map and links the element read back to the
// owner in its own. A negative or impossible count is a damaged record (an archive exception).
void ReadNamedElementMap(CArchive& ar, CGLElement* owner);
// The same for the first named-link maps (AddNamedLink1 links the element back).
void ReadNamedElementMap1(CArchive& ar, CGLElement* owner);
