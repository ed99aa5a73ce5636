#pragma once
// A table that the model file carries for a subsystem above the document: the worker scripts'
// parameters, the warehouse's order, product-master and tracking tables. The document makes each
// by its runtime class, reads and writes it in its place in the model file, binds it to itself and
// tells it when a run is reset; the subsystem that owns the table gives it its meaning.
#include "fw/Object.h"

class CKorvexDoc;

class CDocumentData : public CObject {
    KX_DECLARE_DYNAMIC(CDocumentData)
public:
    virtual void SetDocument(CKorvexDoc* doc) = 0;
    // The model is reset for a new run; the base keeps what it holds.
    virtual void OnModelReset() {}

    // A new table of the named class; throws when no such table class is registered.
    static CDocumentData* Create(const char* className);
};
