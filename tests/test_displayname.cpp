// What a display can keep as its name: code page 936, 64 bytes.
#include "devicelist/displayname.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(quenvo::DisplayNameProblem)

class TestDisplayName final : public QObject
{
    Q_OBJECT

private slots:
    void problems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DisplayNameProblem>("problem");
        QTest::newRow("empty") << QString() << DisplayNameProblem::None;
        QTest::newRow("Chinese") << u"一号梯"_s << DisplayNameProblem::None;
        // Two bytes per Chinese character: 32 fit, 33 do not.
        QTest::newRow("64 bytes") << QString(32, u'梯') << DisplayNameProblem::None;
        QTest::newRow("66 bytes") << QString(33, u'梯') << DisplayNameProblem::TooLong;
        QTest::newRow("65 ASCII bytes") << QString(65, u'a') << DisplayNameProblem::TooLong;
        QTest::newRow("an emoji") << u"梯🛗"_s << DisplayNameProblem::NotStorable;
        QTest::newRow("Korean") << u"엘리베이터"_s << DisplayNameProblem::NotStorable;
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << DisplayNameProblem::NotStorable;
    }

    void problems()
    {
        QFETCH(QString, name);
        QFETCH(DisplayNameProblem, problem);
        QCOMPARE(displayNameProblem(name), problem);
    }
};

QTEST_APPLESS_MAIN(TestDisplayName)
#include "test_displayname.moc"
