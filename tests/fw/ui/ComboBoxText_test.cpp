// Reading what a combo box shows as text and as a number.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "fw/ui/ComboBox.h"
#include "fw/ui/ComboBoxText.h"
#include "fw/ui/Dialog.h"

namespace {

constexpr UINT IDC_MAGNIFICATION = 1101;  // drop-down combo box
constexpr UINT IDC_SAMPLING = 1102;       // drop-down list
constexpr UINT IDC_SIMPLE = 1103;         // simple combo box

class PictureDialog : public CDialog {
public:
    PictureDialog() : CDialog(600) {
        AddControl(IDC_MAGNIFICATION, ControlKind::Combo);
        AddControl(IDC_SAMPLING, ControlKind::Combo, "", {}, StyleDropList);
        AddControl(IDC_SIMPLE, ControlKind::Combo, "", {}, StyleSimpleCombo);
        for (const char* item : {"100", "200", "300", "400", "500"}) AddItem(IDC_MAGNIFICATION, item);
        for (const char* item : {"1", "2"}) AddItem(IDC_SAMPLING, item);
        for (const char* item : {"300", "7"}) AddItem(IDC_SIMPLE, item);
    }
    // The edit field holds the text while the list keeps its selection.
    void PutEditText(UINT id, const char* text) { GetControl(id)->text = text; }
};

TEST(ComboBox, TellsTheKindOfBoxByItsStyle) {
    PictureDialog dlg;
    dlg.AddControl(1200, ControlKind::Edit);
    EXPECT_EQ(CComboBox(&dlg, IDC_MAGNIFICATION).GetStyle(), CBS_DROPDOWN);
    EXPECT_EQ(CComboBox(&dlg, IDC_SAMPLING).GetStyle(), CBS_DROPDOWNLIST);
    EXPECT_EQ(CComboBox(&dlg, IDC_SIMPLE).GetStyle(), CBS_SIMPLE);
    EXPECT_EQ(CComboBox(&dlg, 1200).GetStyle(), 0u);
    CComboBox missing(&dlg, 9999);
    EXPECT_EQ(missing.GetStyle(), 0u);
    EXPECT_EQ(missing.GetCurSel(), CB_ERR);
    CString text = "old";
    EXPECT_EQ(missing.GetLBText(0, text), CB_ERR);
    EXPECT_EQ(text, "");
}

struct Row {
    const char* what;
    UINT id;
    std::function<void(PictureDialog&)> set;
    const char* text;
    int number;
    BOOL ok;
};

TEST(ComboBoxText, ReadsWhatTheBoxShowsAndItsLeadingNumber) {
    auto typed = [](const char* text) {
        return [text](PictureDialog& d) { ASSERT_TRUE(d.UserSetText(IDC_MAGNIFICATION, text)); };
    };
    const Row rows[] = {
        {"edit read, not the selected item", IDC_MAGNIFICATION,
         [](PictureDialog& d) {
             d.SetCurSel(IDC_MAGNIFICATION, 0);
             d.PutEditText(IDC_MAGNIFICATION, "075");
         },
         "075", 75, TRUE},
        {"item chosen in the drop-down box", IDC_MAGNIFICATION,
         [](PictureDialog& d) { ASSERT_TRUE(d.UserSelect(IDC_MAGNIFICATION, 4)); }, "500", 500, TRUE},
        {"drop-down list item", IDC_SAMPLING, [](PictureDialog& d) { ASSERT_TRUE(d.UserSelect(IDC_SAMPLING, 1)); },
         "2", 2, TRUE},
        {"simple box: the item, not the edit", IDC_SIMPLE,
         [](PictureDialog& d) {
             d.SetCurSel(IDC_SIMPLE, 0);
             d.PutEditText(IDC_SIMPLE, "9");
         },
         "300", 300, TRUE},
        {"blanks and a sign before the digits", IDC_MAGNIFICATION, typed(" +42abc"), " +42abc", 42, TRUE},
        {"negative", IDC_MAGNIFICATION, typed("-7"), "-7", -7, TRUE},
        {"tabs before the digits", IDC_MAGNIFICATION, typed("\t 5"), "\t 5", 5, TRUE},
        {"per cent after the digits", IDC_MAGNIFICATION, typed("12%"), "12%", 12, TRUE},
        {"zero is a number", IDC_MAGNIFICATION, typed("0"), "0", 0, TRUE},
        {"largest", IDC_MAGNIFICATION, typed("2147483647"), "2147483647", INT_MAX, TRUE},
        {"smallest", IDC_MAGNIFICATION, typed("-2147483648"), "-2147483648", INT_MIN, TRUE},
        {"leading zeros do not overflow", IDC_MAGNIFICATION, typed("000000000000000000012"),
         "000000000000000000012", 12, TRUE},
        // No number at all, or none that fits: 0 and FALSE.
        {"drop-down list with nothing selected", IDC_SAMPLING, [](PictureDialog&) {}, "", 0, FALSE},
        {"empty edit", IDC_MAGNIFICATION, typed(""), "", 0, FALSE},
        {"letter first", IDC_MAGNIFICATION, typed("q1"), "q1", 0, FALSE},
        {"per cent only", IDC_MAGNIFICATION, typed("%"), "%", 0, FALSE},
        {"sign without digits", IDC_MAGNIFICATION, typed("- 5"), "- 5", 0, FALSE},
        {"two signs", IDC_MAGNIFICATION, typed("+-5"), "+-5", 0, FALSE},
        {"simple box without selection", IDC_SIMPLE, [](PictureDialog& d) { d.PutEditText(IDC_SIMPLE, "7"); }, "",
         0, FALSE},
        {"above the range", IDC_MAGNIFICATION, typed("2147483648"), "2147483648", 0, FALSE},
        {"below the range", IDC_MAGNIFICATION, typed("-2147483649"), "-2147483649", 0, FALSE},
        {"far above the range", IDC_MAGNIFICATION, typed("99999999999999999999"), "99999999999999999999", 0,
         FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PictureDialog dlg;
        row.set(dlg);
        CComboBox combo(&dlg, row.id);

        CString text = "what the caller held";
        GetComboBoxText(combo, text);
        EXPECT_EQ(text, row.text);

        int32_t asLong = 12345;
        int asInt = 12345;
        EXPECT_EQ(GetComboBoxTextAsLong(combo, &asLong), row.ok);
        EXPECT_EQ(GetComboBoxTextAsInt(combo, &asInt), row.ok);
        EXPECT_EQ(asLong, row.number);
        EXPECT_EQ(asInt, row.number);
    }
}

TEST(ComboBoxText, ChangesNothingInTheBox) {
    PictureDialog dlg;
    dlg.SetCurSel(IDC_MAGNIFICATION, 1);
    dlg.PutEditText(IDC_MAGNIFICATION, "250");
    CComboBox combo(&dlg, IDC_MAGNIFICATION);
    int value = 0;
    EXPECT_TRUE(GetComboBoxTextAsInt(combo, &value));
    EXPECT_EQ(value, 250);
    EXPECT_EQ(dlg.GetCurSel(IDC_MAGNIFICATION), 1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAGNIFICATION), "250");
    EXPECT_EQ(dlg.GetItemCount(IDC_MAGNIFICATION), 5);
}

}  // namespace
