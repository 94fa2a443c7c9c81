/*
 * Creates network namespaces with the ip tool, runs simulators inside them and moves the calling
 * thread between them. runCommand is the shared way to run each ip command; it returns a failure
 * as text, and an empty optional means success. A NetworkLab records each namespace it added and
 * each simulator it started. tearDown then returns the thread to its first namespace, destroys the
 * simulators and deletes the namespaces, in that order. The static removeLeftovers deletes
 * namespaces whose embedded process id no longer belongs to a running copy of this program.
 */
#include "networklab.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Runs a command to its end; the reason when it did not succeed.
std::optional<QString> runCommand(const QString &program, const QStringList &arguments, QByteArray *output,
                                  int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    const QString command = program + u' ' + arguments.join(u' ');
    // A command that times out is killed and reaped before the reason is built; a program that
    // cannot start also lands here, and the error tells the two apart.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
        return command + u": "_s +
               (process.error() == QProcess::FailedToStart ? u"cannot run"_s : u"timed out"_s);
    }
    // Standard output is handed over before the exit status is checked, so the caller gets it even
    // from a failed command.
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return command + u": "_s + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return std::nullopt;
}

namespace {

// Whether `pid` is a live copy of this program: a process that has died but was not yet
// reaped, or whose number now belongs to another program, left its namespaces behind.
bool isRunningTest(const QString &pid)
{
    // "<pid> (<name>) <state> ...": the name may hold spaces and parentheses.
    struct Status
    {
        QByteArray name;
        char state = 0;
    };
    const auto statusOf = [](const QString &path) {
        QFile file(path);
        const QByteArray line = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The last ")" is used because the name may contain one: "123 (a) b) S 1" gives name "a)
        // b" and state 'S'.
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        // The state letter sits one space after ")", so close + 2 must still lie inside the line.
        if (open < 0 || close < open || close + 2 >= line.size())
            return Status{};
        return Status{line.mid(open + 1, close - open - 1), line[close + 2]};
    };
    const Status other = statusOf(u"/proc/"_s + pid + u"/stat"_s);
    // A stat file that is missing or unreadable gives state 0, so a vanished process counts as not
    // running.
    return other.state != 0 && other.state != 'Z' && other.name == statusOf(u"/proc/self/stat"_s).name;
}

bool enterNamespace(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // setns switches only the calling thread's network namespace.
    const bool entered = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return entered;
}

} // namespace

// With prefix "lab-" and pid 4321, the prefix becomes "lab-4321-" and name("a") is "lab-4321-a".
NetworkLab::NetworkLab(const QString &prefix)
    : m_prefix(prefix + QString::number(QCoreApplication::applicationPid()) + u'-')
{}

std::optional<QString> NetworkLab::addNamespace(const QString &role)
{
    if (auto failure = runCommand(u"ip"_s, {u"netns"_s, u"add"_s, name(role)}))
        return failure;
    // A namespace is recorded only once it exists, so tearDown deletes only what was added; it
    // stays recorded even if bringing lo up fails.
    m_namespaces.append(name(role));
    return ip(role, {u"link"_s, u"set"_s, u"lo"_s, u"up"_s});
}

std::optional<QString> NetworkLab::ip(const QString &role, const QStringList &arguments)
{
    return runCommand(u"ip"_s, QStringList{u"-n"_s, name(role)} + arguments);
}

DevsimProcess *NetworkLab::startSimulator(const QString &role, const QStringList &arguments)
{
    // Starting a role again replaces its entry, and destroying the old DevsimProcess stops that
    // simulator.
    auto &simulator = m_simulators[role];
    simulator = std::make_unique<DevsimProcess>();
    // Running through "ip netns exec" places the simulator in the role's namespace while the test
    // process stays where it is.
    const QStringList command{u"netns"_s, u"exec"_s, name(role), QStringLiteral(QUENVO_DEVSIM)};
    return simulator->start(u"ip"_s, command + arguments) ? simulator.get() : nullptr;
}

bool NetworkLab::enter(const QString &role)
{
    // The starting namespace is opened only on the first enter, so tearDown returns the thread to
    // where it was before any enter.
    if (m_home < 0)
        m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    return enterNamespace(u"/run/netns/"_s + name(role));
}

void NetworkLab::tearDown()
{
    if (m_home >= 0) {
        ::setns(m_home, CLONE_NEWNET);
        ::close(m_home);
        m_home = -1;
    }
    // Destroying the simulators kills them before their namespaces are deleted.
    m_simulators.clear();
    for (const QString &ns : std::as_const(m_namespaces))
        runCommand(u"ip"_s, {u"netns"_s, u"del"_s, ns});
    m_namespaces.clear();
}

void NetworkLab::removeLeftovers(const QString &prefix)
{
    QByteArray listing;
    // If the listing fails, cleanup ends quietly.
    if (runCommand(u"ip"_s, {u"netns"_s, u"list"_s}, &listing))
        return;
    for (const QByteArray &line : listing.split('\n')) {
        // A listing line may carry more after a space; only its first word is the namespace name.
        const QString ns = QString::fromLocal8Bit(line.split(' ').first());
        if (!ns.startsWith(prefix))
            continue;
        // With prefix "lab-", the namespace "lab-4321-a" yields the pid "4321".
        const QString pid = ns.mid(prefix.size()).section(u'-', 0, 0);
        if (pid.isEmpty() || isRunningTest(pid))
            continue;
        QByteArray pids;
        runCommand(u"ip"_s, {u"netns"_s, u"pids"_s, ns}, &pids);
        // Every process still inside is killed before the namespace is deleted.
        for (const QByteArray &leftover : pids.split('\n')) {
            if (const int id = leftover.trimmed().toInt(); id > 0)
                ::kill(id, SIGKILL);
        }
        runCommand(u"ip"_s, {u"netns"_s, u"del"_s, ns});
    }
}
