#include "ui/windowsettings.h"

#include "ui/devicetableview.h"

#include <QMainWindow>
#include <QSettings>

namespace quenvo {

namespace {

const QString GeometryKey = QStringLiteral("mainWindow/geometry");
const QString ColumnWidthsKey = QStringLiteral("mainWindow/columnWidths");
const QString HiddenColumnsKey = QStringLiteral("mainWindow/hiddenColumns");
const QString AskBeforeRestartKey = QStringLiteral("askBeforeRestart");

QVariantList toVariants(const QList<int> &numbers)
{
    return QVariantList(numbers.begin(), numbers.end());
}

QList<int> toNumbers(const QVariant &value)
{
    QList<int> numbers;
    for (const QVariant &number : value.toList())
        numbers.append(number.toInt());
    return numbers;
}

// Each write of the settings file is synced to disk: a value the file already holds is
// left alone, so that closing a window nothing changed in does not wait for the disk.
void storeIfChanged(QSettings &settings, const QString &key, const QByteArray &value)
{
    if (!settings.contains(key) || settings.value(key).toByteArray() != value)
        settings.setValue(key, value);
}

void storeIfChanged(QSettings &settings, const QString &key, const QList<int> &numbers)
{
    if (!settings.contains(key) || toNumbers(settings.value(key)) != numbers)
        settings.setValue(key, toVariants(numbers));
}

} // namespace

void restoreWindowSettings(QMainWindow &window, DeviceTableView &table)
{
    const QSettings settings;
    // Restored inside the screens there are now; the window's show keeps it on its screen.
    window.restoreGeometry(settings.value(GeometryKey).toByteArray());
    table.setColumnWidths(toNumbers(settings.value(ColumnWidthsKey)));
    if (settings.contains(HiddenColumnsKey))
        table.setHiddenColumns(toNumbers(settings.value(HiddenColumnsKey)));
}

void saveWindowSettings(const QMainWindow &window, const DeviceTableView &table)
{
    QSettings settings;
    storeIfChanged(settings, GeometryKey, window.saveGeometry());
    storeIfChanged(settings, ColumnWidthsKey, table.columnWidths());
    storeIfChanged(settings, HiddenColumnsKey, table.hiddenColumns());
}

void saveHiddenColumns(const DeviceTableView &table)
{
    QSettings settings;
    storeIfChanged(settings, HiddenColumnsKey, table.hiddenColumns());
}

bool askBeforeRestart()
{
    return QSettings().value(AskBeforeRestartKey, true).toBool();
}

void setAskBeforeRestart(bool ask)
{
    QSettings().setValue(AskBeforeRestartKey, ask);
}

} // namespace quenvo
