#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace quenvo {

// The device table's columns, in the order the window shows them and a workbook saves
// them. Name and subnet mask are hidden at first; the raw MAC is for the commands and
// never shown.
enum DeviceColumn : int
{
    NumberColumn = 0,
    NameColumn = 1,
    IpColumn = 2,
    MacTextColumn = 3,
    GatewayColumn = 4,
    DhcpColumn = 5,
    ModelColumn = 6,
    MacBytesColumn = 7,
    MaskColumn = 8,
    DeviceColumnCount = 9,
};

// How a header click orders a column. Text: bytes compared unsigned. Number: by value,
// an empty cell the smallest. Address: by the address as a number; a cell that reads as
// no address comes last in either direction.
enum class ColumnSort
{
    Text,
    Number,
    Address,
};

// Everything about one column that is not the cells themselves. A new column is a
// DeviceColumn before DeviceColumnCount, its row here, and its cell filled from the reply
// in deviceRowCells() (devicerow.cpp); a rule that needs its value typed reads it from
// DisplayRecord. The header, widths, Ctrl+C, the listings, the saved workbook and the plan
// reader follow this table.
struct DeviceColumnInfo
{
    DeviceColumn column;
    // The column's name as a translatable source text (context "DeviceColumn"): the
    // window's header, the title Ctrl+C and the command line's table give it, and what a
    // saved list's header row holds. Empty for the raw MAC, which is no text.
    const char *title;
    // The stable English name the CSV and JSON listings use; also a word a plan's header
    // may use. Empty where the plain listings leave the column out.
    const char *key;
    int width; // in the window at its first size, in pixels
    // Shown until the user hides it; the raw MAC never is.
    bool shownAtFirst;
    ColumnSort sort;
    bool copied; // by Ctrl+C
    bool listed; // by the command line's table, CSV and JSON, in this order
    // Where a saved workbook holds it: 0 for column A. Columns A to I are a file format:
    // the plan reader finds a saved list by the titles of A to G and reads the MAC from H
    // and the mask from I by position, so they stay where they are, H and I untitled; a
    // new column goes to J or later.
    int workbookColumn;
    // A saved workbook's header row shows the title; the raw MAC and the mask have none
    // there. The window titles every column that has a title.
    bool titledInWorkbook;
};

// clang-format off
inline constexpr std::array<DeviceColumnInfo, DeviceColumnCount> DeviceColumns = {{
    // column, title,
    //     key,       width, shown, sort,                 copied, listed, workbook column, titled in the workbook
    {NumberColumn, QT_TRANSLATE_NOOP("DeviceColumn", "序号"),
        "number",  48,    true,  ColumnSort::Number,   true,   true,   0,               true},
    {NameColumn, QT_TRANSLATE_NOOP("DeviceColumn", "设备名称"),
        "name",    120,   false, ColumnSort::Text,     true,   true,   1,               true},
    {IpColumn, QT_TRANSLATE_NOOP("DeviceColumn", "设备IP地址"),
        "ip",      129,   true,  ColumnSort::Address,  true,   true,   2,               true},
    {MacTextColumn, QT_TRANSLATE_NOOP("DeviceColumn", "MAC地址"),
        "mac",     144,   true,  ColumnSort::Text,     true,   true,   3,               true},
    {GatewayColumn, QT_TRANSLATE_NOOP("DeviceColumn", "网关"),
        "gateway", 144,   true,  ColumnSort::Address,  true,   true,   4,               true},
    {DhcpColumn, QT_TRANSLATE_NOOP("DeviceColumn", "DHCP"),
        "dhcp",    110,   true,  ColumnSort::Text,     true,   true,   5,               true},
    {ModelColumn, QT_TRANSLATE_NOOP("DeviceColumn", "设备型号"),
        "model",   140,   true,  ColumnSort::Text,     true,   true,   6,               true},
    {MacBytesColumn, "",
        "",        0,     false, ColumnSort::Text,     false,  false,  7,               false},
    {MaskColumn, QT_TRANSLATE_NOOP("DeviceColumn", "子网掩码"),
        "mask",    129,   false, ColumnSort::Address,  true,   true,   8,               false},
}};
// clang-format on

constexpr const DeviceColumnInfo &columnInfo(int column)
{
    return DeviceColumns[std::size_t(column)];
}

// The title as the user reads it (translated where a translation is loaded).
QString columnTitle(int column);
// The title as a saved list and a plan file hold it, never translated.
inline QString columnSourceTitle(int column)
{
    return QString::fromUtf8(columnInfo(column).title);
}

// Columns the window shows after those of the table above: worked out for the row rather
// than stored as its text; not copied, not listed from the row and never saved, so a
// saved workbook keeps columns A to I. Their titles and widths are the model's and the
// view's.
enum ShownColumn : int
{
    StatusColumn = DeviceColumnCount, // 状态: a change's state, or 离线 for a display that stopped answering
    InterfaceColumn,                  // 本机网卡: the laptop's interface the reply came in on
    ShownColumnCount,
};

// One row of the table: 8-bit strings in code page 936, except the MAC column, which
// holds the six raw bytes.
using DeviceRowCells = std::array<QByteArray, DeviceColumnCount>;

} // namespace quenvo
