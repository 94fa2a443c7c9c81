/*
 * Builds the main window's command actions, puts them into the menu bar and the table's
 * right-click list, gives them their captions, and ties push buttons to them.
 * createMainWindowActions must run first, because the other functions take the actions it returns.
 * retranslateMainWindowActions finds the menus by the object names that fillMenuBar gives them, so
 * it must run after fillMenuBar. Actions and menus are made with empty texts, and only
 * retranslateMainWindowActions fills them in; calling it again after a language change rewrites
 * every caption.
 */
#include "ui/mainwindowactions.h"

#include "ui/mainwindow.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>

namespace quenvo {

namespace {

// The action is parented to the window and added to it, so the window owns it and its shortcut
// works wherever focus is in the window. An empty key sequence leaves it with no shortcut.
QAction *makeAction(QWidget *window, const char *name, const QKeySequence &keys = {})
{
    auto *action = new QAction(window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    window->addAction(action);
    return action;
}

} // namespace

MainWindowActions createMainWindowActions(QWidget *window)
{
    // The list is matched to MainWindowActions' members by position, so its order must follow the
    // struct's member order. Swapping two lines would give one entry the other's key and caption.
    MainWindowActions actions{
        makeAction(window, "openPlanAction", QKeySequence(Qt::CTRL | Qt::Key_O)),
        makeAction(window, "saveAction", QKeySequence(Qt::CTRL | Qt::Key_S)),
        makeAction(window, "quitAction", QKeySequence(Qt::CTRL | Qt::Key_Q)),
        makeAction(window, "searchAction", QKeySequence(Qt::Key_F5)),
        makeAction(window, "autoRefreshAction"),
        makeAction(window, "networkSettingsAction"),
        makeAction(window, "batchChangeAction"),
        makeAction(window, "chooseUnconfirmedAction"),
        makeAction(window, "restartAction"),
        makeAction(window, "openPageAction"),
        makeAction(window, "helpAction", QKeySequence(Qt::Key_F1)),
        makeAction(window, "aboutAction"),
    };
    actions.help->setEnabled(false);
    actions.autoRefresh->setCheckable(true);
    // The menu roles let a platform that keeps Quit and About in an application menu move these
    // entries there.
    actions.quit->setMenuRole(QAction::QuitRole);
    actions.about->setMenuRole(QAction::AboutRole);
    return actions;
}

void fillMenuBar(QMenuBar &menuBar, const MainWindowActions &actions)
{
    QMenu *file = menuBar.addMenu(QString());
    file->setObjectName(QStringLiteral("fileMenu"));
    file->addActions({actions.openPlan, actions.save});
    file->addSeparator();
    file->addAction(actions.quit);

    QMenu *device = menuBar.addMenu(QString());
    device->setObjectName(QStringLiteral("deviceMenu"));
    device->addActions({actions.search, actions.autoRefresh});
    device->addSeparator();
    device->addActions({actions.networkSettings, actions.batchChange, actions.restart, actions.openPage});
    device->addSeparator();
    device->addAction(actions.chooseUnconfirmed);

    QMenu *help = menuBar.addMenu(QString());
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addActions({actions.help, actions.about});
}

void retranslateMainWindowActions(QMenuBar &menuBar, const MainWindowActions &actions)
{
    const std::pair<QAction *, QString> texts[] = {
        {actions.openPlan, MainWindow::tr("打开计划…")},
        {actions.save, MainWindow::tr("保存为Excel")},
        {actions.quit, MainWindow::tr("退出")},
        {actions.search, MainWindow::tr("搜索设备")},
        {actions.autoRefresh, MainWindow::tr("自动刷新")},
        {actions.networkSettings, MainWindow::tr("修改网络参数")},
        {actions.batchChange, MainWindow::tr("批量修改…")},
        {actions.chooseUnconfirmed, MainWindow::tr("选择未确认的")},
        {actions.restart, MainWindow::tr("重启设备")},
        {actions.openPage, MainWindow::tr("登录设备")},
        {actions.help, MainWindow::tr("使用说明")},
        {actions.about, MainWindow::tr("关于")},
    };
    for (const auto &[action, text] : texts)
        action->setText(text);
    const std::pair<const char *, QString> titles[] = {
        {"fileMenu", MainWindow::tr("文件")},
        {"deviceMenu", MainWindow::tr("设备")},
        {"helpMenu", MainWindow::tr("帮助")},
    };
    // The names must match the ones fillMenuBar set on this menu bar, because findChild is
    // dereferenced without a check.
    for (const auto &[name, title] : titles)
        menuBar.findChild<QMenu *>(QLatin1String(name))->setTitle(title);
}

void standForAction(QPushButton &button, QAction &action)
{
    // The lambda captures the button and the action by reference. Its connection uses the button
    // as context, so it ends when the button is destroyed.
    const auto follow = [&button, &action] {
        button.setText(action.text());
        button.setEnabled(action.isEnabled());
    };
    // Run once now so the button matches the action before any changed signal; for example, an
    // action that is already disabled starts out as a disabled button.
    follow();
    QObject::connect(&action, &QAction::changed, &button, follow);
    QObject::connect(&button, &QPushButton::clicked, &action, &QAction::trigger);
}

void addDeviceActions(QWidget &table, const MainWindowActions &actions)
{
    // The same four device commands, in the same order, as the middle group of the 设备 menu.
    table.addActions({actions.networkSettings, actions.batchChange, actions.restart, actions.openPage});
}

} // namespace quenvo
