#pragma once

#include "devicelist/devicecolumns.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quenvo {

// What one display reported in answer to a search, as text, with the row cells the
// window would list for it.
struct DisplayReport
{
    QByteArray mac; // six raw bytes
    QString name;
    QString ip;
    QString mask;
    QString gateway;
    std::optional<bool> dhcp; // none when the reply did not say
    QString model;
    bool nameCut = false; // the name was too long and is cut: never send it back
    DeviceRowCells cells; // code page 936, the number column empty

    QString macText() const;
};

// The report a received datagram carries, or none when it is no search reply.
std::optional<DisplayReport> readDisplayReport(QByteArrayView datagram);

} // namespace quenvo
