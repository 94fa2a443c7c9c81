#include "ui/helpcommands.h"

#include "commissioning/changelog.h"
#include "installlayout/installedfiles.h"
#include "programversion.h"
#include "ui/browser.h"
#include "ui/languagemenu.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QUrl>

namespace quenvo {

QString manualPath(Language language)
{
    // Chinese picks the zh_CN page, and any other language picks the en page.
    return installed::manualPage(language == Language::Chinese ? QStringLiteral("zh_CN")
                                                               : QStringLiteral("en"));
}

void openManual(QWidget *parent)
{
    const QString path = manualPath(currentLanguage());
    if (!QFileInfo::exists(path)) {
        MessageBox::copyable(parent, QCoreApplication::translate("HelpCommands", "找不到使用说明：%1")
                                         .arg(QDir::toNativeSeparators(path)));
        return;
    }
    Browser::openPage(parent, QUrl::fromLocalFile(path));
}

QString aboutText()
{
    // A default-constructed QSettings uses the application's own organization and name, so this is
    // the file the program's settings are stored in.
    const QString settings = QDir::toNativeSeparators(QSettings().fileName());
    const QString changeLog = QDir::toNativeSeparators(ChangeLog::defaultFileName());
    return QCoreApplication::translate(
               "HelpCommands",
               "Quenvo %1\n"
               "版权所有 (C) %2 Quenvo 开发者\n"
               "搜索并设置网络电梯楼层显示器。\n\n"
               "许可证：GPL-3.0-or-later（GNU 通用公共许可证第 3 版或更新版本）。"
               "本软件是自由软件，可以自由修改和再发布；在法律允许的范围内不提供任何担保。\n\n"
               "设置保存在：%3\n"
               "修改记录保存在：%4")
        .arg(QString::fromLatin1(ProgramVersion), QString::fromLatin1(ProgramCopyrightYears), settings,
             changeLog);
}

void showAbout(QWidget *parent)
{
    MessageBox::copyable(parent, aboutText());
}

void wireHelpMenu(QWidget &window)
{
    auto *help = window.findChild<QAction *>(QStringLiteral("helpAction"));
    auto *about = window.findChild<QAction *>(QStringLiteral("aboutAction"));
    // A window without both actions is left unwired.
    if (!help || !about)
        return;
    help->setEnabled(true);
    // A shortcut that is already set is kept; otherwise the platform's standard help key is used.
    if (help->shortcut().isEmpty())
        help->setShortcut(QKeySequence::HelpContents);
    QObject::connect(help, &QAction::triggered, &window, [&window] { openManual(&window); });
    QObject::connect(about, &QAction::triggered, &window, [&window] { showAbout(&window); });
    // The language menu goes just before About in the first menu that holds that action; if no
    // menu holds it, no language menu is added.
    for (QObject *holder : about->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(holder)) {
            menu->insertMenu(about, createLanguageMenu(menu));
            return;
        }
    }
}

} // namespace quenvo
