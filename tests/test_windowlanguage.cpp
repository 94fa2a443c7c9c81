// The window switches its language at run time: after 帮助 → 语言 → English every text it
// shows is English (no Chinese left anywhere a user reads: captions, titles, headers,
// tooltips, accessible names, the status bar, the settings and change dialogs, message boxes), and after
// 中文 every text is again what it was. The texts are gathered from the widgets themselves,
// so a text added later is checked without changing this test.
#include "devicelink/deviceframe.h"
#include "language/programlanguage.h"
#include "testdisplays.h"
#include "ui/changerundialog.h"
#include "ui/languagemenu.h"
#include "ui/mainwindow.h"
#include "ui/networksettingsdialog.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

const QRegularExpression Chinese(u"[\\x{2E80}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"_s);

// Displays with names and models in Latin letters: Chinese in an English window can only
// be the program's.
QByteArray searchReply(int device)
{
    const QByteArray json = R"({"CMD":"ReSearch","DevInfo":{"DevName":"Lift )" + QByteArray::number(device) +
                            R"(","DevIP":"192.168.1.)" + QByteArray::number(100 + device % 2) +
                            R"(","DevMGW":"255.255.255.0","GATE":"192.168.1.1","DHCP":")" +
                            QByteArray::number(device % 2) + R"(","DevType":"KRM-PWX"}})";
    return buildDeviceFrame(mac(device, WindowMacs), json);
}

void addText(QStringList &texts, const QString &where, const QString &text)
{
    if (!text.isEmpty())
        texts.append(where + u": "_s + text);
}

void addActionTexts(QStringList &texts, const QString &where, const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        // 帮助 → 语言 names each language in itself, so that it can be found in either.
        if (action->objectName() != u"chineseLanguageAction"_s) {
            addText(texts, where + u" action"_s, action->text());
            addText(texts, where + u" action tooltip"_s, action->toolTip());
        }
        if (action->menu()) {
            addText(texts, where + u" menu"_s, action->menu()->title());
            addActionTexts(texts, action->menu()->objectName(), action->menu()->actions());
        }
    }
}

// Every text a user can read in `window` and the widgets it shows.
QStringList readableTexts(QWidget *window)
{
    QStringList texts;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window) && widget != window)
            continue;
        const QString where = widget->objectName().isEmpty()
                                  ? QString::fromLatin1(widget->metaObject()->className())
                                  : widget->objectName();
        if (widget->isWindow())
            addText(texts, where + u" title"_s, widget->windowTitle());
        addText(texts, where + u" tooltip"_s, widget->toolTip());
        addText(texts, where + u" accessible name"_s, widget->accessibleName());
        addText(texts, where + u" accessible description"_s, widget->accessibleDescription());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            addText(texts, where, button->text());
        if (auto *label = qobject_cast<QLabel *>(widget))
            addText(texts, where, label->text());
        if (auto *group = qobject_cast<QGroupBox *>(widget))
            addText(texts, where, group->title());
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            addText(texts, where + u" placeholder"_s, edit->placeholderText());
        if (auto *table = qobject_cast<QTableView *>(widget); table && table->model()) {
            const QAbstractItemModel *model = table->model();
            for (int column = 0; column < model->columnCount(); ++column) {
                // A strip a few pixels wide shows no character.
                if (table->isColumnHidden(column) || table->columnWidth(column) < 8)
                    continue;
                addText(texts, where + u" header"_s, model->headerData(column, Qt::Horizontal).toString());
                for (int row = 0; row < model->rowCount(); ++row) {
                    addText(texts, where + u" cell"_s, model->index(row, column).data().toString());
                    addText(texts, where + u" cell tooltip"_s,
                            model->index(row, column).data(Qt::ToolTipRole).toString());
                }
            }
        }
        addActionTexts(texts, where, widget->actions());
    }
    return texts;
}

void switchTo(Language language)
{
    useLanguage(language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace

class TestWindowLanguage final : public QObject
{
    Q_OBJECT

    WindowFixture m_fixture;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(u"Quenvo"_s);
        QCoreApplication::setApplicationName(u"QuenvoLanguageTest"_s);
        QSettings().clear();
        QVERIFY(m_fixture.setUp());
        switchTo(Language::Chinese);
    }

    void everyTextFollowsTheLanguage()
    {
        const std::unique_ptr<MainWindow> window = m_fixture.makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Two displays on one address and one on DHCP: the conflict tooltips and the DHCP
        // cells show too.
        for (int device = 1; device <= 3; ++device)
            window->listReply(searchReply(device));
        window->deviceTable().setCurrentRow(0);
        window->selectCurrentDevice();
        window->editSelectedDevice();
        NetworkSettingsDialog &dialog = window->networkSettingsDialog();
        QVERIFY(dialog.isVisible());

        const QStringList chinese = readableTexts(window.get()) + readableTexts(&dialog);
        QVERIFY(chinese.filter(Chinese).size() > 10);

        switchTo(Language::English);
        const QStringList english = readableTexts(window.get()) + readableTexts(&dialog);
        QCOMPARE(english.size(), chinese.size());
        const QStringList untranslated = english.filter(Chinese);
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));

        switchTo(Language::Chinese);
        QCOMPARE(readableTexts(window.get()) + readableTexts(&dialog), chinese);
    }

    void changeRunDialogFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("planFile"); // empty: a batch
        QTest::newRow("batch") << QString();
        QTest::newRow("plan") << u"/tmp/plan.csv"_s;
    }

    // The dialog's own captions, headers and buttons switch while it is open; the rows are
    // the window's, here in Latin letters.
    void changeRunDialogFollowsTheLanguage()
    {
        QFETCH(QString, planFile);
        const std::unique_ptr<MainWindow> window = m_fixture.makeWindow();
        ChangeRunDialog &dialog = window->changeRunDialog();
        if (planFile.isEmpty())
            dialog.showBatch(
                BatchSettings{address("192.168.1.150"), address("255.255.255.0"), address("192.168.1.1")});
        else
            dialog.showPlan(planFile);
        PreviewRow row;
        row.mac = mac(1, WindowMacs);
        row.name = u"Lift 1"_s;
        row.macText = u"00-A0-B0-C0-D0-01"_s;
        row.addressMove = u"192.168.1.101 → 192.168.1.150"_s;
        dialog.setPreview({row});
        dialog.setProgress(1, 1, 0, 1);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        const QStringList chinese = readableTexts(&dialog);
        QVERIFY(chinese.filter(Chinese).size() > 10);

        switchTo(Language::English);
        const QStringList english = readableTexts(&dialog);
        QCOMPARE(english.size(), chinese.size());
        const QStringList untranslated = english.filter(Chinese);
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
        QVERIFY(planFile.isEmpty() || dialog.windowTitle().endsWith(planFile));

        switchTo(Language::Chinese);
        QCOMPARE(readableTexts(&dialog), chinese);
    }

    // Boxes take the language in use when they open.
    void messageBoxesFollowTheLanguage()
    {
        const std::unique_ptr<MainWindow> window = m_fixture.makeWindow();
        for (const Language language : {Language::English, Language::Chinese}) {
            switchTo(language);
            m_fixture.boxes.clear();
            window->restartSelectedDevice(); // nothing selected
            QCOMPARE(m_fixture.boxes.size(), 1);
            QCOMPARE(m_fixture.boxes.first().contains(Chinese), language == Language::Chinese);
        }
    }

    // 帮助 → 语言: Chinese until English is chosen, whatever the desktop's language; the choice
    // switches at once and is what the next start uses.
    void languageMenuSwitchesAndRemembers()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(savedWindowLanguage(), Language::Chinese);
        QWidget window;
        QMenu *menu = createLanguageMenu(&window);
        QCOMPARE(menu->title(), u"语言"_s);
        auto *english = menu->findChild<QAction *>(u"englishLanguageAction"_s);
        auto *chinese = menu->findChild<QAction *>(u"chineseLanguageAction"_s);
        QVERIFY(english && chinese);
        QVERIFY(chinese->isChecked() && !english->isChecked());

        english->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(currentLanguage(), Language::English);
        QCOMPARE(menu->title(), u"Language"_s);
        QVERIFY(english->isChecked() && !chinese->isChecked());
        QCOMPARE(savedWindowLanguage(), Language::English);

        chinese->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(currentLanguage(), Language::Chinese);
        QCOMPARE(menu->title(), u"语言"_s);
        QCOMPARE(savedWindowLanguage(), Language::Chinese);
        QSettings().setValue(u"language"_s, u"fr"_s); // a value this version does not know
        QCOMPARE(savedWindowLanguage(), Language::Chinese);
    }

    void cleanupTestCase()
    {
        switchTo(Language::Chinese);
        QSettings().clear();
    }
};

QTEST_MAIN(TestWindowLanguage)
#include "test_windowlanguage.moc"
