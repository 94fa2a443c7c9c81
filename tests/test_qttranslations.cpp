// Qt's own texts come in Chinese from Qt's translations folder, whatever the locale, and a
// missing translation leaves the program working with Qt's English texts.
#include "ui/qttranslations.h"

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
        const auto translatorsBefore = qApp->findChildren<QTranslator *>().size();

        QVERIFY(!installQtChineseTranslations(*qApp, empty.path()));
        QCOMPARE(qApp->findChildren<QTranslator *>().size(), translatorsBefore);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void installsFromQtTranslationsFolder()
    {
        QVERIFY2(installQtChineseTranslations(*qApp),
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
};

QTEST_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
