#pragma once
// One control of a dialog model: its kind, caption, state and value, keyed by its numeric id.
#include <cstdint>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/UiTypes.h"

enum class ControlKind {
    Static,    // label text
    Picture,   // image (imageId) of the control's size
    Edit,      // text
    Check,     // check state 0, 1 (2 indeterminate)
    Radio,     // check state; a group runs from a control with StyleGroup to the next one
    Button,    // push button
    Combo,     // items, selection and text (StyleDropList: the text is the selected item)
    List,      // items and selection
    GroupBox,  // frame with caption
    Slider,    // position in [min, max]
    Spin,      // position in [min, max]
    Tab,       // tab captions as items, selection
    Tree,      // items with a level each, selection
    Progress,  // progress bar: position in [min, max], shown only
};

// Style flags of a control.
constexpr DWORD StyleGroup = 0x1;       // starts a group (radio groups)
constexpr DWORD StyleDefault = 0x2;     // default push button
constexpr DWORD StyleDropList = 0x4;    // combo box whose text is always the selected item
constexpr DWORD StyleMultiLine = 0x8;   // edit of several lines
constexpr DWORD StyleReadOnly = 0x10;   // edit that shows but does not take input
constexpr DWORD StylePassword = 0x20;   // edit that hides its text
constexpr DWORD StyleThreeState = 0x40; // check box with the indeterminate state
constexpr DWORD StyleSimpleCombo = 0x1000;  // combo box whose list is always shown beside its edit
constexpr DWORD StyleCheckList = 0x8000;    // list whose items each carry a tick box (itemCheck)

// A filled rectangle that a dialog draws on a picture (pixels of the picture).
struct ControlFill {
    UiRect rect;
    COLORREF color = 0;
    friend bool operator==(const ControlFill&, const ControlFill&) = default;
};

// What a dialog draws itself into a control of a given size (pixels of the control): filled
// rectangles first, then lines one pixel wide, each in its colour, then texts.
struct ControlPicture {
    struct Line {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        COLORREF color = 0;
        bool dotted = false;  // a line of dots in place of a solid one
    };
    // A text drawn transparently with its top left corner at (x, y) in a font of the face and
    // cell height (pixels), cut off at clipRight.
    struct Text {
        int x = 0, y = 0;
        CString text;
        COLORREF color = 0;
        int height = 12;
        CString face;
        int clipRight = 0x7fffffff;
    };
    std::vector<ControlFill> fills;
    std::vector<Line> lines;
    std::vector<Text> texts;
    // The font that TextOut writes in, as a device context holds its selected font.
    CString fontFace;
    int fontHeight = 12;
    void SelectFont(const CString& face, int height) {
        fontFace = face;
        fontHeight = height;
    }
    void TextOut(int x, int y, const CString& text, COLORREF color, int clipRight = 0x7fffffff) {
        texts.push_back({x, y, text, color, fontHeight, fontFace, clipRight});
    }
    // A picture taller than its control is shown from scrollY down. A control with StyleVScroll
    // shows its scroll bar at scrollPos of the range 0 to scrollMax.
    int scrollY = 0;
    int scrollPos = 0;
    int scrollMax = 0;
};

// A control the dialog draws itself and scrolls up and down with a scroll bar of its own; the
// host reports the bar's use with CDialog::UserVScroll and these codes.
constexpr DWORD StyleVScroll = 0x80;
enum : int {
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5,
    SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8
};

struct DialogControl {
    UINT id = 0;
    ControlKind kind = ControlKind::Static;
    CString text;          // caption of statics, buttons and group boxes; text of edits and combos
    UiRect rect;           // dialog units; empty: placed in control order
    DWORD style = 0;
    bool enabled = true;
    bool visible = true;
    int check = 0;         // check boxes and radio buttons
    int selection = -1;    // combo, list, tab, tree
    int pos = 0;           // slider, spin, progress bar
    int rangeMin = 0;
    int rangeMax = 100;
    UINT imageId = 0;      // picture
    std::vector<CString> items;
    std::vector<intptr_t> itemData;
    std::vector<int> itemLevel;  // tree
    std::vector<int> itemImage;    // tabs: image index per item (-1 none); may be shorter than items
    std::vector<int> itemEnabled;  // tabs: 0 greys the item; an item past the end is enabled
    std::vector<int> itemSelectedImage;  // trees: image of a selected item (-1 none)
    std::vector<CString> itemText2;      // lists: the text of the second column
    std::vector<int> itemCheck;          // check lists: the tick of each item (0, 1); may be shorter than items
    std::vector<ControlFill> fills;      // pictures: drawn in order over a white ground

    bool Has(DWORD s) const { return (style & s) != 0; }
    int ItemCount() const { return int(items.size()); }
    // The window class name the old platform gave such a control ("Edit", "Button", ...).
    const char* ClassName() const;
};
