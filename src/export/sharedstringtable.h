#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QStringView>

#include <unordered_set>
#include <vector>

namespace quenvo {

// The shared string table of an .xls workbook: each distinct text is stored once, and
// cells refer to it by index. The texts are kept only in the form the table writes them,
// which takes a fraction of the memory of a string-keyed map.
class SharedStringTable final
{
public:
    SharedStringTable();
    Q_DISABLE_COPY_MOVE(SharedStringTable)

    // The index of `text`, added on its first use; every call counts one cell.
    quint32 add(QStringView text);

    // The SST record with its CONTINUE records, then the EXTSST record that indexes it,
    // for a table that starts `streamOffset` bytes into the workbook stream.
    QByteArray records(quint32 streamOffset) const;

private:
    // Looks entries up by index or by their bytes.
    struct EntryHash
    {
        using is_transparent = void;
        const SharedStringTable *table;
        size_t operator()(quint32 index) const { return (*this)(table->entry(index)); }
        size_t operator()(QByteArrayView bytes) const { return qHash(bytes); }
    };
    struct EntryEqual
    {
        using is_transparent = void;
        const SharedStringTable *table;
        QByteArrayView bytes(quint32 index) const { return table->entry(index); }
        QByteArrayView bytes(QByteArrayView view) const { return view; }
        template <typename A, typename B> bool operator()(const A &a, const B &b) const
        {
            return bytes(a) == bytes(b);
        }
    };

    // Entry `index`: its character count, option byte and characters.
    QByteArrayView entry(quint32 index) const;

    QByteArray m_entries;
    std::vector<qsizetype> m_entryEnds;
    std::unordered_set<quint32, EntryHash, EntryEqual> m_indexes;
    QByteArray m_candidate;
    quint32 m_cellCount = 0;
};

} // namespace quenvo
