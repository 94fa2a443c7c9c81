/*
 * Turns the byte stream of the .xls reader process into a plan table as the bytes arrive. add()
 * appends to m_pending, and readRecords() consumes each complete record from its front, keeping a
 * partial one for the next add(). Cells go into m_table, and a row is ended when the row number
 * changes or the end record comes. An end or failure record sets m_answer; any refusal sets
 * m_result, which is final and outranks m_answer in result().
 */
#include "commissioning/xlsanswer.h"

#include "commissioning/planlimits.h"
#include "commissioning/xlsanswerformat.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QtEndian>

namespace quenvo {

namespace {

using namespace xlsanswer;

// A record's position: a u32 row and a u16 column, after the tag byte.
constexpr qsizetype PositionSize = 4 + 2;
// A cell's text in UTF-8 takes at most three bytes per UTF-16 code unit.
constexpr quint32 MaxTextBytes = quint32(MaxPlanCellLength) * 3;

template <typename T> T readLittleEndian(const char *bytes)
{
    return qFromLittleEndian<T>(bytes);
}

} // namespace

bool XlsAnswerReader::add(QByteArrayView bytes)
{
    if (m_result)
        return false;
    // The bound counts every byte ever given, not only those pending, so a reader that keeps
    // talking is stopped at 64 MiB.
    m_received += bytes.size();
    if (m_received > MaxXlsAnswerSize)
        return setResult(failed(PlanFailure{
            0, QCoreApplication::translate("Plan", "its cells hold more than %1 bytes, more than a plan "
                                                   "needs")
                   .arg(MaxXlsAnswerSize)}));
    m_pending.append(bytes.data(), bytes.size());
    return readRecords();
}

bool XlsAnswerReader::readRecords()
{
    qsizetype at = 0;
    while (!m_result && at < m_pending.size()) {
        // Nothing comes after the end or a failure.
        if (m_answer)
            return wrongAnswer();
        const char *record = m_pending.constData() + at;
        const qsizetype available = m_pending.size() - at;
        const char tag = record[0];
        if (tag == EndTag) {
            // m_row is -1 until the first cell, so an end record with no cells before it ends no
            // row.
            if (m_row >= 0) {
                if (Result<void, PlanFailure> ended = m_table.endRow(); !ended)
                    return setResult(failed(ended.failure()));
            }
            m_answer = std::move(m_table).table();
            at += 1;
            continue;
        }
        if (tag == FailureTag) {
            // Tag, reason and u32 row make 6 bytes, matching the at += 6 below; fewer available
            // means the rest is still to come.
            if (available < 1 + 1 + 4)
                break;
            const quint8 reason = quint8(record[1]);
            const quint32 row = readLittleEndian<quint32>(record + 2);
            if (row >= MaxRows)
                return wrongAnswer();
            switch (reason) {
            case NoWorkbook:
                m_answer = failed(PlanFailure{
                    0, QCoreApplication::translate("Plan", "is no .xls workbook that can be read")});
                break;
            case NoSheet:
                m_answer = failed(PlanFailure{
                    0, QCoreApplication::translate("Plan", "the workbook has no sheet that can be read")});
                break;
            case UnreadableCell:
                m_answer = failed(
                    PlanFailure{int(row) + 1, QCoreApplication::translate("Plan", "a cell cannot be read")});
                break;
            default:
                return wrongAnswer();
            }
            at += 6;
            continue;
        }
        if (tag != TextTag && tag != NumberTag)
            return wrongAnswer();
        // A text record has 11 fixed bytes with its u32 length; a number record has 15 with its
        // f64.
        const qsizetype fixedSize = 1 + PositionSize + (tag == TextTag ? 4 : 8);
        if (available < fixedSize)
            break;
        const quint32 row = readLittleEndian<quint32>(record + 1);
        const quint16 column = readLittleEndian<quint16>(record + 5);
        // One index for the cell's place makes order a single comparison: row 2, column 3 gives 2
        // * 256 + 3 = 515, and every later cell must be higher, so a repeated cell is refused too.
        const qint64 cell = qint64(row) * MaxColumns + column;
        if (row >= MaxRows || column >= MaxColumns || cell <= m_lastCell)
            return wrongAnswer();
        QString text;
        qsizetype size = fixedSize;
        if (tag == TextTag) {
            const quint32 length = readLittleEndian<quint32>(record + 7);
            // Empty cells are left out of the answer, so a text of length 0 is as wrong as one no
            // cell could hold.
            if (length == 0 || length > MaxTextBytes)
                return wrongAnswer();
            size += length;
            if (available < size)
                break;
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8.decode(QByteArrayView(record + fixedSize, length));
            if (utf8.hasError())
                return wrongAnswer();
        } else {
            text = numberText(readLittleEndian<double>(record + 7));
        }
        // Set only once the record is whole and decoded, so a record cut at a chunk boundary is
        // read again in full on the next add().
        m_lastCell = cell;
        if (int(row) != m_row) {
            if (m_row >= 0) {
                if (Result<void, PlanFailure> ended = m_table.endRow(); !ended)
                    return setResult(failed(ended.failure()));
            }
            m_row = int(row);
            m_table.startRow(m_row + 1);
        }
        if (Result<void, PlanFailure> set = m_table.setCell(column, text); !set)
            return setResult(failed(set.failure()));
        at += size;
    }
    m_pending.remove(0, at);
    return !m_result;
}

bool XlsAnswerReader::setResult(PlanTableResult result)
{
    // Clears m_pending and returns false, so each refusal can end add() and readRecords() in one
    // return.
    m_result = std::move(result);
    m_pending.clear();
    return false;
}

bool XlsAnswerReader::wrongAnswer()
{
    return setResult(failed(
        PlanFailure{0, QCoreApplication::translate(
                           "Plan", "cannot be read: the .xls reader answered what no workbook holds")}));
}

PlanTableResult XlsAnswerReader::result() &&
{
    // A refusal outranks what the records said, even when it came after an end record.
    if (m_result)
        return std::move(*m_result);
    if (m_answer)
        return std::move(*m_answer);
    return failed(PlanFailure{0, QCoreApplication::translate(
                                     "Plan", "cannot be read: the .xls reader stopped before the end of the "
                                             "workbook")});
}

PlanTableResult readXlsAnswer(QByteArrayView answer)
{
    // add()'s answer is not needed: result() tells a refused, a complete and an unfinished answer
    // apart.
    XlsAnswerReader reader;
    reader.add(answer);
    return std::move(reader).result();
}

} // namespace quenvo
