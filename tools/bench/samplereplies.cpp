/*
 * Builds `count` fake search replies, each a JSON object of one display's settings, encoded as GBK
 * and wrapped by buildDeviceFrame with that display's MAC. The index i alone sets the name,
 * address and MAC, so the same count always gives the same replies.
 */
#include "samplereplies.h"

#include "devicelink/deviceframe.h"

#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace quenvo {

std::vector<QByteArray> sampleReplies(int count, SampleNames names)
{
    std::vector<QByteArray> replies;
    replies.reserve(count);
    QStringEncoder gbk("GBK");
    for (int i = 0; i < count; ++i) {
        // Forty floors per building: i = 41 gives building 2, floor 2.
        const QString name =
            (names == SampleNames::BuildingFirst ? u"%1号楼东侧乘客电梯%2层楼层显示器（主控制柜旁）"_s
                                                 : u"东侧乘客电梯楼层显示器（主控制柜旁）%1号楼%2层"_s)
                .arg(i / 40 + 1)
                .arg(i % 40 + 1);
        QString json =
            uR"({"CMD":"ReSearch","DevInfo":{"DevName":"%1","DevIP":"10.%2.%3.%4","GATE":"10.0.0.1",)"
            uR"("DHCP":"%5","DevType":"FD-300A-LCD-10.4","DevMGW":"255.0.0.0"}})"_s.arg(name)
                .arg((i >> 16) & 255)
                .arg((i >> 8) & 255)
                .arg(i & 255)
                .arg(i % 2);
        if (i % 4 == 0) {
            QString escaped;
            for (const QChar c : name)
                escaped += c.unicode() < 0x80 ? QString(c) : u"\\u%1"_s.arg(c.unicode(), 4, 16, QChar(u'0'));
            json.replace(name, escaped);
        }
        // Three fixed bytes, then i's low three bytes from high to low.
        const QByteArray mac = QByteArray("\x00\x1A\x2B", 3) + char(i >> 16) + char(i >> 8) + char(i);
        replies.push_back(buildDeviceFrame(mac, QByteArray(gbk.encode(json))));
    }
    return replies;
}

} // namespace quenvo
