#pragma once

#include "commissioning/changecheck.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quenvo {

// One row of the preview a batch or a plan shows before anything is sent.
struct PreviewRow
{
    QByteArray mac;                // raw
    int line = 0;                  // the plan line it comes from; 0: none
    QString name;                  // 名称: the name the display is to have
    QString macText;               // MAC地址
    QString addressMove;           // 当前IP → 新IP
    QList<ChangeProblem> problems; // every problem, overridden ones included
    QStringList problemTexts;      // 问题: the same in the window's words, overridden ones marked
    // Whether it goes out as it is: no problem, or every one overridden (a plan's force
    // column). Any other row goes only when ticked, and only when `overridable`.
    bool clean = true;
    bool overridable = true; // no problem that nothing overrides
};

// The preview of checked changes, one row each in their order; `labels` names the listed
// displays a conflict may concern, by raw MAC.
QList<PreviewRow> previewRows(const QList<CheckedChange> &checked,
                              const QHash<QByteArray, QString> &labels = {});

// The changes to send: those of `changes` whose row in `rows` is ticked, a ticked row with
// problems marked forced, so that its own override lets them through.
QList<DisplayChange> tickedChanges(const QList<DisplayChange> &changes, const QList<PreviewRow> &rows,
                                   const QList<bool> &ticked);

} // namespace quenvo
