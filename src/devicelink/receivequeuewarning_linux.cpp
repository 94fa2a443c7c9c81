/*
 * Builds the Linux texts shown when the receive queue is smaller than asked for or replies were
 * lost. Both point to raising net.core.rmem_max with sysctl.
 */
#include "devicelink/receivequeuewarning.h"

#include <QCoreApplication>

namespace quenvo {

std::optional<QString> receiveQueueWarning(int requested, int granted)
{
    // Halving undoes the doubled report: asking 4194304 and granted 4194304, reported as 8388608,
    // gives no warning; a report of 425984 holds 212992, so it warns of 208 KiB against 4096.
    const qint64 holds = granted / 2;
    if (requested <= 0 || holds >= requested)
        return std::nullopt;
    // The system caps every request at net.core.rmem_max; raising the cap is the fix.
    return QCoreApplication::translate("ReceiveQueue",
                                       "接收队列只有 %1 KiB（请求 %2 KiB）：大量设备同时应答时会丢失应答。"
                                       "修复：sysctl -w net.core.rmem_max=%3（需要 root）；"
                                       "安装包在 /usr/lib/sysctl.d/ 中附带此设置，开机时生效。")
        .arg(holds / 1024)
        .arg(requested / 1024)
        .arg(requested);
}

QString droppedRepliesNotice(qint64 dropped, int queueRequest)
{
    return QCoreApplication::translate(
               "ReceiveQueue", "本次搜索丢失了 %1 个应答（接收队列已满），列表不完整：请再搜索一次。"
                               "经常发生时加大接收队列：sysctl -w net.core.rmem_max=%2（需要 root）。")
        .arg(dropped)
        .arg(queueRequest);
}

} // namespace quenvo
