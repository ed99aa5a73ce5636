#pragma once
// CPradolController: the element every controller of the customer's distribution centre is built
// on. This is its least form: the link map (the element's reference links, the second named
// links), the data-file name "HotenNyuko" shared by every controller, the work commands it puts
// into a worker's queue ("LOAD", "UNLOAD" and a position command) and the choice of the least busy
// linked worker; its other file names, record, sheet, drawing and menu come with the controller
// itself.
#include <memory>

#include "core/GLElement.h"

class CMessage;
class CPradolMan;

class CPradolController : public CGLElement {
    KX_DECLARE_DYNAMIC(CPradolController)
public:
    CPradolController() = default;

    // The element's parameters without colours 2 and 3 and form, then the shared file names.
    void BuildParameterList(CPtrList* list) override;

    // ---- Worker commands, each queued at the end of the worker's queue and logged --------------
    virtual void SendLoad(CGLElement* worker, const CString& device, const CString& comment);
    virtual void SendUnload(CGLElement* worker, const CString& device, const CString& comment);
    // The point (x, y, z) of the controller's own frame, in world coordinates, as "XPos", "YPos",
    // "ZPos".
    virtual void SendPositionCommand(CGLElement* worker, const CString& command, float x, float y, float z,
                                     const CString& comment);
    // Among the customer workers of the link map, numbered 1, 2, ... in map order, the powered one
    // with the fewest queued commands (the first on a tie); its number in `index`. Null (index
    // unchanged) when none is powered.
    virtual CPradolMan* FindLeastBusyWorker(int& index);

    // ---- Data files shared by every controller -------------------------------------------------
    virtual CString GetHotenNyuko() { return s_strHotenNyuko; }
    virtual void SetHotenNyuko(CString path) { s_strHotenNyuko = path; }

    // A new message with the command and this element's name as sender.
    std::unique_ptr<CMessage> CreateMessage(const CString& command);

private:
    void QueueWorkCommand(CGLElement* worker, std::unique_ptr<CMessage> message, const char* eventText);

    static CString s_strHotenNyuko;
};
