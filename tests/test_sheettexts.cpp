// Every index, width and count must come out as reading the cells in order finds them,
// and a failure must be the first in the sheet.
#include "export/sheettexts.h"

#include <QHash>
#include <QTest>

#include <vector>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int Columns = 9;

// A row's texts: some never recur, some recur every few hundred rows, some in every row;
// Chinese and Latin-1 texts beside ASCII; now and then a text long enough to fill a batch,
// and a row with no text at all.
std::vector<QString> sheetTexts(int rows)
{
    std::vector<QString> texts;
    texts.reserve(std::size_t(rows) * Columns);
    for (int row = 0; row < rows; ++row) {
        if (row % 1000 == 999) {
            texts.insert(texts.end(), Columns, QString());
            continue;
        }
        texts.push_back(QString::number(row));
        texts.push_back(u"%1号楼梯楼显"_s.arg(row % 300));
        texts.push_back(u"10.%1.%2.%3"_s.arg(row >> 16).arg((row >> 8) & 255).arg(row & 255));
        texts.push_back(u"FD-300A"_s);
        texts.push_back(row % 3 ? u"关闭"_s : u"开启"_s);
        texts.push_back(QString::number(0x1A2B000000 + row, 16).toUpper());
        texts.push_back(u"255.0.0.0"_s);
        texts.push_back(u"Étage %1"_s.arg(row % 7));
        texts.push_back(row % 5000 == 0 ? QString(30000 + row % 7, QChar(u'梯')) : u"x"_s);
    }
    return texts;
}

// Counting the rows the readers were asked for.
SheetRows rowsOf(const std::vector<QString> &texts, qint64 &rowsRead)
{
    return {qsizetype(texts.size() / Columns), Columns, [&texts, &rowsRead]() -> SheetRowReader {
                return [&texts, &rowsRead](qsizetype row, std::span<QAnyStringView> cells) {
                    ++rowsRead;
                    for (int column = 0; column < Columns; ++column)
                        cells[std::size_t(column)] = texts[std::size_t(row) * Columns + std::size_t(column)];
                };
            }};
}

} // namespace

class TestSheetTexts : public QObject
{
    Q_OBJECT

private slots:
    void asOneThreadReadingInOrder_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("small sheet") << 1000;
        QTest::newRow("full sheet") << 65536;
    }

    void asOneThreadReadingInOrder()
    {
        QFETCH(int, rows);
        const std::vector<QString> texts = sheetTexts(rows);
        // Indexes in the order of first use, and widths measured cell by cell.
        QHash<QString, quint32> firstUse;
        std::vector<quint32> expected;
        ColumnWidths expectedWidths(Columns);
        qint64 expectedCount = 0;
        quint32 expectedLastRow = 0;
        for (std::size_t cell = 0; cell < texts.size(); ++cell) {
            if (texts[cell].isEmpty()) {
                expected.push_back(SheetTexts::Blank);
                continue;
            }
            const auto known = firstUse.constFind(texts[cell]);
            const quint32 index = known != firstUse.cend() ? *known : quint32(firstUse.size());
            if (known == firstUse.cend())
                firstUse.insert(texts[cell], index);
            expected.push_back(index);
            expectedWidths.add(int(cell % Columns), texts[cell]);
            ++expectedCount;
            expectedLastRow = quint32(cell / Columns);
        }

        qint64 rowsRead = 0;
        const SheetRows sheet = rowsOf(texts, rowsRead);
        SharedStringTable table;
        SheetTexts found(sheet);
        QVERIFY(readSheetTexts(sheet, 14, table, found));

        QCOMPARE(rowsRead, qint64(rows));
        for (std::size_t cell = 0; cell < texts.size(); ++cell) {
            if (found.indexes[cell] != expected[cell])
                QFAIL(qPrintable(u"cell %1 (\"%2\"): index %3, not %4"_s.arg(cell)
                                     .arg(texts[cell].left(20))
                                     .arg(found.indexes[cell])
                                     .arg(expected[cell])));
        }
        for (int column = 0; column < Columns; ++column)
            QCOMPARE(found.widths.of(column), expectedWidths.of(column));
        QCOMPARE(found.count, expectedCount);
        QCOMPARE(found.range.firstRow, 0u);
        QCOMPARE(found.range.lastRow, expectedLastRow);
        QCOMPARE(found.range.firstColumn, quint16(0));
        QCOMPARE(found.range.lastColumn, quint16(Columns - 1));
    }

    // Of several cells too long for a sheet, the first in the sheet is the failure.
    void theFirstTooLongCellIsTheFailure_data()
    {
        QTest::addColumn<QList<int>>("longRows");
        QTest::addColumn<int>("failingRow");
        QTest::newRow("one cell") << QList<int>{300} << 300;
        QTest::newRow("neighbouring blocks") << QList<int>{520, 300} << 300;
        QTest::newRow("three neighbouring blocks") << QList<int>{600, 300, 10} << 10;
        QTest::newRow("far apart") << QList<int>{60000, 40000} << 40000;
        QTest::newRow("in the last row") << QList<int>{65535} << 65535;
    }

    void theFirstTooLongCellIsTheFailure()
    {
        QFETCH(QList<int>, longRows);
        QFETCH(int, failingRow);
        std::vector<QString> texts = sheetTexts(65536);
        for (const int row : longRows)
            texts[std::size_t(row) * Columns + 3] = QString(MaxCellTextLength + 1, u'x');
        qint64 rowsRead = 0;
        const SheetRows sheet = rowsOf(texts, rowsRead);
        SharedStringTable table;
        SheetTexts found(sheet);
        const SaveOutcome read = readSheetTexts(sheet, 14, table, found);
        QVERIFY(!read);
        QCOMPARE(read.failure().kind, SaveFailure::Kind::CellTooLong);
        QCOMPARE(read.failure().cellRow, qsizetype(failingRow));
        QCOMPARE(read.failure().cellColumn, 3);
    }
};

QTEST_GUILESS_MAIN(TestSheetTexts)
#include "test_sheettexts.moc"
