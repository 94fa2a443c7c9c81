// Replays every input the fuzzers found interesting (fuzz/regressions/<target>/) through the
// checks the fuzz targets run, so a fault they once reached cannot come back unnoticed.
#include "ipstringcheck.h"
#include "planreadcheck.h"
#include "replypathcheck.h"
#include "workbookcheck.h"
#include "workbookreader.h"
#include "xlsanswercheck.h"
#include "xlsxreadcheck.h"

#include "commissioning/planreader.h"
#include "commissioning/xlsreaderprogram.h"

#include "ui/ipaddressedit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

class TestFuzzRegressions final : public QObject
{
    Q_OBJECT

private:
    // One row per saved input of `target`. An empty or missing corpus gives one row
    // without a path, which fails: the test must not pass while replaying nothing.
    static void addInputs(const QString &target)
    {
        QTest::addColumn<QString>("path");
        const QDir folder(QStringLiteral(QUENVO_FUZZ_DIR "/regressions/") + target);
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        if (names.isEmpty())
            QTest::newRow("no saved inputs") << QString();
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    static QByteArray input(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the saved input \"%s\"", qPrintable(path));
        return file.readAll();
    }

private slots:
    void replyPath_data() { addInputs(u"reply"_s); }
    void replyPath()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "the regression corpus holds no inputs");
        const std::optional<QString> failure = checkReplyPath(input(path));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    void ipStringWriting_data() { addInputs(u"ipstring"_s); }
    void ipStringWriting()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "the regression corpus holds no inputs");
        IpAddressEdit edit;
        const std::optional<QString> failure = checkIpStringWriting(edit, ipStringInput(input(path)));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    void planReading_data() { addInputs(u"plan"_s); }
    void planReading()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "the regression corpus holds no inputs");
        const std::optional<QString> failure = checkPlanReading(input(path));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    void workbookRoundTrip_data() { addInputs(u"workbook"_s); }
    void workbookRoundTrip()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "the regression corpus holds no inputs");
        const std::optional<QString> failure =
            checkWorkbookRoundTrip(workbookRowsFromBytes(input(path)), m_folder.path(), m_reader);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    void xlsxReading_data() { addInputs(u"xlsx"_s); }
    void xlsxReading()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "the regression corpus holds no inputs");
        const std::optional<QString> failure = checkXlsxReading(input(path));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    void xlsAnswerReading_data() { addInputs(u"xlsanswer"_s); }
    void xlsAnswerReading()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "the regression corpus holds no inputs");
        const std::optional<QString> failure = checkXlsAnswerReading(input(path));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    // Workbooks on which FreeXL reads past its buffers (found by fuzzing it under
    // AddressSanitizer): read as plans, each ends in a refusal of the whole file, while
    // this process goes on.
    void xlsWorkbooksFreeXLMisreads_data() { addInputs(u"xls"_s); }
    void xlsWorkbooksFreeXLMisreads()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "the regression corpus holds no inputs");
        setXlsReaderProgram(QStringLiteral(QUENVO_XLS_READER));
        const PlanResult plan = readPlan(path);
        QVERIFY2(!plan, "read as a plan");
        QCOMPARE(plan.failure().line, 0);
        QVERIFY(!plan.failure().message.isEmpty());
    }

private:
    QTemporaryDir m_folder;
    WorkbookReader m_reader;
};

QTEST_MAIN(TestFuzzRegressions)
#include "test_fuzzregressions.moc"
