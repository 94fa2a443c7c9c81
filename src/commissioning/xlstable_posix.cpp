#include "commissioning/plantable.h"

#include "commissioning/xlsanswer.h"
#include "commissioning/xlsreaderprogram.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quenvo {

namespace {

// Far longer than any plan takes; the process also stops itself after 10 s of processor time.
constexpr std::chrono::seconds MaxReadTime{30};

// Reads the answer of the process until it is complete, wrong, the process closed its end,
// or the time is up. True unless the time ran out.
bool readAnswer(int pipe, XlsAnswerReader &reader)
{
    const auto deadline = std::chrono::steady_clock::now() + MaxReadTime;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wanted{pipe, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? false : true;
        const ssize_t read = ::read(pipe, buffer.data(), std::size_t(buffer.size()));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0 || !reader.add(QByteArrayView(buffer.constData(), read)))
            return true;
    }
}

PlanFailure readerFailed(const QString &why)
{
    return PlanFailure{0, QCoreApplication::translate("Plan", "cannot be read: %1").arg(why)};
}

} // namespace

PlanTableResult readXlsTable(int descriptor)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return failed(readerFailed(QCoreApplication::translate("Plan", "no pipe to the .xls reader")));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, descriptor, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray program = QFile::encodeName(xlsReaderProgram());
    char *const arguments[] = {const_cast<char *>(program.constData()), nullptr};
    char *const environment[] = {nullptr};
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, program.constData(), &actions, nullptr, arguments, environment);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        return failed(readerFailed(QCoreApplication::translate("Plan", "the .xls reader %1 cannot be started")
                                       .arg(QFile::decodeName(program))));
    }

    XlsAnswerReader reader;
    const bool inTime = readAnswer(pipe[0], reader);
    ::close(pipe[0]);
    // Whatever it is still doing is not wanted any more.
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!inTime)
        return failed(
            readerFailed(QCoreApplication::translate("Plan", "the .xls reader took longer than %1 s")
                             .arg(MaxReadTime.count())));
    PlanTableResult result = std::move(reader).result();
    // The answer ended early because the process died: FreeXL met what it cannot read.
    if (!result && WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL)
        return failed(readerFailed(
            QCoreApplication::translate("Plan", "the .xls reader stopped on this workbook (signal %1); it is "
                                                "damaged or no workbook")
                .arg(WTERMSIG(status))));
    return result;
}

} // namespace quenvo
