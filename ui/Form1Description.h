#pragma once

#include <span>
#include <string_view>

// The main window's design: every control with its kind, parent, place, size, text and font, which
// TForm1 builds its controls from (Unit1Controls.cpp). WindowCaptions reads its captions here too.

/// What kind of widget a control of the main window is.
enum class ControlKind {
    PageControl,
    TabSheet, ///< a page of the page control; its text is its tab's caption
    Label,
    Edit,         ///< editable parameter field; its text comes from the field rules
    ReadOnlyEdit, ///< shows a constant; selectable, not changeable, skipped by the Tab key
    GroupBox,
    Button,
    BitBtn,
    Memo,
    Image,
    ComboBox,
};

enum class ControlFont {
    Window,  ///< Arial 11 px bold navy
    Heading, ///< the window font underlined
    Result,  ///< Arial 16 px bold navy
    Maker,   ///< Arial 21 px bold navy
};

/// One control as the window description stores it. Places are pixels in the parent's client
/// area at 96 pixels per inch. A label's size is that of its design text, in the window's fonts
/// (Arial, or its metric twin Liberation Sans); at run time it sizes itself to its text, which
/// stands at its top-left.
struct ControlDescription {
    /// The control's name as Form1ControlList.def spells it.
    std::string_view name;
    ControlKind kind;
    /// "Form1" for the window itself, else a control of the list.
    std::string_view parent;
    int left;
    int top;
    int width;
    int height;
    /// Empty for the captions the language table gives, which are set before the window is shown.
    std::u16string_view text;
    ControlFont font = ControlFont::Window;
    /// Place in the Tab key order among the parent's children; -1 for none.
    int tabOrder = -1;
};

/// The window's client area.
inline constexpr int kClientWidth = 720;
inline constexpr int kClientHeight = 441;
inline constexpr std::u16string_view kWindowCaption =
    u"       CANopen Safety CRC Calculation KVX        V 1.00 ";

/// Every control below the window itself, parents before their children, pages in tab order.
std::span<const ControlDescription> Form1Description();
