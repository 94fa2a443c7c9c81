#pragma once

#include "devicelink/localinterface.h"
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
    DeviceRowCells cells; // code page 936, the number column empty
    // The laptop's interface the reply came in on, when known.
    std::optional<LocalInterface> arrivedOn;

    QString macText() const;
};

// The report a received datagram carries, or none when it is no search reply.
std::optional<DisplayReport> readDisplayReport(QByteArrayView datagram);

} // namespace quenvo
