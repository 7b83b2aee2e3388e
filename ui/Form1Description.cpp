/*
 * Lays out the main window as a table fixed at compile time, one row per control, with nothing
 * computed at run time. The rows name their controls and parents through string constants
 * generated from the control list, so the table and that list share one spelling. Row order
 * carries meaning: a parent stands above its children, and the tab sheets follow one another in
 * page order. Form1Description gives callers a read-only view of the table. Captions that depend
 * on the language are empty here and have to be filled in before the window is shown.
 */
#include "Form1Description.h"

#include <array>

namespace {

using enum ControlKind;
// The kinds come into scope through using enum, while the fonts get an alias each, so a row can
// name both without a prefix. Heading marks the underlined titles above a group of fields.
constexpr auto Heading = ControlFont::Heading;
// Used for the two labels inside the group boxes of the bottom bar, Label32 and Label34, whose
// texts here are placeholders from the design.
constexpr auto Result = ControlFont::Result;
constexpr auto Maker = ControlFont::Maker;
// The window font under another name. It is also the default of the font field, but a row that
// sets a Tab place has to spell it out, because the fields are positional and the font comes
// before tabOrder.
constexpr auto Normal = ControlFont::Window;

/// The controls' names, spelt once in the control list; a name the list lacks does not compile.
namespace named {
// The window has no row of its own in the table; this name appears there just as the parent of the
// page control and the bottom bar, so it is written by hand.
constexpr std::string_view Form1 = "Form1";
// Turns each entry of the list into a string constant of the same name: an entry whose second
// argument is Edit1 yields a constant Edit1 holding "Edit1". The first argument is ignored here.
// The nested namespace keeps these constants apart from the kinds brought into scope above, and
// the undef afterwards lets another include of the list define the macro differently. Two entries
// with one name would not compile.
#define KVX_CONTROL(Type, Name) constexpr std::string_view Name = #Name;
#include "Form1ControlList.def"
#undef KVX_CONTROL
} // namespace named

/// The caption the language table gives, set before the window is first shown.
constexpr std::u16string_view kFromLanguageTable;

// A row that ends after its text gets the window font and no Tab place. Tab places count per
// parent and need not follow the layout: on TabSheet1, Edit29 is the third field from the top but
// has place 6, so Tab reaches it after Edit4 with place 3, the read-only fields 4 and 5 being
// skipped. Heights must fit the client area: GroupBox2 starts at 392 and is 49 high, which ends
// exactly at kClientHeight, 441. A new control needs its name in the list and a row here; a listed
// name without a row still compiles.
constexpr auto kControls = std::to_array<ControlDescription>({
    // The page control and the bottom bar.
    {named::PageControl1, PageControl, named::Form1, 0, 8, 721, 361, u"", Normal, 0},
    {named::TabSheet1, TabSheet, named::PageControl1, 0, 0, 0, 0, u" SRD01 - 13FF/01 "},
    {named::TabSheet2, TabSheet, named::PageControl1, 0, 0, 0, 0, u" SRD02 - 13FF/02 "},
    {named::TabSheet3, TabSheet, named::PageControl1, 0, 0, 0, 0, kFromLanguageTable},
    {named::TabSheet4, TabSheet, named::PageControl1, 0, 0, 0, 0, kFromLanguageTable},
    {named::TabSheet5, TabSheet, named::PageControl1, 0, 0, 0, 0, kFromLanguageTable},
    {named::Button1, Button, named::Form1, 20, 392, 96, 41, kFromLanguageTable, Normal, 1},
    {named::GroupBox1, GroupBox, named::Form1, 122, 392, 145, 41, u" HEX ", Normal, 2},
    {named::GroupBox2, GroupBox, named::Form1, 288, 392, 145, 49, kFromLanguageTable, Normal, 3},
    {named::BitBtn1, BitBtn, named::Form1, 597, 392, 97, 41, kFromLanguageTable, Normal, 4},
    {named::Label32, Label, named::GroupBox1, 40, 19, 60, 19, u"Label32", Result},
    {named::Label34, Label, named::GroupBox2, 40, 19, 60, 19, u"Label34", Result},

    // Tab 0: SRDO 1.
    {named::Label8, Label, named::TabSheet1, 16, 16, 222, 14, kFromLanguageTable, Heading},
    {named::Label4, Label, named::TabSheet1, 16, 48, 117, 14, kFromLanguageTable},
    {named::Edit1, Edit, named::TabSheet1, 139, 44, 81, 22, u"", Normal, 0},
    {named::Label5, Label, named::TabSheet1, 16, 75, 68, 14, kFromLanguageTable},
    {named::Edit2, Edit, named::TabSheet1, 139, 72, 81, 22, u"", Normal, 1},
    {named::Label45, Label, named::TabSheet1, 16, 104, 30, 14, u"SRVT"},
    {named::Edit29, Edit, named::TabSheet1, 139, 100, 79, 22, u"", Normal, 6},
    {named::Label6, Label, named::TabSheet1, 16, 131, 46, 14, u"COB-ID1"},
    {named::Edit3, Edit, named::TabSheet1, 137, 128, 81, 22, u"", Normal, 2},
    {named::Label7, Label, named::TabSheet1, 16, 159, 46, 14, u"COB-ID2"},
    {named::Edit4, Edit, named::TabSheet1, 137, 156, 81, 22, u"", Normal, 3},
    {named::Label9, Label, named::TabSheet1, 352, 16, 183, 14, kFromLanguageTable, Heading},
    {named::Label10, Label, named::TabSheet1, 352, 48, 98, 14, kFromLanguageTable},
    {named::Edit5, ReadOnlyEdit, named::TabSheet1, 472, 44, 97, 22, u"0x61280120", Normal, 4},
    {named::Label11, Label, named::TabSheet1, 352, 75, 98, 14, kFromLanguageTable},
    {named::Edit6, ReadOnlyEdit, named::TabSheet1, 472, 72, 97, 22, u"0x61290120", Normal, 5},
    {named::Label20, Label, named::TabSheet1, 16, 312, 125, 14, u"SRD01 CRC 13FF, sub 1"},

    // Tab 1: SRDO 2.
    {named::Label31, Label, named::TabSheet2, 14, 16, 222, 14, kFromLanguageTable, Heading},
    {named::Label30, Label, named::TabSheet2, 14, 48, 117, 14, kFromLanguageTable},
    {named::Edit21, Edit, named::TabSheet2, 137, 44, 81, 22, u"", Normal, 2},
    {named::Label29, Label, named::TabSheet2, 14, 75, 68, 14, kFromLanguageTable},
    {named::Edit22, Edit, named::TabSheet2, 137, 72, 81, 22, u"", Normal, 3},
    {named::Label46, Label, named::TabSheet2, 16, 104, 30, 14, u"SRVT"},
    {named::Edit30, Edit, named::TabSheet2, 137, 100, 81, 22, u"", Normal, 6},
    {named::Label28, Label, named::TabSheet2, 16, 131, 46, 14, u"COB-ID1"},
    {named::Edit23, Edit, named::TabSheet2, 137, 128, 81, 22, u"", Normal, 4},
    {named::Label27, Label, named::TabSheet2, 16, 159, 46, 14, u"COB-ID2"},
    {named::Edit24, Edit, named::TabSheet2, 137, 156, 81, 22, u"", Normal, 5},
    {named::Label25, Label, named::TabSheet2, 350, 16, 183, 14, kFromLanguageTable, Heading},
    {named::Label26, Label, named::TabSheet2, 350, 48, 98, 14, kFromLanguageTable},
    {named::Edit13, ReadOnlyEdit, named::TabSheet2, 470, 44, 97, 22, u"0x61260110", Normal, 0},
    {named::Label18, Label, named::TabSheet2, 350, 75, 98, 14, kFromLanguageTable},
    {named::Edit14, ReadOnlyEdit, named::TabSheet2, 470, 72, 97, 22, u"0x61270110", Normal, 1},
    {named::Label19, Label, named::TabSheet2, 16, 312, 125, 14, u"SRD02 CRC 13FF, sub 2"},

    // Tab 2: safety position configuration.
    {named::Label37, Label, named::TabSheet3, 16, 16, 249, 14, kFromLanguageTable, Heading},
    {named::Label36, Label, named::TabSheet3, 16, 48, 109, 14, kFromLanguageTable},
    {named::Edit20, Edit, named::TabSheet3, 158, 44, 81, 22, u"", Normal, 1},
    {named::Label12, Label, named::TabSheet3, 350, 16, 285, 14, kFromLanguageTable, Heading},
    {named::Label35, Label, named::TabSheet3, 350, 47, 106, 14, kFromLanguageTable},
    {named::Edit17, Edit, named::TabSheet3, 494, 44, 81, 22, u"", Normal, 0},
    {named::Label21, Label, named::TabSheet3, 16, 312, 263, 14, kFromLanguageTable},

    // Tab 3: safety speed configuration.
    {named::Label41, Label, named::TabSheet4, 16, 16, 296, 14, kFromLanguageTable, Heading},
    {named::Label40, Label, named::TabSheet4, 16, 49, 109, 14, kFromLanguageTable},
    {named::Edit18, Edit, named::TabSheet4, 242, 44, 81, 22, u"", Normal, 0},
    {named::Label38, Label, named::TabSheet4, 16, 75, 211, 14, kFromLanguageTable},
    {named::Edit25, Edit, named::TabSheet4, 242, 72, 81, 22, u"", Normal, 2},
    {named::Label22, Label, named::TabSheet4, 16, 103, 220, 14, kFromLanguageTable},
    {named::Edit26, Edit, named::TabSheet4, 242, 100, 81, 22, u"", Normal, 3},
    {named::Label43, Label, named::TabSheet4, 16, 131, 106, 14, kFromLanguageTable},
    {named::Edit27, Edit, named::TabSheet4, 242, 128, 81, 22, u"", Normal, 4},
    {named::Label44, Label, named::TabSheet4, 16, 159, 75, 14, kFromLanguageTable},
    {named::Edit28, Edit, named::TabSheet4, 242, 156, 81, 22, u"", Normal, 5},
    {named::Label13, Label, named::TabSheet4, 350, 16, 285, 14, kFromLanguageTable, Heading},
    {named::Label39, Label, named::TabSheet4, 350, 47, 106, 14, kFromLanguageTable},
    {named::Edit19, Edit, named::TabSheet4, 490, 44, 81, 22, u"", Normal, 1},
    {named::Label42, Label, named::TabSheet4, 16, 312, 263, 14, kFromLanguageTable},

    // Tab 4: options and information.
    {named::Label33, Label, named::TabSheet5, 32, 59, 52, 14, kFromLanguageTable},
    {named::ComboBox1, ComboBox, named::TabSheet5, 104, 56, 113, 22, u"Englisch", Normal, 1},
    {named::Image1, Image, named::TabSheet5, 536, 32, 89, 73, u""},
    {named::Label1, Label, named::TabSheet5, 352, 56, 143, 24, u"Ombrix GmbH", Maker},
    {named::Label2, Label, named::TabSheet5, 352, 132, 291, 14,
     u"Beispielweg 1     12345 Musterstadt     Germany"},
    {named::Label3, Label, named::TabSheet5, 336, 152, 367, 14,
     u"Tel. +44 1632 960 418     info@ombrix.example     www.ombrix.example"},
    // Its text is the information text of the window's language.
    {named::Memo1, Memo, named::TabSheet5, 324, 192, 366, 169, u"", Normal, 0},
});

} // namespace

// The span points into a constant with static storage, so it stays valid for the whole run and
// nothing is copied or freed.
std::span<const ControlDescription> Form1Description() {
    return kControls;
}
