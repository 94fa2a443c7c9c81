// Text laid out in terminal columns, as --help prints it: Chinese characters take two
// columns, lines break between words or between Chinese characters and never inside a
// word, and option descriptions line up beside their names or go under them.
#include "cli/terminal.h"
#include "cli/texttable.h"

#include <QTest>

#include <pty.h>
#include <unistd.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

using Definitions = QList<std::pair<QString, QString>>;

class TestTextTable final : public QObject
{
    Q_OBJECT

private slots:
    // Chinese widths need a UTF-8 character type, whatever the test's locale.
    void initTestCase() { useUtf8CharacterType(); }

    void wrappedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("indent");
        QTest::addColumn<QString>("laidOut");

        // "  one two" takes 9 columns; adding " three" would make 15, which is more than 10, so
        // "three" starts a new line.
        QTest::newRow("breaks between words") << u"one two three"_s << 10 << 2 << u"  one two\n  three\n"_s;
        // "  one two" takes exactly 9 columns, so a width of 9 still fits it on one line.
        QTest::newRow("fits exactly") << u"one two"_s << 9 << 2 << u"  one two\n"_s;
        // A CSV header or a long word runs over rather than being split.
        QTest::newRow("CSV header wider than the line")
            << u"header: number,name,ip,mac,gateway,dhcp,model,mask,interface and more"_s << 40 << 2
            << u"  header:\n  number,name,ip,mac,gateway,dhcp,model,mask,interface\n  and more\n"_s;
        // The 20-letter word is wider than 12 columns and is left whole on its own line.
        QTest::newRow("long word at the start")
            << u"supercalifragilistic word"_s << 12 << 0 << u"supercalifragilistic\nword\n"_s;
        // Width 10 with indent 2 leaves 8 columns, which is four Chinese characters; so nine
        // characters split 4, 4, 1.
        QTest::newRow("Chinese takes two columns")
            << u"搜索网段列出显示器"_s << 10 << 2 << u"  搜索网段\n  列出显示\n  器\n"_s;
        // Six columns fit three characters, so "一二三" would fit, but "，" may not start a line; "三"
        // moves down with it.
        QTest::newRow("closing punctuation never begins a line")
            << u"一二三，四"_s << 8 << 2 << u"  一二\n  三，四\n"_s;
        // "一二（" would fit in six columns, but the bracket may not end a line, so it moves down
        // with "三）".
        QTest::newRow("opening bracket never ends a line")
            << u"一二（三）"_s << 6 << 0 << u"一二\n（三）\n"_s;
        QTest::newRow("Latin word inside Chinese stays whole")
            << u"使用 --allow-conflict 放行"_s << 12 << 0 << u"使用\n--allow-conflict\n放行\n"_s;
        QTest::newRow("line feed starts a line")
            << u"first\nnumber,name"_s << 80 << 2 << u"  first\n  number,name\n"_s;
        QTest::newRow("empty line stays empty") << u"a\n\nb"_s << 80 << 2 << u"  a\n\n  b\n"_s;
    }

    void wrappedText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, indent);
        QFETCH(QString, laidOut);
        QCOMPARE(quenvo::wrappedText(text, width, indent), laidOut);
    }

    void definitionList_data()
    {
        QTest::addColumn<Definitions>("rows");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("nameColumns");
        QTest::addColumn<QString>("laidOut");

        const Definitions options = {
            {u"-h, --help"_s, u"Show this help."_s},
            {u"--wait <seconds>"_s, u"How long the search that finds the displays collects replies."_s},
        };
        // The longest name, "--wait <seconds>", is 16 columns. With an indent of 2 and a gap of 2,
        // every description starts at column 20.
        QTest::newRow("120 columns: beside")
            << options << 120 << 0
            << u"  -h, --help        Show this help.\n"
               "  --wait <seconds>  How long the search that finds the displays collects replies.\n"_s;
        // At 60 columns the description has 40 columns: "How long the search that finds the" takes
        // 34, and " displays" would bring it to 43.
        QTest::newRow("60 columns: beside, wrapped in its column")
            << options << 60 << 0
            << u"  -h, --help        Show this help.\n"
               "  --wait <seconds>  How long the search that finds the\n"
               "                    displays collects replies.\n"_s;
        // Here the description would get only 20 columns, so each one goes under its name,
        // indented 6.
        QTest::newRow("40 columns: under the names") << options << 40 << 0
                                                     << u"  -h, --help\n"
                                                        "      Show this help.\n"
                                                        "  --wait <seconds>\n"
                                                        "      How long the search that finds the\n"
                                                        "      displays collects replies.\n"_s;
        // nameColumns 16 pads "MAC" as if it were as wide as the widest name in another list, so
        // its description starts at column 20 there too.
        QTest::newRow("lined up with a wider list") << Definitions{{u"MAC"_s, u"The display."_s}} << 80 << 16
                                                    << u"  MAC               The display.\n"_s;
        // 40 columns for the description: 20 Chinese characters, not 40.
        QTest::newRow("Chinese in the description column")
            << Definitions{{u"--wait"_s,
                            u"搜索显示器时收集应答的秒数（默认 2）。搜索显示器时收集应答的秒数。"_s}}
            << 50 << 0
            << u"  --wait  搜索显示器时收集应答的秒数（默认 2）。搜\n"
               "          索显示器时收集应答的秒数。\n"_s;
    }

    void definitionList()
    {
        QFETCH(Definitions, rows);
        QFETCH(int, width);
        QFETCH(int, nameColumns);
        QFETCH(QString, laidOut);
        // The indent is always 2 here; only the width and the name columns vary.
        QCOMPARE(quenvo::definitionList(rows, width, 2, nameColumns), laidOut);
    }

    // The width comes from the terminal standard output shows on, and is 80 for a pipe.
    void terminalColumns_data()
    {
        QTest::addColumn<int>("columns"); // 0: standard output is a pipe
        QTest::addColumn<int>("expected");
        QTest::newRow("pipe") << 0 << 80;
        QTest::newRow("terminal of 40") << 40 << 40;
        QTest::newRow("terminal of 120") << 120 << 120;
    }

    void terminalColumns()
    {
        QFETCH(int, columns);
        QFETCH(int, expected);
        // -1 marks a descriptor that was never opened, so the closing loop skips it.
        int controller = -1;
        int terminal = -1;
        int pipeEnds[2] = {-1, -1};
        if (columns > 0) {
            winsize size{};
            size.ws_col = ushort(columns);
            size.ws_row = 24;
            // The winsize handed to openpty sets the terminal's column count, which
            // terminalColumns should read back.
            QVERIFY(::openpty(&controller, &terminal, nullptr, nullptr, &size) == 0);
        } else {
            QVERIFY(::pipe(pipeEnds) == 0);
        }
        // Flushed before redirecting, so text already buffered still goes to the real output and
        // not into the pty or pipe.
        std::fflush(stdout);
        const int savedOutput = ::dup(STDOUT_FILENO);
        ::dup2(columns > 0 ? terminal : pipeEnds[1], STDOUT_FILENO);
        // Measured while standard output points at the pty or the pipe; output is restored before
        // any check can return early.
        const int measured = quenvo::terminalColumns();
        ::dup2(savedOutput, STDOUT_FILENO);
        for (const int fd : {savedOutput, controller, terminal, pipeEnds[0], pipeEnds[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
        // Compared only after the descriptors are closed, so a failure neither leaks them nor
        // writes its report into the pipe.
        QCOMPARE(measured, expected);
    }
};

QTEST_GUILESS_MAIN(TestTextTable)
#include "test_texttable.moc"
