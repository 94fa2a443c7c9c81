// How long a header click takes to sort a long device table: the rows are listed as
// replies list them, then sorted by a click on a column header (bytes compared unsigned,
// empty keys first). The floor, measured in the same run, is a plain std::stable_sort of
// the same keys with the same comparison, without moving any row.
//
//   bench_table [DEVICES]     100000 unless told
#include "devicelist/devicetablemodel.h"
#include "sampletable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// The best of a few runs: other work on the machine only ever adds time.
constexpr int Runs = 5;

struct Column
{
    int column;
    const char *name;
};
constexpr Column Columns[] = {{NumberColumn, "序号 (number)"},
                              {NameColumn, "设备名称 (name)"},
                              {IpColumn, "设备IP地址 (IP)"},
                              {DhcpColumn, "DHCP (few keys)"}};

bool bytesBefore(const QByteArray &left, const QByteArray &right)
{
    const int order =
        std::memcmp(left.data(), right.data(), std::size_t(std::min(left.size(), right.size())));
    return order != 0 ? order < 0 : left.size() < right.size();
}

// The table's comparison: empty keys first when ascending, then bytes as unsigned values.
bool keyLess(const QByteArray &left, const QByteArray &right, bool ascending)
{
    if (left.isEmpty() || right.isEmpty())
        return left.isEmpty() != right.isEmpty() && left.isEmpty() == ascending;
    return ascending ? bytesBefore(left, right) : bytesBefore(right, left);
}

// Lists every device of `table` into a fresh model, as replies would.
void listAll(DeviceTableModel &model, const std::vector<DeviceRowCells> &table)
{
    model.startSearch();
    for (std::size_t row = 1; row < table.size(); ++row)
        model.listDevice(table[row]);
    model.showListedRows();
}

// A first click sorts ascending, a second one descending.
double headerClickMs(const std::vector<DeviceRowCells> &table, int column, bool secondClick)
{
    double best = 1e300;
    for (int run = 0; run < Runs; ++run) {
        DeviceTableModel model;
        listAll(model, table);
        if (secondClick)
            model.sortByHeaderClick(column, false);
        QElapsedTimer timer;
        timer.start();
        model.sortByHeaderClick(column, false);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

double floorMs(const std::vector<DeviceRowCells> &table, int column, bool secondClick)
{
    double best = 1e300;
    for (int run = 0; run < Runs; ++run) {
        // The keys in the order the rows stand in when the click comes, empty rows included.
        std::vector<QByteArray> keys;
        keys.reserve(std::max<std::size_t>(table.size() - 1, DeviceTableModel::EmptyRowCount));
        for (std::size_t row = 1; row < table.size(); ++row)
            keys.push_back(table[row][column]);
        while (keys.size() < DeviceTableModel::EmptyRowCount)
            keys.emplace_back();
        if (secondClick)
            std::stable_sort(keys.begin(), keys.end(), [](auto &a, auto &b) { return keyLess(a, b, true); });
        QElapsedTimer timer;
        timer.start();
        std::stable_sort(keys.begin(), keys.end(), [&](const QByteArray &a, const QByteArray &b) {
            return keyLess(a, b, !secondClick);
        });
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int devices = 100000;
    if (app.arguments().size() > 1) {
        bool ok = false;
        devices = app.arguments().at(1).toInt(&ok);
        if (!ok || devices < 0) {
            std::fprintf(stderr, "usage: bench_table [DEVICES]\n");
            return 2;
        }
    }
    const std::vector<DeviceRowCells> table = sampleTable(devices);

    QTextStream out(stdout);
    out << "Sorting " << devices << " listed rows by a header click; best of " << Runs << " runs.\n"
        << "floor: std::stable_sort of the same keys alone. ratio: header click / floor.\n\n";
    out << qSetFieldWidth(24) << Qt::left << "column" << qSetFieldWidth(12) << "click" << Qt::right
        << "header click"
        << "floor"
        << "ratio" << qSetFieldWidth(0) << Qt::endl;
    for (const Column &c : Columns) {
        for (const bool second : {false, true}) {
            const double ours = headerClickMs(table, c.column, second);
            const double floor = floorMs(table, c.column, second);
            out << qSetFieldWidth(24) << Qt::left << QString::fromUtf8(c.name) << qSetFieldWidth(12)
                << (second ? "descending" : "ascending") << Qt::right
                << QString::number(ours, 'f', 1) + u" ms"_s << QString::number(floor, 'f', 1) + u" ms"_s
                << QString::number(ours / floor, 'f', 2) + u'x' << qSetFieldWidth(0) << Qt::endl;
        }
    }
    return 0;
}
