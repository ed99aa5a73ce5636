/*
 * Builds its controls from one table of rows, which ties a file's index to its button, edit and
 * place on the page. Browsing and data exchange fill m_strFiles; the read button then loads the
 * product master before handing all the paths to InitializeAll. m_bReady drops to 0 on a new
 * choice or a new read and returns to 1 only when that whole sequence succeeds.
 */
#include "custom/pradol/PradolControllerDialog.h"

#include "core/doc/ModelFolder.h"
#include "custom/pradol/PradolProductMaster.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/PageTemplate.h"
#include "propsheet/PropertyPageFiles.h"

KX_IMPLEMENT_DYNCREATE(CPradolControllerDialog, CObject)

namespace {

// CPradolController::InitializeAll shows 522 to 540 through its class table, and 542 at its end,
// so an id changed here must change there too. OnReadData shows 640 to 642.
const StringTableEntry kMessages[] = {
    {522, nullptr, "没有设定库存位置或库存文件。"},
    {523, nullptr, "不能初始化库存控制器。"},
    {524, nullptr, "没有设定平放货位或平放库存文件。"},
    {525, nullptr, "不能初始化平放控制器。"},
    {526, nullptr, "没有设定工厂入库文件。"},
    {527, nullptr, "不能初始化工厂控制器。"},
    {528, nullptr, "没有定义保转入库或保转出库文件。"},
    {529, nullptr, "不能初始化保转控制器。"},
    {530, nullptr, "没有设定客户出库文件。"},
    {531, nullptr, "不能初始化拣选控制器。"},
    {532, nullptr, "没有设定DP位置或DP库存文件。"},
    {533, nullptr, "不能初始化DP控制器。"},
    {534, nullptr, "没有设定自动立体仓库库存或自动出库文件。"},
    {535, nullptr, "不能初始化自动立体仓库控制器。"},
    {536, nullptr, "不能初始化轨道控制器。"},
    {537, nullptr, "不能初始化物品控制器。"},
    {538, nullptr, "不能初始化层面管理器。"},
    {539, nullptr, "不能初始化批处理控制器。"},
    {540, nullptr, "不能初始化拣选控制器2。"},
    {542, nullptr, "初始化结束。"},
    {640, nullptr, "请设定商品管理文件。"},
    {641, nullptr, "不能读取商品管理文件。"},
    {642, nullptr, "没有设定库存位置以后的部分。"},
};
const StringTableRegistrar kMessagesRegistrar(kMessages, sizeof(kMessages) / sizeof(kMessages[0]));

// The rows of the page, top to bottom.
struct FileRow {
    // Index into m_strFiles and the key RowOf searches by; the rows need not stand in index order.
    int file;
    UINT button;
    const char* label;
    UINT edit;
    bool star;
};
const FileRow kRows[] = {
    {kSeihinMaster, 1151, "产品管理", 1243, false},
    {kStockLoc, 1153, "库存位置", 1258, true},
    {kHiraLoc, 1152, "平放位置 ", 1252, true},
    {kDPLoc, 1155, "滑移式货架位置", 1251, false},
    {kStockZaiko, 1158, "库存", 1250, true},
    {kHiraZaiko, 1156, "平置库存", 1254, true},
    {kDPZaiko, 1157, "滑移式货架库存", 1253, false},
    {kKojyoNyuko, 1245, "工厂入库", 1246, true},
    {kHotenNyuko, 1247, "卡车入库", 1256, false},
    {kHotenSyuko, 1248, "卡车出库", 1255, false},
    {kKyakusakiSyuko, 1249, "客先出庫", 1257, false},
    {kWHZaiko, 1159, "自动仓库库存", 1260, true},
    {kWHSyuko, 1259, "自动仓库出库", 1261, false},
    {kNyukoKubun, 1160, "入库区分", 1262, false},
    {kSyukoKubun, 1263, "出库区分", 1264, false},
    {kBatchData, 1265, "批处理数据", 1266, false},
};

const FileRow* RowOf(int file) {
    for (const FileRow& row : kRows)
        if (row.file == file) return &row;
    return nullptr;
}

}  // namespace

UINT CPradolControllerDialog::BrowseButtonOf(int file) {
    const FileRow* row = RowOf(file);
    return row ? row->button : 0;
}

UINT CPradolControllerDialog::EditOf(int file) {
    const FileRow* row = RowOf(file);
    return row ? row->edit : 0;
}

CPradolControllerDialog::CPradolControllerDialog() : CPropertyPage(IDD, "设备控制器") {
    int top = 7;
    // With 16 rows 17 units apart from 7, the loop leaves top at 279, so the read button starts at
    // 283 and the note at 303. A further row moves both down.
    for (const FileRow& row : kRows) {
        AddControl(row.button, ControlKind::Button, row.label, {7, top, 87, top + 14});
        AddControl(row.edit, ControlKind::Edit, "", {92, top, 292, top + 14});
        if (row.star) AddControl(0, ControlKind::Static, "*", {296, top + 3, 304, top + 11});
        // The handler runs after the loop has ended, so it captures the index by value.
        const int file = row.file;
        OnCommandId(row.button, [this, file] { OnBrowse(file); });
        top += 17;
    }
    AddControl(IDC_READ_DATA, ControlKind::Button, "读取数据初始化模拟作业", {7, top + 4, 167, top + 18});
    AddControl(0, ControlKind::Static, "有 * 的文件需要设备按设备名修饰的文件。", {7, top + 24, 304, top + 34});
    OnCommandId(IDC_READ_DATA, [this] { OnReadData(); });
}

void CPradolControllerDialog::DoDataExchange(CDataExchange* pDX) {
    for (const FileRow& row : kRows) DDX_Text(pDX, row.edit, m_strFiles[row.file]);
}

BOOL CPradolControllerDialog::BrowseTextFile(CString& path) {
    // The picker fills a local, so a cancelled choice cannot disturb path, which OnBrowse passes
    // as the live m_strFiles entry.
    CString chosen;
    // The data files are the model's: the dialog opens in its folder.
    if (!PickFileWithExtension(*this, "", "*.txt",
                               "text files (*.txt)|*.txt|data files (*.dat)|*.dat|All Files (*.*)|*.*||", chosen,
                               ModelFolder(m_pController ? m_pController->GetDocument() : nullptr)))
        return FALSE;
    path = chosen;
    return TRUE;
}

void CPradolControllerDialog::OnBrowse(int file) {
    if (!BrowseTextFile(m_strFiles[file])) return;
    SetDlgItemText(EditOf(file), m_strFiles[file].c_str());
    // What was initialised from the old path no longer matches the page. A cancelled browse
    // returns earlier and keeps the flag.
    m_bReady = 0;
}

void CPradolControllerDialog::OnReadData() {
    // Cleared first, so each early return below leaves the page not ready.
    m_bReady = 0;
    if (m_strFiles[kSeihinMaster].IsEmpty()) {
        UiMessageBox(640);
        return;
    }
    if (!thePradolProductMaster.ReadFile(m_pController ? m_pController->GetDocument() : nullptr,
                                        m_strFiles[kSeihinMaster])) {
        UiMessageBox(641);
        return;
    }
    // One further file is enough here; InitializeAll checks which files each controller class
    // needs.
    bool anyOther = false;
    for (int file = 0; file < kPradolDataFileCount; ++file)
        if (file != kSeihinMaster && !m_strFiles[file].IsEmpty()) anyOther = true;
    if (!anyOther) {
        UiMessageBox(642);
        return;
    }
    if (m_pController && m_pController->InitializeAll(m_strFiles)) m_bReady = 1;
}
