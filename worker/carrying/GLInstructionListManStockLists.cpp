// The worker's stock pick-up by picking records: each record's product taken out of the stock cell
// the worker stands at into one carton, its result record written, and a shortage logged,
// generated or requested as the batch-record layout asks.
#include <cstdio>
#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/StringArrayObject.h"
#include "logic/picking/PickingInfo.h"
#include "logic/picking/PickingResultInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

CString FormatInt(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

CString FormatFloat(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(value));
    return text;
}

// Cases a shortage still needs: those the pieces taken do not fill, with a case holding at least
// one piece.
int CasesStillNeeded(int count, int outer, int taken) {
    if (outer <= 0) return 0;
    const int perCase = count / outer > 0 ? count / outer : 1;
    const int needed = outer - (taken + perCase - 1) / perCase;
    return needed > 0 ? needed : 0;
}

}  // namespace

int CGLInstructionListMan::PickStockByInfoList(CGLElement* stockElement, CObList& records, CObList& results,
                                               CObList& cartons, int* shortage, float remaining) {
    auto* stock = DynamicDownCast<CGLStock>(stockElement);
    auto* batch = DynamicDownCast<CStringArrayObject>(m_parameters.GetObject(m_strBFRecordVar));
    const int* map = m_nPickingColumnMap;
    auto column = [&](int entry) -> CString {
        const int at = map[entry];
        return batch && at >= 0 && at < batch->m_texts.GetSize() ? batch->m_texts[at] : CString();
    };
    const int bank = GetBank(), bay = GetBay(), level = GetLevel();
    const bool autoGen = m_strMissingType == "AUTO_GEN" || m_strMissingType == "JOB_REQUEST_AND_AUTO_GEN";
    const bool request = m_strMissingType == "JOB_REQUEST" || m_strMissingType == "JOB_REQUEST_AND_AUTO_GEN";

    for (CObject* o : records) {
        auto* info = DynamicDownCast<CPickingInfo>(o);
        if (!info) continue;
        CString location, code, caseId, destBarcode, destDevice, destLocation, kubun1, kubun2, kubun3, shiwake;
        int pickingCount = 0, stockCount = 0, outerCount = 0;
        float pickingTime = 0.0f;
        info->GetAllValues(location, code, pickingCount, stockCount, outerCount, caseId, destBarcode, destDevice,
                           destLocation, pickingTime, kubun1, kubun2, kubun3, shiwake);
        int count = pickingCount;
        m_nRecordCount = 0;
        if (batch && map[25] >= 0 && batch->m_texts.GetSize() > map[25])
            count = m_nRecordCount = std::atoi(batch->m_texts[map[25]].c_str());

        auto* result = new CPickingResultInfo;
        CGLBoxOfCarton* carton = nullptr;
        int taken = 0;
        while (count >= 1 && stock && taken < count) {
            int got = 0;
            CGLElement* picked = stock->PickItems(bank, bay, level, code, CString(), count - taken, &got);
            auto* box = DynamicDownCast<CGLBoxOfCarton>(picked);
            if (!box) break;
            if (got <= 0 || box->GetItemCount() <= 0) {
                if (box != carton && m_pDocument) m_pDocument->RemoveElement(box, TRUE);
                break;
            }
            taken += got;
            if (!carton) {
                carton = box;
            } else {
                carton->AddQuantity(box->GetItemCount());
                if (m_pDocument) m_pDocument->RemoveElement(box, TRUE);
            }
        }

        if (taken < count) {
            *shortage = 1;
            const int missing = count - taken;
            if (!m_strMissingProductLog.IsEmpty() && m_pDocument) {
                const CString line = m_strMissingProductLog + "," + column(4) + "," + column(0) + "," +
                                     FormatInt(count) + "," + FormatInt(missing);
                m_pDocument->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_MAN_CMD, this, line,
                                               double(m_fLastStepTime - remaining));
            }
            if (autoGen && m_pDocument) {
                if (!carton) {
                    carton = static_cast<CGLBoxOfCarton*>(m_pDocument->CreateBoxOfCarton());
                    carton->SetProductCode(code);
                }
                // The generated goods make up the count in the carton; the result keeps what the
                // stock gave.
                carton->SetQuantity(count);
            }
            if (request) {
                CStringArrayObject row;
                if (batch) row.m_texts.Copy(batch->m_texts);
                int size = map[25] + 1;
                for (int entry : {0, 2, 6, 8, 9, 10, 11, 12, 13, 24})
                    if (map[entry] + 1 > size) size = map[entry] + 1;
                row.m_texts.SetSize(size);
                auto put = [&](int entry, const CString& text) {
                    if (map[entry] >= 0) row.m_texts[map[entry]] = text;
                };
                put(0, caseId);
                put(8, code);
                put(9, FormatInt(pickingCount));
                put(10, FormatInt(outerCount));
                put(11, kubun1);
                put(12, kubun2);
                put(13, kubun3);
                put(2, shiwake);
                put(6, FormatFloat(pickingTime));
                put(24, FormatInt(CasesStillNeeded(count, outerCount, count - missing)));
                put(25, FormatInt(missing));
                // The request and the worker's shortage list each keep a row of their own.
                if (!m_pShortageRecords) m_pShortageRecords = std::make_unique<OwnedObjectList>();
                m_pShortageRecords->AddTail(new CStringArrayObject(row.m_texts));
                if (stock)
                    stock->RequestJob6WithData(bank, bay, level, code, missing, new CStringArrayObject(row.m_texts),
                                               m_pPickingPatternInfo);
            }
            if (stock && stock->IsMissingProduct()) stock->ChangeMissingQuantity(bank, bay, level, code, missing, 0);
        }

        result->SetValues(location, code, pickingCount, taken, stockCount - taken, outerCount, caseId);
        results.AddTail(result);
        if (carton) {
            cartons.AddTail(carton);
            carton->SetKubunText(1, kubun1);
            carton->SetKubunText(2, kubun2);
            carton->SetKubunText(3, kubun3);
            carton->SetShiwakeCode(shiwake);
        }
    }
    return 1;
}
