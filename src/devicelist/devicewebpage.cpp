#include "devicelist/devicewebpage.h"

#include <QByteArrayList>

namespace quenvo {

std::optional<QUrl> deviceWebPageUrl(QByteArrayView ipCell)
{
    const QByteArrayList parts = ipCell.toByteArray().split('.');
    if (parts.size() != 4)
        return std::nullopt;
    QStringList octets;
    for (const QByteArray &part : parts) {
        const bool digitsOnly =
            std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (part.isEmpty() || part.size() > 3 || !digitsOnly || part.toInt() > 255)
            return std::nullopt;
        octets.append(QString::number(part.toInt()));
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(octets.join(u'.'));
    return url;
}

} // namespace quenvo
