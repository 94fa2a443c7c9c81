#include "devicelink/receivequeuewarning.h"

#include <QCoreApplication>

namespace quenvo {

std::optional<QString> receiveQueueWarning(int requested, int granted)
{
    // Windows reports the queue as granted and grants what is asked: no cap to raise.
    if (requested <= 0 || granted >= requested)
        return std::nullopt;
    return QCoreApplication::translate("ReceiveQueue",
                                       "接收队列只有 %1 KiB（请求 %2 KiB）：大量设备同时应答时会丢失应答。")
        .arg(granted / 1024)
        .arg(requested / 1024);
}

QString droppedRepliesNotice(qint64 dropped, int)
{
    // Windows has no cap on the queue: replies are lost when the computer is too busy to read them.
    return QCoreApplication::translate("ReceiveQueue",
                                       "本次搜索丢失了 %1 个应答（接收队列已满），列表不完整：请再搜索一次。"
                                       "经常发生时请先关闭占用处理器或网络的其他程序。")
        .arg(dropped);
}

} // namespace quenvo
