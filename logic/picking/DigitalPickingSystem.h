#pragma once
// CDigitalPickingSystem: a record that older picking job managers wrote into the model file twice.
// It is kept only so that those files open: its archive form is an integer followed by a
// text-to-object map, and the manager reads it in place (without an object header) and drops it.
#include <vector>

#include "fw/Object.h"
#include "fw/StringMap.h"

class CDigitalPickingSystem : public CObject {
    KX_DECLARE_SERIAL(CDigitalPickingSystem)
public:
    CDigitalPickingSystem() = default;
    ~CDigitalPickingSystem() override;
    CDigitalPickingSystem(const CDigitalPickingSystem&) = delete;
    CDigitalPickingSystem& operator=(const CDigitalPickingSystem&) = delete;

    // The integer, then the map's own form.
    void Serialize(CArchive& ar) override;
    // Reads one record in place and forgets it.
    static void ReadAndDrop(CArchive& ar);

    int m_nValue = 0;
    CMapStringToOb m_mapObjects{10};  // the values as read

private:
    // The values this record read and took as its own (deleted with it): a value another owner of
    // the archive took already, a back-reference to such an object and an element (which the
    // reading of the model takes care of) are named by the map only.
    std::vector<CObject*> m_owned;
};
