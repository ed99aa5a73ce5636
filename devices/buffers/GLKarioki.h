#pragma once
// CGLKarioki: the temporary-placement area. This is its least form: a runtime class that takes
// the loads handed to it into its load list, reports each arrival first to a work recorder linked
// to it under "RecorderTargetDeviceConnect", and replaces a load it holds by name with a replayed
// one; it holds its area text and can be emptied. Its drawing, property sheet, record fields and
// placement logic come with the area itself.
#include <map>

#include "core/GLElement.h"
#include "fw/List.h"
#include "propsheet/JobRequestSettingsOwner.h"

class CGLKarioki : public CGLElement, public JobRequestSettingsOwner {
    KX_DECLARE_SERIAL(CGLKarioki)
public:
    static constexpr const char* kNamePrefix = "KARIOKI_";

    CGLKarioki();
    CGLKarioki(float x, float y, float z, CString name, int number, CKorvexDoc* document);

    // ---- Element operations -------------------------------------------------------------------
    // A load that is no placeholder is first handed to the linked recorder (which records it and
    // leaves it here), then taken: 1.
    BOOL AcceptLoad(CGLElement* load) override;
    bool IsSteppable() override { return false; }

    // ---- The area's own operations ------------------------------------------------------------
    // Puts load in the place of the first held load (placeholders skipped) named name: the same
    // place in the load list, the old load's position and this area as parent; the old load is
    // queued for deletion. 0 (nothing changed) when no held load has that name.
    virtual int ReplaceLoadByName(CString name, CGLElement* load);
    // Checks out the held loads of the order that match the barcode, destination and sorting code
    // and answers the summary text of what left. Least form: the area's check-out comes with its
    // places; nothing leaves and the summary is empty.
    virtual CString CheckOut(CString /*orderId*/, CString /*barcode*/, CString /*destination*/,
                             CString /*shiwake*/) {
        return CString();
    }
    // The working-area text the area's loads are placed by.
    CString GetLocationText() override { return m_strAreaText; }
    void SetLocationText(const CString& text) { m_strAreaText = text; }
    // Every held load is queued for deletion at the end of the tick; the area holds nothing.
    virtual void EmptyArea();
    // The room test of a job manager that reserves places before a job: until the area's places
    // come with it, the area has room while its entry space is above 0, whatever the size.
    virtual BOOL HasRoomFor(int count, float length, float width, float height);
    // Reserves a place for a load of the size (the area's default size without useSize): 1 when the
    // area has room, counted in the reserved places; 0 otherwise.
    virtual BOOL ReserveSpace(CGLElement* source, BOOL useSize, BOOL setBarcode, float length, float width,
                              float height);
    int GetReservedPlaceCount() const { return m_nReservedPlaces; }

    // ---- Places, cages and sorting codes ---------------------------------------------------------
    // Until the area's place layout comes with it, its places are the loads it holds (cages,
    // pallets), placeholders aside. Kind 1 finds the place of that name; kind 2 the first place
    // that is neither full nor over its limit (the name is not read). Null when none.
    virtual CGLElement* FindPlaceByName(int kind, const CString& name);
    // The place whose barcode is the text; null when none.
    virtual CGLElement* FindPlaceByBarcode(const CString& barcode);
    // 0 no such place, 1 empty, 2 partly filled, 4 full or over its limit.
    virtual int GetPlaceState(const CString& name);
    // The destination of a sorting code: TRUE with it when the area knows the code.
    virtual BOOL GetDestinationByShiwakeCode(const CString& code, CString& destination);
    void SetShiwakeDestination(const CString& code, const CString& destination) { m_shiwakeDestinations[code] = destination; }
    // Reserves room in the first cage of the code's destination that is neither full nor over its
    // limit and takes a placeholder (the cage's ReserveChild): TRUE with the cage's barcode and
    // reserved 1; FALSE (reserved 0, the barcode untouched) for an unknown code or no such cage.
    virtual BOOL ReserveKagoByShiwakeCode(const CString& code, BOOL setBarcode, BOOL useSize, const CString& barcode,
                                          float length, float width, float height, CString& kagoBarcode, int& reserved);
    // The outer (case) and loose quantities of the product that the area holds for the picking
    // type at the child level, asked against the counts wanted. Until the area's load queries come
    // with it, the area reports none of any product.
    virtual void FindProductQuantity(CString pickingType, int childLevel, CString productCode, int outerCount,
                                     int baraCount, int* foundOuter, int* foundBara);

    // ---- Points of a cell for the workers that put loads in and take them out --------------------
    // The cell text names a cell; an empty text, or one naming no cell, gives the default points:
    // the put stand at the entry position, the take stand at the exit position and the place point
    // at the centre. The code forms read the text by the area's code naming. Until the area's cells
    // come with it every query gives the default points.
    struct Points {
        float put[3] = {}, take[3] = {}, place[3] = {};
    };
    virtual void GetPutStandPoint(const CString& cell, float* x, float* y, float* z, CGLElement* load);
    virtual void GetTakeStandPoint(const CString& cell, float* x, float* y, float* z);
    virtual void GetCellPlacePoint(const CString& cell, float* x, float* y, float* z);
    virtual void GetPlacePoint(const CString& cell, float* x, float* y, float* z, CGLElement* load);
    virtual void GetDefaultPlacePoint(float* x, float* y, float* z, CGLElement* load);
    virtual void GetPutStandPointOfCode(const CString& cell, float* x, float* y, float* z, CGLElement* load);
    virtual void GetTakeStandPointOfCode(const CString& cell, float* x, float* y, float* z);
    virtual void GetPlacePointOfCode(const CString& cell, float* x, float* y, float* z, CGLElement* load);
    // The whole-set queries: all three points of the cell that the barcode, the contents, the
    // product or the load names.
    virtual void GetPointsOfBarcode(const CString& barcode, Points& points);
    virtual void GetPointsOfContents(CGLElement* firstLoad, const CString& barcode, Points& points);
    virtual void GetPointsOfProduct(const CString& pickingType, int fromChildLevel, const CString& fromPalletId,
                                    const CString& productCode, int outerCount, int baraCount, Points& points);
    virtual void GetPointsOfLoad(CGLElement* load, Points& points);

    // ---- Job requests and their sheet page ------------------------------------------------------
    // The sheet "karioki parameters": the general page and the job request page with the names of
    // the job managers and routers linked on "JobRequestConnect1" and of the areas linked on
    // "ReserveTargetConnect1". An open sheet comes to the front. 1.
    int EditProperties() override;
    int ApplyProperties() override;
    // The names of the elements linked on the port, in link order: job managers and job request
    // routers on "JobRequestConnect1", temporary-storage areas on "ReserveTargetConnect1"; nothing
    // on any other port.
    void ListLinkedNames(const CString& port, CStringList* names);
    // The page's settings for the seven request kinds; picking is kind 0's (the other kinds keep
    // theirs).
    void SetJobRequestSettings(const int* enabled, const CStringList* selected, int picking,
                               const int* reserveEnabled, const int* reserveTarget, const int* useSize,
                               const int* useBarcode, const int* bulkReserve) override;

    int m_bJobRequestEnabled[kKindCount] = {};
    int m_bPickingRequest[kKindCount] = {};
    CStringList m_JobManagerIndexList[kKindCount];
    int m_bReserveEnabled[kKindCount] = {};
    int m_nReserveTargetIndex[kKindCount] = {};
    int m_bReserveBySize[kKindCount] = {};
    int m_bReserveByBarcode[kKindCount] = {};
    int m_bBulkReserve[kKindCount] = {};

    // ---- The cage that serves a sorting code -------------------------------------------------------
    // The first held load, from the head of the load list, whose destination is the code's
    // destination and that is neither full nor over its limit: *barcode := its barcode, *exist := 1.
    // *exist := 0 when no load matches. Non-zero whenever the area knows the code, also when no
    // load matched; 0 (barcode untouched) for an unknown code.
    virtual BOOL FindLoadByDataKey(const CString& key, CString* barcode, int* exist);

private:
    int m_nReservedPlaces = 0;
    std::map<CString, CString> m_shiwakeDestinations;
    CString m_strAreaText;
};
