/*
 * A fixed table of control positions that tests loop over and compare with the live window. Its
 * rows go by parent: first the controls that stand directly on the window, then those in the two
 * group boxes, then the five tab pages in turn. The language switch test looks each row up by name
 * and uses only those that give a label with text, so one table can list labels, fields and
 * buttons together. Being an inline constant, it has a single definition however many test sources
 * include it.
 */
#pragma once

#include <QPoint>
#include <QSize>
#include <string_view>

// Where the window's controls must stand, written out apart from Form1Description.cpp, for the
// layout and language switch tests.

/// One control's place as the window must show it. Written out here on their own, not taken from
/// the window description, so that a wrong coordinate in the description shows.
struct ExpectedPlace {
    // Must equal the control's objectName exactly, upper and lower case included, because the
    // language switch test passes it to findChild. A view is enough here: the names in the table
    // are string literals, which live as long as the program.
    std::string_view control;
    // The control whose inside topLeft is measured from. Label32 and Label34 both have (40, 19)
    // yet stand in different places, since one belongs to GroupBox1 and the other to GroupBox2.
    std::string_view parent;
    // In the parent's coordinates, as QWidget::pos returns them, not in those of the window or the
    // screen. A control moved to another parent therefore needs a new value here even if it looks
    // unmoved.
    QPoint topLeft;
    /// None for a label: labels size themselves to their text.
    QSize size;
};

// clang-format off
inline const ExpectedPlace kExpectedPlaces[] = {
    {"PageControl1", "Form1", {0, 8}, {721, 361}},
    {"Button1", "Form1", {20, 392}, {96, 41}},
    {"GroupBox1", "Form1", {122, 392}, {145, 41}},
    {"GroupBox2", "Form1", {288, 392}, {145, 49}},
    {"BitBtn1", "Form1", {597, 392}, {97, 41}},
    {"Label32", "GroupBox1", {40, 19}, {}},
    {"Label34", "GroupBox2", {40, 19}, {}},
    {"Label8", "TabSheet1", {16, 16}, {}},
    {"Label4", "TabSheet1", {16, 48}, {}},
    {"Edit1", "TabSheet1", {139, 44}, {81, 22}},
    {"Label5", "TabSheet1", {16, 75}, {}},
    {"Edit2", "TabSheet1", {139, 72}, {81, 22}},
    {"Label45", "TabSheet1", {16, 104}, {}},
    {"Edit29", "TabSheet1", {139, 100}, {79, 22}},
    {"Label6", "TabSheet1", {16, 131}, {}},
    {"Edit3", "TabSheet1", {137, 128}, {81, 22}},
    {"Label7", "TabSheet1", {16, 159}, {}},
    {"Edit4", "TabSheet1", {137, 156}, {81, 22}},
    {"Label9", "TabSheet1", {352, 16}, {}},
    {"Label10", "TabSheet1", {352, 48}, {}},
    {"Edit5", "TabSheet1", {472, 44}, {97, 22}},
    {"Label11", "TabSheet1", {352, 75}, {}},
    {"Edit6", "TabSheet1", {472, 72}, {97, 22}},
    {"Label20", "TabSheet1", {16, 312}, {}},
    {"Label31", "TabSheet2", {14, 16}, {}},
    {"Label30", "TabSheet2", {14, 48}, {}},
    {"Edit21", "TabSheet2", {137, 44}, {81, 22}},
    {"Label29", "TabSheet2", {14, 75}, {}},
    {"Edit22", "TabSheet2", {137, 72}, {81, 22}},
    {"Label46", "TabSheet2", {16, 104}, {}},
    {"Edit30", "TabSheet2", {137, 100}, {81, 22}},
    {"Label28", "TabSheet2", {16, 131}, {}},
    {"Edit23", "TabSheet2", {137, 128}, {81, 22}},
    {"Label27", "TabSheet2", {16, 159}, {}},
    {"Edit24", "TabSheet2", {137, 156}, {81, 22}},
    {"Label25", "TabSheet2", {350, 16}, {}},
    {"Label26", "TabSheet2", {350, 48}, {}},
    {"Edit13", "TabSheet2", {470, 44}, {97, 22}},
    {"Label18", "TabSheet2", {350, 75}, {}},
    {"Edit14", "TabSheet2", {470, 72}, {97, 22}},
    {"Label19", "TabSheet2", {16, 312}, {}},
    {"Label37", "TabSheet3", {16, 16}, {}},
    {"Label36", "TabSheet3", {16, 48}, {}},
    {"Edit20", "TabSheet3", {158, 44}, {81, 22}},
    {"Label12", "TabSheet3", {350, 16}, {}},
    {"Label35", "TabSheet3", {350, 47}, {}},
    {"Edit17", "TabSheet3", {494, 44}, {81, 22}},
    {"Label21", "TabSheet3", {16, 312}, {}},
    {"Label41", "TabSheet4", {16, 16}, {}},
    {"Label40", "TabSheet4", {16, 49}, {}},
    {"Edit18", "TabSheet4", {242, 44}, {81, 22}},
    {"Label38", "TabSheet4", {16, 75}, {}},
    {"Edit25", "TabSheet4", {242, 72}, {81, 22}},
    {"Label22", "TabSheet4", {16, 103}, {}},
    {"Edit26", "TabSheet4", {242, 100}, {81, 22}},
    {"Label43", "TabSheet4", {16, 131}, {}},
    {"Edit27", "TabSheet4", {242, 128}, {81, 22}},
    {"Label44", "TabSheet4", {16, 159}, {}},
    {"Edit28", "TabSheet4", {242, 156}, {81, 22}},
    {"Label13", "TabSheet4", {350, 16}, {}},
    {"Label39", "TabSheet4", {350, 47}, {}},
    {"Edit19", "TabSheet4", {490, 44}, {81, 22}},
    {"Label42", "TabSheet4", {16, 312}, {}},
    {"Label33", "TabSheet5", {32, 59}, {}},
    {"ComboBox1", "TabSheet5", {104, 56}, {113, 22}},
    {"Image1", "TabSheet5", {536, 32}, {89, 73}},
    {"Label1", "TabSheet5", {352, 56}, {}},
    {"Label2", "TabSheet5", {352, 132}, {}},
    {"Label3", "TabSheet5", {336, 152}, {}},
    {"Memo1", "TabSheet5", {324, 192}, {366, 169}},
};
// clang-format on
