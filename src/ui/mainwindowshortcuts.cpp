/*
 * Binds the main window's keyboard shortcuts to its actions. Ctrl+C copies the text for the
 * window's chosen rows. Return or Enter in the table edits the selected device. Find puts the
 * cursor in the filter field, where Escape empties it and Return hands focus back to the table.
 * Each QShortcut has a widget as its Qt parent, so the shortcut is deleted along with that widget.
 */
#include "ui/mainwindowshortcuts.h"

#include "devicelist/copiedrow.h"
#include "ui/devicetableview.h"
#include "ui/mainwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QShortcut>

namespace quenvo {

void addMainWindowShortcuts(MainWindow &window, DeviceTableView &deviceTable, QLineEdit &filterEdit)
{
    QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), &window), &QShortcut::activated,
                     &window, [&window] {
                         const QString text = copiedRowsText(window.deviceTable(), window.chosenDeviceRows());
                         // Nothing is copied when no rows are chosen, so the clipboard keeps its
                         // old contents.
                         if (!text.isEmpty())
                             QGuiApplication::clipboard()->setText(text);
                     });
    // Return and the keypad's Enter, only while the table has the focus.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), &deviceTable, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(enter, &QShortcut::activated, &window, &MainWindow::editSelectedDevice);
    }

    QObject::connect(new QShortcut(QKeySequence::Find, &window), &QShortcut::activated, &filterEdit,
                     [&filterEdit] {
                         filterEdit.setFocus(Qt::ShortcutFocusReason);
                         // With the old filter selected, the first key typed replaces it rather
                         // than adding to it.
                         filterEdit.selectAll();
                     });
    // WidgetShortcut limits Escape to the filter field, so it does nothing while another widget
    // has the focus.
    QObject::connect(
        new QShortcut(QKeySequence(Qt::Key_Escape), &filterEdit, nullptr, nullptr, Qt::WidgetShortcut),
        &QShortcut::activated, &filterEdit, &QLineEdit::clear);
    // Return in the field arrives as QLineEdit's own returnPressed signal rather than as a
    // QShortcut.
    QObject::connect(&filterEdit, &QLineEdit::returnPressed, &deviceTable, [&deviceTable, &window] {
        deviceTable.setFocus(Qt::ShortcutFocusReason);
        deviceTable.chooseShownRow();
        window.selectCurrentDevice();
    });
}

} // namespace quenvo
