#pragma once

#include <QByteArray>
#include <QString>

namespace quenvo {

class DeviceTableModel;

// The table's filter: a row is shown when its display's name, IP address, MAC address or
// model holds the typed text, whatever the case. A MAC is also found from its digits
// typed with other separators or none ("4d5e", "4D:5E"). An empty filter shows every row;
// a row that holds no display is shown only then.
class DeviceFilter final
{
public:
    DeviceFilter() = default;
    explicit DeviceFilter(const QString &text);

    bool isEmpty() const { return m_text.isEmpty(); }
    bool matches(const DeviceTableModel &table, int row) const;

private:
    QString m_text; // without the blanks around it
    // The text's hex digits in lower case, when it holds nothing else but separators.
    QByteArray m_macDigits;
};

} // namespace quenvo
