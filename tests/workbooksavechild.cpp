// Saves a made-up table in a process of its own, so that test_workbook can kill a save
// half-way or run one without root's rights:
//
//   workbook_save_child FILE DEVICES [--file-size-limit BYTES] [--kill-at-row N] [--as-nobody]
//
// --file-size-limit makes the system kill the process (SIGXFSZ) at its first write past
// that size; --kill-at-row kills it (SIGKILL) when the save reads that row; --as-nobody
// drops root's rights first. Prints the reason when the save fails and exits with 1.
#include "export/saveworkbook.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace quenvo;

namespace {

constexpr uid_t NobodyId = 65534;

void fillRow(qsizetype row, QByteArray &number, std::span<QAnyStringView> cells)
{
    number = QByteArray::number(row);
    std::fill(cells.begin(), cells.end(), QAnyStringView());
    cells[0] = QLatin1StringView(number);
    cells[1] = "Floor display";
    cells[2] = "192.168.1.80";
    cells[3] = "00-1A-2B-3C-4D-5E";
    cells[7] = "001A2B3C4D5E";
    cells[8] = "255.255.255.0";
}

bool dropRootRights()
{
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(NobodyId) == 0 && setuid(NobodyId) == 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    qsizetype killAtRow = -1;
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        if (arguments[i] == u"--file-size-limit" && i + 1 < arguments.size()) {
            // The default action of SIGXFSZ ends the process; no core file is left behind.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            const rlim_t bytes = arguments[++i].toULongLong();
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
        } else if (arguments[i] == u"--kill-at-row" && i + 1 < arguments.size()) {
            killAtRow = arguments[++i].toLongLong();
        } else if (arguments[i] == u"--as-nobody") {
            if (!dropRootRights())
                return 2;
        } else {
            return 2;
        }
    }

    const SheetRows rows{arguments[2].toLongLong() + 1, 9, [killAtRow]() -> SheetRowReader {
                             auto number = std::make_shared<QByteArray>();
                             return [killAtRow, number](qsizetype row, std::span<QAnyStringView> cells) {
                                 if (row == killAtRow)
                                     std::raise(SIGKILL);
                                 fillRow(row, *number, cells);
                             };
                         }};
    if (const SaveOutcome saved = saveTableAsWorkbook(arguments[1], rows); !saved) {
        std::printf("%s\n", qPrintable(saveFailureText(saved.failure())));
        return 1;
    }
    return 0;
}
