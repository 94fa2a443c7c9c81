#pragma once

#include <QByteArray>

#include <array>

namespace quenvo {

// The device table's columns. Name, raw MAC and subnet mask are only strips a few pixels
// wide: the commands read them back from the row, the user never sees them.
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

// Columns the window shows after those above: worked out for the row rather than stored
// as its text, and never saved, so a saved workbook keeps columns A to I.
enum ShownColumn : int
{
    StatusColumn = DeviceColumnCount, // 离线 for a display that stopped answering
    InterfaceColumn,                  // the laptop's interface the reply came in on
    ShownColumnCount,
};

// One row of the table: 8-bit strings in code page 936, except the MAC column, which
// holds the six raw bytes.
using DeviceRowCells = std::array<QByteArray, DeviceColumnCount>;

} // namespace quenvo
