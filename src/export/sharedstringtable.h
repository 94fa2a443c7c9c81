#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace quenvo {

// The shared string table of an .xls workbook: each distinct text is stored once, and
// cells refer to it by index.
class SharedStringTable final
{
public:
    // The index of `text`, added on its first use; every call counts one cell.
    quint32 add(const QString &text);

    // The SST record with its CONTINUE records, then the EXTSST record that indexes it,
    // for a table that starts `streamOffset` bytes into the workbook stream.
    QByteArray records(quint32 streamOffset) const;

private:
    QHash<QString, quint32> m_indexes;
    std::vector<QString> m_strings;
    quint32 m_cellCount = 0;
};

} // namespace quenvo
