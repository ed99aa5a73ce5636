#pragma once
// CKowakePacker: the subdividing packer a worker's subdividing instruction builds for one run. It
// takes the items of a list of picking lines out of a source (the worker's own open folding
// containers, a pallet or a loose-piece pallet) and packs them into new folding containers, which
// are closed, given the destination and handed to the source; source containers only partly used
// go back with a return destination.
#include "fw/List.h"
#include "fw/String.h"

class CGLElement;
class CGLOricon;
class CKorvexDoc;

class CKowakePacker {
public:
    CKowakePacker() = default;
    virtual ~CKowakePacker() = default;

    void Init(CKorvexDoc* document, CGLElement* worker);
    // lines: CPickingInfo records (item code and picking count); returnRecords: CPickingReturnInfo.
    // *leftover becomes 1 when part-used source containers were handed back, else 0.
    void Pack(CGLElement* source, const CString& mode, const CString& destination, const CString& modeText,
              CObList* lines, float length, float width, float height, int useReturnRecords, CObList* returnRecords,
              const CString& returnDestination, int* leftover);

    // available short of wanted: left 0, missing the difference; otherwise left the rest, missing 0.
    static void SplitQuantity(int wanted, int available, int* left, int* missing);
    // One open container of the worker holding the item (the one it holds, else the first of its
    // list), taken from it; null when none. A held container without the item stays with the worker.
    CGLElement* TakeWorkerCase(const CString& item, int wanted, int* taken, int* left, int* missing);
    void TakeFromWorkerCases(CObList* used, CGLElement*& partCase, const CString& item, int wanted, int* total,
                             int* left, int* missing, int* takeFromPart);
    // Every carton of the listed containers goes to the target; the emptied containers leave the
    // document.
    void MoveCasesInto(CGLElement* target, CObList* list);
    // The quantity of the item out of the part-used case into the target; the case is returned.
    void TakeItemFromCase(CGLElement* target, CObList* returned, CGLElement* partCase, const CString& item,
                          int quantity);
    static void SetDestinations(CObList* list, const CString& destination, const CString& modeText);
    static void SetReturnDestinations(CObList* list, int useReturnRecords, CObList* returnRecords,
                                      const CString& returnDestination);
    // The first record whose item the container holds names its destination and mode text.
    static void ApplyReturnRecord(CGLElement* container, CObList* returnRecords);
    static void HandOver(CGLElement* element, CObList* list);

    CKorvexDoc* m_pDocument = nullptr;
    CGLElement* m_pWorker = nullptr;

private:
    CGLOricon* NewContainer(float length, float width, float height);
    void TakeLine(CGLElement* source, CGLElement* container, const CString& item, int quantity, CObList* returned);
};
