// 帮助: the user guide opens from where the package installs it, in the window's language,
// and 关于 says which version and licence this is and where settings and the change log are.
#include "commissioning/changelog.h"
#include "programversion.h"
#include "ui/browser.h"
#include "ui/helpcommands.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace quenvo;

class TestHelpCommands final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Quenvo"));
        QCoreApplication::setApplicationName(QStringLiteral("Quenvo"));
        MessageBox::setTestAnswer([this](MessageBox::Kind kind, const QString &text) {
            m_boxes.append({kind, text});
        });
        Browser::setTestAnswer([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
    }

    void cleanupTestCase()
    {
        for (const QString &path : m_installed)
            QFile::remove(path);
        useLanguage(Language::Chinese);
    }

    void init()
    {
        m_boxes.clear();
        m_opened.clear();
    }

    // Where the guide is installed is test_installedtree's to check, from an installed tree;
    // here what F1 does with the page of the window's language, there or not.
    void manualOpensInTheWindowsLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("Chinese") << Language::Chinese;
        QTest::newRow("English") << Language::English;
    }

    void manualOpensInTheWindowsLanguage()
    {
        QFETCH(Language, language);
        useLanguage(language);
        const QString path = manualPath(language);

        // Not installed beside this test (a page an interrupted run left goes first): the
        // box says where it was looked for.
        QFile::remove(path);
        openManual(nullptr);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().first, MessageBox::Kind::Copyable);
        QVERIFY2(m_boxes.first().second.contains(QDir::toNativeSeparators(path)),
                 qPrintable(m_boxes.first().second));

        // Installed: the browser gets the file.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile page(path);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        m_installed.append(path);
        m_boxes.clear();
        openManual(nullptr);
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(m_boxes.isEmpty());
    }

    void aboutNamesVersionLicenceAndFolders_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("settingsCaption");
        QTest::addColumn<QString>("copyright");
        QTest::newRow("Chinese") << Language::Chinese << QStringLiteral("设置保存在：")
                                 << QStringLiteral("版权所有 (C) 2026 Quenvo 开发者");
        QTest::newRow("English") << Language::English << QStringLiteral("Settings are kept in: ")
                                 << QStringLiteral("Copyright (C) 2026 The Quenvo developers");
    }

    void aboutNamesVersionLicenceAndFolders()
    {
        QFETCH(Language, language);
        QFETCH(QString, settingsCaption);
        QFETCH(QString, copyright);
        useLanguage(language);
        const QString text = aboutText();
        for (const QString &part : {QStringLiteral("Quenvo ") + QString::fromLatin1(ProgramVersion),
                                    copyright, QStringLiteral("GPL-3.0-or-later"),
                                    settingsCaption + QDir::toNativeSeparators(QSettings().fileName()),
                                    QDir::toNativeSeparators(ChangeLog::defaultFileName())})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
        showAbout(nullptr);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().second, text);
    }

    // The window's 帮助 menu as the window builds it, wired with one call.
    void helpMenuIsWired()
    {
        useLanguage(Language::Chinese);
        QMainWindow window;
        QMenu *help = window.menuBar()->addMenu(QStringLiteral("帮助"));
        QAction *guide = help->addAction(QStringLiteral("使用说明"));
        guide->setObjectName(QStringLiteral("helpAction"));
        QAction *about = help->addAction(QStringLiteral("关于"));
        about->setObjectName(QStringLiteral("aboutAction"));
        wireHelpMenu(window);

        QCOMPARE(guide->shortcut(), QKeySequence(Qt::Key_F1));
        const QList<QAction *> entries = help->actions();
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries[1]->menu());
        QCOMPARE(entries[1]->menu()->objectName(), QStringLiteral("languageMenu"));
        QCOMPARE(entries[2], about);

        guide->trigger();
        QCOMPARE(m_opened.size() + m_boxes.size(), 1); // the guide, or where it was looked for
        m_boxes.clear();
        about->trigger();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().second, aboutText());
    }

private:
    QList<std::pair<MessageBox::Kind, QString>> m_boxes;
    QList<QUrl> m_opened;
    QStringList m_installed;
};

QTEST_MAIN(TestHelpCommands)
#include "test_helpcommands.moc"
