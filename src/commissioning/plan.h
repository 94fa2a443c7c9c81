#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quenvo {

// What a plan asks of one display; a value left out keeps what the display has.
struct SettingsChange
{
    std::optional<QString> ip;
    std::optional<QString> mask;
    std::optional<QString> gateway;
    std::optional<QString> name;
};

// One display of a plan, with the line of the plan file it comes from.
struct PlanRow
{
    int line = 0;
    QByteArray mac; // six raw bytes
    SettingsChange change;
};

struct Plan
{
    QString fileName;
    QList<PlanRow> rows;
};

// A plan that cannot be read whole: where, and why. Line 0 means the file as a whole.
struct PlanError
{
    QString fileName;
    int line = 0;
    QString message;

    // "plan.csv:7: ..." or "plan.csv: ...".
    QString text() const;
};

} // namespace quenvo
