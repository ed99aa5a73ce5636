#pragma once
// CGLPartTurn: sits between two carrying devices and hands every passing load straight on to its
// next device turned a quarter turn (length and width exchanged). It holds no load and takes no
// time; without power or without a next device it refuses everything.
#include "core/GLElement.h"

class CGLPartTurn : public CGLElement {
    KX_DECLARE_SERIAL(CGLPartTurn)
public:
    static constexpr const char* kNamePrefix = "PART_TURN_";

    CGLPartTurn();
    // At a place, with a name, a running number and a document: the turn's own size and colour.
    CGLPartTurn(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLPartTurn() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    // The next device's entry space for the load turned; the load is left as it was.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    int EditProperties() override;

protected:
    int m_nVersion = 1;
};
