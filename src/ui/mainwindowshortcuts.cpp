#include "ui/mainwindowshortcuts.h"

#include "devicelist/copiedrow.h"
#include "ui/mainwindow.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>

namespace quenvo {

void addMainWindowShortcuts(MainWindow &window, QAbstractItemView &deviceTable)
{
    QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), &window), &QShortcut::activated,
                     &window, [&window] {
                         const QString text = copiedRowsText(window.deviceTable(), window.chosenDeviceRows());
                         if (!text.isEmpty())
                             QGuiApplication::clipboard()->setText(text);
                     });
    // Return and the keypad's Enter, only while the table has the focus.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), &deviceTable, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(enter, &QShortcut::activated, &window, &MainWindow::editSelectedDevice);
    }
}

} // namespace quenvo
