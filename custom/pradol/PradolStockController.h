#pragma once
// CPradolStockController: ties the customer's Stock-form stocks to their data files. When the
// controllers are initialised it reads, for every linked Stock-form stock, the location file that
// lists the location codes the stock holds and the stock's stock file; afterwards the other
// controllers and the workers find the stock of a location code through it.
#include <string>
#include <unordered_map>
#include <vector>

#include "custom/pradol/PradolController.h"

class CPradolStock;

class CPradolStockController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolStockController)
public:
    static constexpr const char* kNamePrefix = "STOCK_CONTROLLER_";

    CPradolStockController();
    ~CPradolStockController() override;
    CPradolStockController(const CPradolStockController&) = delete;
    CPradolStockController& operator=(const CPradolStockController&) = delete;

    int Init() override;
    // The element record, int version (1; read back and ignored), then the linked elements by name.
    void Serialize(CArchive& ar) override;
    int EditProperties() override;

    // Collects the linked Stock and Hiraoki stocks and, for each Stock-form one, reads its location
    // file into the location index and its stock file into the stock; the file names are the
    // "StockLoc" and "StockZaiko" names with "_" and the stock's name before the extension. FALSE,
    // after its error event, at the first failure; the index keeps earlier entries.
    BOOL InitializeFromFiles(CPradolController* initiator) override;
    // The stock whose location file listed the code (exactly); null for any other code.
    virtual CPradolStock* FindEntry(const CString& code);

    // A reference to a stock controller read from an archive (null for the null reference).
    static CPradolStockController* ReadReference(CArchive& ar);
    // The data file of the stock: the template with "_" and the stock's name put before the
    // extension of its file name ("data\loc.txt" -> "data\loc_S1.txt"; "loc" -> "loc_S1").
    static CString StockFileName(const CString& templ, const CString& stockName);

    CPradolController* GetOrigin() const { return m_pOrigin; }
    const std::vector<CPradolStock*>& GetStocks() const { return m_Stocks; }
    int GetIndexSize() const { return int(m_LocationIndex.size()); }

    // A stock or controller leaving the model leaves the links, the stock list and the index.
    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    // The location file of the stock into the index; 0 (after its event) when it cannot be read.
    int ReadLocationFile(const CString& path, CPradolStock* stock);
    void LogError(int kind, const CString& text);

    int m_nStockVersion = 1;
    CPradolController* m_pOrigin = nullptr;
    std::vector<CPradolStock*> m_Stocks;
    std::unordered_map<std::string, CPradolStock*> m_LocationIndex;
};
