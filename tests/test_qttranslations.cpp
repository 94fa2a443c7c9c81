// Qt's own texts follow the program's language: Chinese from Qt's translations folder,
// whatever the locale, English once English is chosen; a missing translation leaves the
// program working with Qt's English texts.
#include "language/programlanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace quenvo;

class TestQtTranslations final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A user whose desktop speaks English still gets Qt's texts in Chinese.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void folderWithoutChineseInstallsNothing()
    {
        const QTemporaryDir empty;
        QVERIFY(empty.isValid());

        QVERIFY(!useLanguage(Language::Chinese, empty.path()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void installsFromQtTranslationsFolder()
    {
        QVERIFY2(useLanguage(Language::Chinese),
                 "Qt's Chinese translations (qt6-translations-l10n) are not installed");
    }

    void qtTextsAreChinese_data()
    {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("chinese");

        QTest::newRow("OK button") << QByteArray("QPlatformTheme") << QByteArray("OK")
                                   << QStringLiteral("确定");
        QTest::newRow("Cancel button")
            << QByteArray("QPlatformTheme") << QByteArray("Cancel") << QStringLiteral("取消");
        QTest::newRow("Yes button") << QByteArray("QPlatformTheme") << QByteArray("&Yes")
                                    << QStringLiteral("是");
        QTest::newRow("save dialog's Replace?")
            << QByteArray("QFileDialog") << QByteArray("%1 already exists.\nDo you want to replace it?")
            << QStringLiteral("替换");
    }

    void qtTextsAreChinese()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, chinese);
        const QString text = QCoreApplication::translate(context.constData(), source.constData());
        QVERIFY2(text.contains(chinese), qPrintable(text));
    }

    // What the user sees: the button of a real message box.
    void messageBoxButtonIsChinese()
    {
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("请选择设备"), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    }

    // Switching to English and back takes Qt's texts along, in a box already open too.
    void qtTextsFollowTheChosenLanguage()
    {
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("请选择设备"), QMessageBox::Ok);
        QVERIFY(useLanguage(Language::English));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
        QVERIFY(useLanguage(Language::Chinese));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
