#pragma once
// Copies of records for the worker's object variables: a record that enters or leaves a list in a
// variable is always a copy, so that a list never shares a record with its source.
#include "fw/ObListObject.h"

// A new object list of copies (copy-constructed) of the records of class T in the list, in its
// order; records of other classes are left out. Null gives an empty list.
template <class T>
CObListObject* CopyRecords(const CObList* records) {
    auto* copies = new CObListObject;
    if (records)
        for (CObject* o : *records)
            if (auto* record = DynamicDownCast<T>(o)) copies->m_objects.AddTail(new T(*record));
    return copies;
}
