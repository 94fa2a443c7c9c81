#pragma once

#include "commissioning/plantable.h"
#include "commissioning/sheetcells.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quenvo {

// Reads what the .xls reader process says about a workbook (xlsanswerformat.h) into a
// plan table, trusting none of it: a record of an unknown kind, a cell outside a classic
// sheet or out of order, text that is no UTF-8, more bytes than MaxXlsAnswerSize or
// anything after the end makes the answer wrong, and the workbook refused.
class XlsAnswerReader final
{
public:
    // Takes the next bytes of the answer. False once the answer is wrong or beyond a bound:
    // nothing more is wanted. After its last record an answer must end.
    bool add(QByteArrayView bytes);
    // The table, or why there is none: also when the answer stopped before its end.
    PlanTableResult result() &&;

private:
    // Reads the records complete in m_pending; false once there is a result.
    bool readRecords();
    bool setResult(PlanTableResult result);
    bool wrongAnswer();

    QByteArray m_pending;
    qint64 m_received = 0;
    PlanTableBuilder m_table;
    qint64 m_lastCell = -1; // row * columns + column of the last cell
    int m_row = -1;
    std::optional<PlanTableResult> m_answer; // what the last record said
    std::optional<PlanTableResult> m_result; // an answer refused, final at once
};

// More than any workbook within the plan bounds makes the reader say.
inline constexpr qint64 MaxXlsAnswerSize = 64 * 1024 * 1024;

// A whole answer at once.
PlanTableResult readXlsAnswer(QByteArrayView answer);

} // namespace quenvo
