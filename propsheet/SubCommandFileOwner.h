#pragma once
// What the sub command page asks of the element whose sub command file it shows: to load another
// file under a key ("SubCommandFile1"). The job managers that keep sub command files, classes
// built above this layer, implement it.
#include "fw/String.h"

class SubCommandFileOwner {
public:
    virtual ~SubCommandFileOwner() = default;
    // Reads the file named by path as the sub command file of the key and refills the open sheet.
    virtual void SetSubCommandFileByKey(const CString& key, const CString& path) = 0;
};

class CObject;
// The element as an owner of sub command files; null for any other element.
SubCommandFileOwner* AsSubCommandFileOwner(CObject* element);
