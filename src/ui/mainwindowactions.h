#pragma once

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

namespace quenvo {

// The main window's commands as menu entries. The entries own their keys (F5, Ctrl+S,
// Ctrl+O, Ctrl+Q, F1); a second shortcut on the same key would make Qt call both ambiguous.
struct MainWindowActions
{
    QAction *openPlan;
    QAction *save;
    QAction *quit;
    QAction *search;
    QAction *autoRefresh; // checkable, off at first
    QAction *networkSettings;
    QAction *batchChange;
    QAction *chooseUnconfirmed;
    QAction *restart;
    QAction *openPage;
    QAction *help;
    QAction *about;
};

// The actions, owned by `window` and active wherever its focus is; their texts come from
// retranslateMainWindowActions(). 使用说明 starts disabled until wireHelpMenu() gives it
// the guide to open.
MainWindowActions createMainWindowActions(QWidget *window);

// 文件, 设备 and 帮助.
void fillMenuBar(QMenuBar &menuBar, const MainWindowActions &actions);

// The entries' and the menus' texts in the language in use.
void retranslateMainWindowActions(QMenuBar &menuBar, const MainWindowActions &actions);

// A button that stands for an action, as the main window's buttons stand for menu entries:
// it shows the action's text, is enabled with it and triggers it when clicked, so that
// neither its caption nor its state is written twice.
void standForAction(QPushButton &button, QAction &action);

// What a right click on a table row offers.
void addDeviceActions(QWidget &table, const MainWindowActions &actions);

} // namespace quenvo
