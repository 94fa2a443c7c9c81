#pragma once

// What the .xls reader process (src/xlsreader) tells Quenvo about a workbook, on its
// standard output: records of a tag byte and fixed little-endian fields, in this order:
//
//   'T' row:u32 column:u16 length:u32 bytes   a cell's text, UTF-8
//   'N' row:u32 column:u16 value:f64          a number cell
//   'F' reason:u8 row:u32                     the workbook cannot be read (XlsFailure)
//   'Z'                                       the end: every non-empty cell was sent
//
// Rows and columns count from 0; cells come row by row, left to right, empty ones left out.
// Plain C++ without Qt, so that the reader process links nothing but FreeXL.

#include <cstdint>

namespace quenvo::xlsanswer {

inline constexpr char TextTag = 'T';
inline constexpr char NumberTag = 'N';
inline constexpr char FailureTag = 'F';
inline constexpr char EndTag = 'Z';

enum XlsFailure : std::uint8_t
{
    NoWorkbook = 1,
    NoSheet = 2,
    UnreadableCell = 3,
};

// A classic sheet has 256 columns and 65,536 rows.
inline constexpr std::uint32_t MaxRows = 65536;
inline constexpr std::uint16_t MaxColumns = 256;

} // namespace quenvo::xlsanswer
