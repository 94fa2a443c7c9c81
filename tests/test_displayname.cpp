// What a display can keep as its name: code page 936, 64 bytes; and how messages name a
// display.
#include "devicelink/codepage936.h"
#include "devicelist/displayname.h"
#include "language/programlanguage.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

// Registering the enum as a metatype lets the data table below hold DisplayNameProblem values,
// which QTest::addColumn requires.
Q_DECLARE_METATYPE(quenvo::DisplayNameProblem)

class TestDisplayName final : public QObject
{
    Q_OBJECT

private slots:
    // Length is counted in code page 936 bytes, not characters, and the limit is 64: an empty name
    // is allowed, and a name any of whose characters cannot be encoded is NotStorable.
    void problems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DisplayNameProblem>("problem");
        QTest::newRow("empty") << QString() << DisplayNameProblem::None;
        QTest::newRow("Chinese") << u"一号梯"_s << DisplayNameProblem::None;
        // Two bytes per Chinese character: 32 fit, 33 do not.
        QTest::newRow("64 bytes") << QString(32, u'梯') << DisplayNameProblem::None;
        // 33 characters × 2 bytes = 66, two over the limit, so the name is TooLong although every
        // character is encodable.
        QTest::newRow("66 bytes") << QString(33, u'梯') << DisplayNameProblem::TooLong;
        // ASCII takes one byte per character, so 65 letters are one byte over.
        QTest::newRow("65 ASCII bytes") << QString(65, u'a') << DisplayNameProblem::TooLong;
        // The first character fits, but the emoji has no code page 936 form, which makes the whole
        // name NotStorable.
        QTest::newRow("an emoji") << u"梯🛗"_s << DisplayNameProblem::NotStorable;
        QTest::newRow("Korean") << u"엘리베이터"_s << DisplayNameProblem::NotStorable;
        // 0xD800 is a high surrogate with no low one after it, so it is no character at all and
        // cannot be encoded either.
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << DisplayNameProblem::NotStorable;
    }

    void problems()
    {
        QFETCH(QString, name);
        QFETCH(DisplayNameProblem, problem);
        QCOMPARE(displayNameProblem(name), problem);
    }

    // The one label every message of the window gives a display.
    void labels_data()
    {
        // The language decides the brackets around the MAC: full-width ones with no space in
        // Chinese, a space and ASCII parentheses in English.
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("name and MAC") << Language::Chinese << u"1号梯"_s << u"1号梯（00-1A-2B-3C-4D-5E）"_s;
        QTest::newRow("in English") << Language::English << u"1号梯"_s << u"1号梯 (00-1A-2B-3C-4D-5E)"_s;
        // A name that is empty, or empty after trimming, leaves the MAC text alone as the label.
        QTest::newRow("no name") << Language::Chinese << QString() << u"00-1A-2B-3C-4D-5E"_s;
        QTest::newRow("only white space") << Language::Chinese << u" \t "_s << u"00-1A-2B-3C-4D-5E"_s;
        // Leading and trailing white space goes, and the inner run of CR, LF and space becomes one
        // space.
        QTest::newRow("white space simplified")
            << Language::Chinese << u" 大堂\r\n 东 "_s << u"大堂 东（00-1A-2B-3C-4D-5E）"_s;
        // A "%2" in the name comes through literally and is not replaced by the MAC or anything
        // else.
        QTest::newRow("a placeholder in the name stays")
            << Language::Chinese << u"%2号梯"_s << u"%2号梯（00-1A-2B-3C-4D-5E）"_s;
    }

    void labels()
    {
        QFETCH(Language, language);
        QFETCH(QString, name);
        QFETCH(QString, label);
        useLanguage(language);
        // The name goes in as code page 936 bytes and the MAC as six raw bytes, and the label
        // shows the MAC as dash-separated uppercase hex.
        QCOMPARE(displayLabel(Cp936::encode(name), QByteArray::fromHex("001A2B3C4D5E")), label);
        // The language is a process-wide setting, so it goes back to Chinese, which the other rows
        // and tests expect.
        useLanguage(Language::Chinese);
    }
};

QTEST_GUILESS_MAIN(TestDisplayName)
#include "test_displayname.moc"
