/*
 * Holds the window's layout as one constant table and hands it out as a read-only span. An entry
 * gives a control's name, kind, parent, position, size and starting text, and where needed a font
 * and a number. Parents are linked by name, and each parent except Form1, which has no entry,
 * stands earlier than its children, so a single forward pass can resolve them. Order matters among
 * siblings too: the tab sheets stand in tab order, and each Edit directly follows the Label beside
 * it.
 */
#include "WindowDescription.h"

#include <array>

namespace {

using enum ControlKind;
// Marks the two section titles at the top of each of tabs 0 to 3, such as Label8 and Label9. By
// kind a heading is an ordinary Label, so code that remembers the last Label it met picks it up as
// well. The field's own label therefore has to come between the two: Label8, then Label4, then
// Edit1 pairs Edit1 with Label4.
constexpr auto Heading = ControlFont::Heading;
// Used for the labels inside the HEX and DEC group boxes. Both sit at 40, 19 although their boxes
// start at 122 and 288, which shows that positions count from the parent: Label32 begins about 122
// + 40 = 162 across the form. Moving a group box therefore needs no change to its label's entry.
constexpr auto Result = ControlFont::Result;
// Given to Label1 alone, whose box is 24 high where the plain and heading labels have 14.
constexpr auto Maker = ControlFont::Maker;
// Entries are filled by position, so the font has to be written out wherever the number after it
// is needed: Edit1 ends in Normal, 0, while Label4 stops after its text and leaves both to the
// defaults. Among siblings that carry it, the number runs from 0 without gaps or repeats,
// independently of the listing order: on TabSheet1, Edit29 is the third edit listed but has 6.
constexpr auto Normal = ControlFont::Window;

// Captions marked "language" below are replaced before the window is first shown.
constexpr std::array kControls{
    // The page control and the bottom bar.
    ControlDescription{"PageControl1", PageControl, "Form1", 0, 8, 721, 361, u"", Normal, 0},
    ControlDescription{"TabSheet1", TabSheet, "PageControl1", 0, 0, 0, 0, u" SRD01 - 13FF/01 "},
    ControlDescription{"TabSheet2", TabSheet, "PageControl1", 0, 0, 0, 0, u" SRD02 - 13FF/02 "},
    ControlDescription{"TabSheet3", TabSheet, "PageControl1", 0, 0, 0, 0,
                       u" Safety position-61FF/01 "},
    ControlDescription{"TabSheet4", TabSheet, "PageControl1", 0, 0, 0, 0,
                       u" Safety speed-61FF/02 "},
    ControlDescription{"TabSheet5", TabSheet, "PageControl1", 0, 0, 0, 0,
                       u" Einstellungen / Info "},
    ControlDescription{"Button1", Button, "Form1", 20, 392, 96, 41, u"Calculate crc", Normal, 1},
    ControlDescription{"GroupBox1", GroupBox, "Form1", 122, 392, 145, 41, u" HEX ", Normal, 2},
    ControlDescription{"GroupBox2", GroupBox, "Form1", 288, 392, 145, 49, u" DEC ", Normal, 3},
    ControlDescription{"BitBtn1", BitBtn, "Form1", 597, 392, 97, 41, u"   Print", Normal, 4},
    ControlDescription{"Label32", Label, "GroupBox1", 40, 19, 60, 19, u"Label32", Result},
    ControlDescription{"Label34", Label, "GroupBox2", 40, 19, 60, 19, u"Label34", Result},

    // Tab 0: SRDO 1.
    ControlDescription{"Label8", Label, "TabSheet1", 16, 16, 222, 14,
                       u"SRD01 Kommunikationsparameter - 1301", Heading},
    ControlDescription{"Label4", Label, "TabSheet1", 16, 48, 117, 14, u"Informationsrichtung"},
    ControlDescription{"Edit1", Edit, "TabSheet1", 139, 44, 81, 22, u"", Normal, 0},
    ControlDescription{"Label5", Label, "TabSheet1", 16, 75, 68, 14, u"Refresh Zeit"},
    ControlDescription{"Edit2", Edit, "TabSheet1", 139, 72, 81, 22, u"", Normal, 1},
    ControlDescription{"Label45", Label, "TabSheet1", 16, 104, 29, 14, u"SRVT"},
    ControlDescription{"Edit29", Edit, "TabSheet1", 139, 100, 79, 22, u"", Normal, 6},
    ControlDescription{"Label6", Label, "TabSheet1", 16, 131, 43, 14, u"COB-ID1"},
    ControlDescription{"Edit3", Edit, "TabSheet1", 137, 128, 81, 22, u"", Normal, 2},
    ControlDescription{"Label7", Label, "TabSheet1", 16, 159, 43, 14, u"COB-ID2"},
    ControlDescription{"Edit4", Edit, "TabSheet1", 137, 156, 81, 22, u"", Normal, 3},
    ControlDescription{"Label9", Label, "TabSheet1", 352, 16, 178, 14,
                       u"SRD01 Mapping Parameter - 1381", Heading},
    ControlDescription{"Label10", Label, "TabSheet1", 352, 48, 98, 14, u"Mapping 1. Objekt"},
    ControlDescription{"Edit5", ReadOnlyEdit, "TabSheet1", 472, 44, 97, 22, u"0x61280120", Normal,
                       4},
    ControlDescription{"Label11", Label, "TabSheet1", 352, 75, 98, 14, u"Mapping 2. Objekt"},
    ControlDescription{"Edit6", ReadOnlyEdit, "TabSheet1", 472, 72, 97, 22, u"0x61290120", Normal,
                       5},
    ControlDescription{"Label20", Label, "TabSheet1", 16, 312, 121, 14, u"SRD01 CRC 13FF, sub 1"},

    // Tab 1: SRDO 2.
    ControlDescription{"Label31", Label, "TabSheet2", 14, 16, 222, 14,
                       u"SRD02 Kommunikationsparameter - 1302", Heading},
    ControlDescription{"Label30", Label, "TabSheet2", 14, 48, 117, 14, u"Informationsrichtung"},
    ControlDescription{"Edit21", Edit, "TabSheet2", 137, 44, 81, 22, u"", Normal, 2},
    ControlDescription{"Label29", Label, "TabSheet2", 14, 75, 68, 14, u"Refresh Zeit"},
    ControlDescription{"Edit22", Edit, "TabSheet2", 137, 72, 81, 22, u"", Normal, 3},
    ControlDescription{"Label46", Label, "TabSheet2", 16, 104, 29, 14, u"SRVT"},
    ControlDescription{"Edit30", Edit, "TabSheet2", 137, 100, 81, 22, u"", Normal, 6},
    ControlDescription{"Label28", Label, "TabSheet2", 16, 131, 43, 14, u"COB-ID1"},
    ControlDescription{"Edit23", Edit, "TabSheet2", 137, 128, 81, 22, u"", Normal, 4},
    ControlDescription{"Label27", Label, "TabSheet2", 16, 159, 43, 14, u"COB-ID2"},
    ControlDescription{"Edit24", Edit, "TabSheet2", 137, 156, 81, 22, u"", Normal, 5},
    ControlDescription{"Label25", Label, "TabSheet2", 350, 16, 178, 14,
                       u"SRD02 Mapping Parameter - 1382", Heading},
    ControlDescription{"Label26", Label, "TabSheet2", 350, 48, 98, 14, u"Mapping 1. Objekt"},
    ControlDescription{"Edit13", ReadOnlyEdit, "TabSheet2", 470, 44, 97, 22, u"0x61260110", Normal,
                       0},
    ControlDescription{"Label18", Label, "TabSheet2", 350, 75, 98, 14, u"Mapping 2. Objekt"},
    ControlDescription{"Edit14", ReadOnlyEdit, "TabSheet2", 470, 72, 97, 22, u"0x61270110", Normal,
                       1},
    ControlDescription{"Label19", Label, "TabSheet2", 16, 312, 121, 14, u"SRD02 CRC 13FF, sub 2"},

    // Tab 2: safety position configuration.
    ControlDescription{"Label37", Label, "TabSheet3", 16, 16, 248, 14,
                       u"Safety Knfiguratonsparameter Position - 6100", Heading},
    ControlDescription{"Label36", Label, "TabSheet3", 16, 48, 109, 14, u"Safety Drehrichtung"},
    ControlDescription{"Edit20", Edit, "TabSheet3", 158, 44, 81, 22, u"", Normal, 1},
    ControlDescription{"Label12", Label, "TabSheet3", 350, 16, 285, 14,
                       u"Safety Konfigurationsparameter Kalibrierwert - 6102", Heading},
    ControlDescription{"Label35", Label, "TabSheet3", 350, 47, 106, 14, u"Safety preset value"},
    ControlDescription{"Edit17", Edit, "TabSheet3", 494, 44, 81, 22, u"", Normal, 0},
    ControlDescription{"Label21", Label, "TabSheet3", 16, 312, 263, 14,
                       u"Safety Konfiguration Signatur (CRC) - 61FF, sub 1"},

    // Tab 3: safety speed configuration.
    ControlDescription{"Label41", Label, "TabSheet4", 16, 16, 296, 14,
                       u"Safety Knfiguratonsparameter Geschwindigkeit - 6101", Heading},
    ControlDescription{"Label40", Label, "TabSheet4", 16, 49, 109, 14, u"Safety Drehrichtung"},
    ControlDescription{"Edit18", Edit, "TabSheet4", 242, 44, 81, 22, u"", Normal, 0},
    ControlDescription{"Label38", Label, "TabSheet4", 16, 75, 163, 14,
                       u"Safety speed source selector"},
    ControlDescription{"Edit25", Edit, "TabSheet4", 242, 72, 81, 22, u"", Normal, 2},
    ControlDescription{"Label22", Label, "TabSheet4", 16, 103, 220, 14,
                       u"Safety Integrationszeit Geschwindigkeit"},
    ControlDescription{"Edit26", Edit, "TabSheet4", 242, 100, 81, 22, u"", Normal, 3},
    ControlDescription{"Label43", Label, "TabSheet4", 16, 131, 106, 14, u"Safety Multiplikator"},
    ControlDescription{"Edit27", Edit, "TabSheet4", 242, 128, 81, 22, u"", Normal, 4},
    ControlDescription{"Label44", Label, "TabSheet4", 16, 159, 75, 14, u"Safety Divisor"},
    ControlDescription{"Edit28", Edit, "TabSheet4", 242, 156, 81, 22, u"", Normal, 5},
    ControlDescription{"Label13", Label, "TabSheet4", 350, 16, 285, 14,
                       u"Safety Konfigurationsparameter Kalibrierwert - 6102", Heading},
    ControlDescription{"Label39", Label, "TabSheet4", 350, 47, 106, 14, u"Safety preset value"},
    ControlDescription{"Edit19", Edit, "TabSheet4", 490, 44, 81, 22, u"", Normal, 1},
    ControlDescription{"Label42", Label, "TabSheet4", 16, 312, 263, 14,
                       u"Safety Konfiguration Signatur (CRC) - 61FF, sub 2"},

    // Tab 4: options and information.
    ControlDescription{"Label33", Label, "TabSheet5", 32, 59, 45, 14, u"Sprache"},
    ControlDescription{"ComboBox1", ComboBox, "TabSheet5", 104, 56, 113, 22, u"Englisch", Normal,
                       1},
    ControlDescription{"Image1", Image, "TabSheet5", 536, 32, 89, 73, u""},
    ControlDescription{"Label1", Label, "TabSheet5", 352, 56, 118, 24, u"Ombrix GmbH", Maker},
    ControlDescription{"Label2", Label, "TabSheet5", 352, 132, 291, 14,
                       u"Beispielweg 1     12345 Musterstadt     Germany"},
    ControlDescription{"Label3", Label, "TabSheet5", 336, 152, 324, 14,
                       u"Tel. +44 1632 960 418     info@ombrix.example     www.ombrix.example"},
    ControlDescription{"Memo1", Memo, "TabSheet5", 324, 192, 366, 169, u"Memo1", Normal, 0},
};

} // namespace

// Returns a view of the whole table without copying it. The array has static storage, so the span
// stays valid for the whole run and callers may keep it, and its const elements can't be changed
// through it. Being constexpr, the table is ready before any code runs, even for a caller in
// another file's static initialisation.
std::span<const ControlDescription> WindowControls() {
    // The span takes its length from the array, whose size is deduced from the entries, so adding
    // one needs no count updated. That deduction is why each entry spells out ControlDescription:
    // bare braces would give the compiler no element type. Where an entry is added still matters
    // to code that counts tab sheets as WindowCaptions does: a sheet inserted before TabSheet3
    // would take index 2 and push TabSheet3 to 3.
    return kControls;
}
