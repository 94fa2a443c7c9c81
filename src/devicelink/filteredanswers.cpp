/*
 * Builds what the window shows when the reverse-path filter dropped answers: one route command for
 * each name filteringInterfaces() returns, and the translated notice holding the drop count and
 * those commands.
 */
#include "devicelink/filteredanswers.h"

#include <QCoreApplication>

namespace quenvo {

QStringList filteredAnswersFixes(const QList<LocalInterface> &interfaces, const RoutingView &view,
                                 const QString &subnetPlaceholder, const QString &interfacePlaceholder)
{
    QStringList fixes;
    for (const QByteArray &name : filteringInterfaces(interfaces, view))
        fixes.append(routeFixCommand(subnetPlaceholder, name));
    // With no name found, a single command using the interface placeholder is given, so the list
    // is never empty.
    if (fixes.isEmpty())
        fixes.append(routeFixCommand(subnetPlaceholder, interfacePlaceholder.toLocal8Bit()));
    return fixes;
}

QString filteredAnswersNotice(qint64 dropped, const QStringList &fixes)
{
    // %1 takes the count and %2 the commands, one per line; "ReversePath" is the context the
    // translation is looked up under.
    return QCoreApplication::translate(
               "ReversePath",
               "本次搜索中本机的反向路径过滤（rp_filter）约丢弃了 %1 个应答：本机没有路由通往的网段中的设备"
               "的应答到不了本程序，列表不完整。修复（任何过滤模式下都有效）：在接设备的网卡上加一条到设备网"
               "段的"
               "路由（需要 root，网卡断开前有效）：\n%2")
        .arg(dropped)
        .arg(fixes.join(u'\n'));
}

} // namespace quenvo
