#pragma once
// CCaseSplitPicker: what a worker takes when it picks one product at an in/out section. By the
// picking type it takes whole full cases ("FULL_CASE_ONLY"), or pieces case by case, the case
// with the fewest first ("HASUU_CASE", "HASUU_CASE_WITH_RETURN"; "BARA_INTO_CASE" splits the last
// case of a pallet so that no more is taken than is wanted). The loads are cases standing on the
// section (from-child level 0 or less) or pallets of cases (level 1 or more). What is taken goes
// to an output list; a case that held more than was still wanted fills the return record. The
// worker makes one for each instruction and drops it afterwards.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CGLElement;
class CGLInstructionListMan;
class CKorvexDoc;
class CPickingReturnInfo;

class CCaseSplitPicker : public CObject {
public:
    CCaseSplitPicker() = default;

    // The document makes the new cases of "BARA_INTO_CASE"; the worker is kept.
    virtual void Init(CKorvexDoc* document, CGLInstructionListMan* worker);
    // Both picked counts to 0, then the rule of the picking type (compared exactly) at the level.
    // A source that is no CGLIOSection2, an unknown type and "BARA_INTO_CASE" at case level take
    // nothing; the return record is written only when a case held more than was still wanted.
    // The from-pallet ID is not consulted.
    virtual void PickBySyouhinCode(CObList* output, CGLElement* source, const CString& pickingType,
                                   int fromChildLevel, const CString& fromPalletID, const CString& syouhinCode,
                                   int outerCount, int baraCount, int& pickedOuterCount, int& pickedBaraCount,
                                   CPickingReturnInfo& returnInfo);
    // Removes the element at that position of the device's child list and answers it.
    virtual CGLElement* TakeAt(CGLElement* device, POSITION position);

protected:
    // Full cases of the product standing on the section, in list order, up to outerCount.
    void TakeFullCases(CObList* output, const CString& code, int outerCount, int& pickedOuter, int& pickedBara);
    // Full cases from the pallets, the pallet with the fewest full cases of the product first.
    void TakeFullCasesFromPallets(CObList* output, const CString& code, int outerCount, int& pickedOuter,
                                  int& pickedBara);
    // Among the pallets with at least one full case of the product, the one with the fewest (the
    // first on a tie); null when none has one.
    CGLElement* FindPalletWithFewestFullCases(const CString& code);
    // Cases for pieces until baraCount pieces are taken or no case of the product is left.
    void PickPieces(CObList* output, CGLElement* source, const CString& pickingType, bool palletLevel,
                    const CString& code, int baraCount, int& pickedBara, CPickingReturnInfo& returnInfo);
    // The next case for pieces at the level; got its pieces, barcode that of the pallet it came from.
    CGLElement* TakeCaseForPieces(const CString& pickingType, bool palletLevel, const CString& code, int need,
                                  int& got, CString& barcode);
    // The case on the section with the fewest pieces of the product, taken off the section.
    CGLElement* TakeCaseWithFewestPieces(const CString& code, int& got);
    // A new case for the carton split off the case, of that case's size and colour.
    CGLElement* NewCaseForCarton(CGLElement* splitCase, CGLElement* carton);

    CGLInstructionListMan* m_pWorker = nullptr;  // not owned, not used by the rules
    CKorvexDoc* m_pDocument = nullptr;
    CObList* m_pSourceList = nullptr;  // the source section's child list during a pick
};
