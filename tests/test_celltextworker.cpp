// A large sheet's cell texts go to the string table and the column widths on a thread of
// their own, in batches: every index and every width must come out as one thread reading
// the cells in order finds them.
#include "export/celltextworker.h"

#include <QHash>
#include <QTest>

#include <vector>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int Columns = 9;

// A row's texts: some never recur, some recur every few hundred rows, some in every row;
// Chinese and Latin-1 texts beside ASCII; now and then a text long enough to fill a batch.
std::vector<QString> sheetTexts(int rows)
{
    std::vector<QString> texts;
    texts.reserve(std::size_t(rows) * Columns);
    for (int row = 0; row < rows; ++row) {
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

} // namespace

class TestCellTextWorker : public QObject
{
    Q_OBJECT

private slots:
    void indexesAndWidthsAsInOrder_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("small sheet, looked up in place") << 2000;
        QTest::newRow("full sheet, on a thread of its own") << 65536;
    }

    void indexesAndWidthsAsInOrder()
    {
        QFETCH(int, rows);
        const std::vector<QString> texts = sheetTexts(rows);
        // Indexes in the order of first use, and widths measured cell by cell.
        QHash<QString, quint32> firstUse;
        std::vector<quint32> expected;
        ColumnWidths expectedWidths(Columns);
        for (std::size_t cell = 0; cell < texts.size(); ++cell) {
            const auto known = firstUse.constFind(texts[cell]);
            const quint32 index = known != firstUse.cend() ? *known : quint32(firstUse.size());
            if (known == firstUse.cend())
                firstUse.insert(texts[cell], index);
            expected.push_back(index);
            expectedWidths.add(int(cell % Columns), texts[cell]);
        }

        SharedStringTable table;
        table.reserve(qint64(texts.size()));
        ColumnWidths widths(Columns);
        std::vector<quint32> indexes(texts.size(), 0xFFFFFFFF);
        CellTextWorker worker(table, widths, qint64(texts.size()));
        for (std::size_t cell = 0; cell < texts.size(); ++cell)
            QVERIFY(worker.add(texts[cell], int(cell % Columns), &indexes[cell]));
        QVERIFY(worker.finish());

        for (std::size_t cell = 0; cell < texts.size(); ++cell) {
            if (indexes[cell] != expected[cell])
                QFAIL(qPrintable(u"cell %1 (\"%2\"): index %3, not %4"_s.arg(cell)
                                     .arg(texts[cell].left(20))
                                     .arg(indexes[cell])
                                     .arg(expected[cell])));
        }
        for (int column = 0; column < Columns; ++column)
            QCOMPARE(widths.of(column), expectedWidths.of(column));
    }

    // A save that stops half-way leaves the worker with batches in hand: it stops too.
    void stoppingHalfWayEndsTheWorker()
    {
        const std::vector<QString> texts = sheetTexts(65536);
        SharedStringTable table;
        ColumnWidths widths(Columns);
        std::vector<quint32> indexes(texts.size());
        {
            CellTextWorker worker(table, widths, qint64(texts.size()));
            for (std::size_t cell = 0; cell < texts.size() / 2; ++cell)
                QVERIFY(worker.add(texts[cell], int(cell % Columns), &indexes[cell]));
        }
        QVERIFY(table.size() > 0);
    }
};

QTEST_GUILESS_MAIN(TestCellTextWorker)
#include "test_celltextworker.moc"
