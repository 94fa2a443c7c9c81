#include "ui/mainwindowactions.h"

#include "ui/mainwindow.h"

#include <QAction>
#include <QMenuBar>

namespace quenvo {

namespace {

QAction *makeAction(QWidget *window, const char *name, const QString &text, const QKeySequence &keys = {})
{
    auto *action = new QAction(text, window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    window->addAction(action);
    return action;
}

} // namespace

MainWindowActions createMainWindowActions(QWidget *window)
{
    MainWindowActions actions{
        makeAction(window, "openPlanAction", MainWindow::tr("打开计划…"), QKeySequence(Qt::CTRL | Qt::Key_O)),
        makeAction(window, "saveAction", MainWindow::tr("保存为Excel"), QKeySequence(Qt::CTRL | Qt::Key_S)),
        makeAction(window, "quitAction", MainWindow::tr("退出"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
        makeAction(window, "searchAction", MainWindow::tr("搜索设备"), QKeySequence(Qt::Key_F5)),
        makeAction(window, "networkSettingsAction", MainWindow::tr("修改网络参数")),
        makeAction(window, "batchChangeAction", MainWindow::tr("批量修改…")),
        makeAction(window, "restartAction", MainWindow::tr("重启设备")),
        makeAction(window, "openPageAction", MainWindow::tr("登录设备")),
        makeAction(window, "helpAction", MainWindow::tr("使用说明"), QKeySequence(Qt::Key_F1)),
        makeAction(window, "aboutAction", MainWindow::tr("关于")),
    };
    actions.help->setEnabled(false);
    actions.quit->setMenuRole(QAction::QuitRole);
    actions.about->setMenuRole(QAction::AboutRole);
    return actions;
}

void fillMenuBar(QMenuBar &menuBar, const MainWindowActions &actions)
{
    QMenu *file = menuBar.addMenu(MainWindow::tr("文件"));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->addActions({actions.openPlan, actions.save});
    file->addSeparator();
    file->addAction(actions.quit);

    QMenu *device = menuBar.addMenu(MainWindow::tr("设备"));
    device->setObjectName(QStringLiteral("deviceMenu"));
    device->addAction(actions.search);
    device->addSeparator();
    device->addActions({actions.networkSettings, actions.batchChange, actions.restart, actions.openPage});

    QMenu *help = menuBar.addMenu(MainWindow::tr("帮助"));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addActions({actions.help, actions.about});
}

void addDeviceActions(QWidget &table, const MainWindowActions &actions)
{
    table.addActions({actions.networkSettings, actions.batchChange, actions.restart, actions.openPage});
}

} // namespace quenvo
