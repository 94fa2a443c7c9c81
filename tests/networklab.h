#pragma once

#include "devsimprocess.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

// Runs a command to its end; the reason when it did not succeed.
std::optional<QString> runCommand(const QString &program, const QStringList &arguments,
                                  QByteArray *output = nullptr, int timeoutMs = 10000);

// Network namespaces and the simulators in them, all gone again when the object is,
// whether the run passed or failed. Every namespace is named <prefix><pid>-<role>: runs
// never collide, and the leftovers of a run that died can be told by their process id.
class NetworkLab final
{
public:
    explicit NetworkLab(const QString &prefix);
    ~NetworkLab() { tearDown(); }
    Q_DISABLE_COPY_MOVE(NetworkLab)

    QString name(const QString &role) const { return m_prefix + role; }

    std::optional<QString> addNamespace(const QString &role);
    // `ip -n <namespace> ...`
    std::optional<QString> ip(const QString &role, const QStringList &arguments);
    // Runs the simulator in a namespace and waits until it listens.
    DevsimProcess *startSimulator(const QString &role, const QStringList &arguments);
    // Moves the calling thread, and so every thread and socket it creates afterwards,
    // into the namespace.
    bool enter(const QString &role);
    void tearDown();

    // Namespaces named with `prefix` left by runs whose process is gone, with whatever
    // still runs in them.
    static void removeLeftovers(const QString &prefix);

private:
    const QString m_prefix;
    QStringList m_namespaces;
    std::map<QString, std::unique_ptr<DevsimProcess>> m_simulators;
    int m_home = -1;
};
