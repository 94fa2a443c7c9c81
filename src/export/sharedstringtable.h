#pragma once

#include "export/workbookcontent.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quenvo {

// The most bytes a text of `textSize` characters takes in a shared string table: its
// character count and option byte, then one or two bytes a character.
constexpr qsizetype stringEntrySizeBound(qsizetype textSize)
{
    return 3 + 2 * textSize;
}

// The shared string table of an .xls workbook: each distinct text is stored once, and
// cells refer to it by index. The texts are kept only in the form the table writes them,
// side by side in index order in blocks that never move, and found again through a flat
// hash table whose slots hold each text's index: about ten bytes per text beyond the text
// itself, and nothing copied as the table grows. A QHash of views of the texts takes
// about forty, which puts a full sheet's save over its memory budget.
class SharedStringTable final
{
public:
    SharedStringTable();
    Q_DISABLE_COPY_MOVE(SharedStringTable)

    // Makes room for the texts of `cells` cells at once, so that a table filled from a
    // sheet of known size never grows its slots, each time finding every text again.
    void reserve(qint64 cells);

    // Writes `text` (a cell's text, at most MaxCellTextLength characters) to `out`, which
    // has room for stringEntrySizeBound(text.size()) bytes, in the form add() takes it.
    // Returns the bytes written.
    static qsizetype writeEntry(QAnyStringView text, char *out);

    // Counts one cell showing the text of `entry` (as writeEntry() writes it), adding the
    // text on its first use, and returns the text's index. None when the table is full:
    // its texts take 4 GiB, or it holds 16 million distinct texts, more than an .xls file
    // holds.
    std::optional<quint32> add(QByteArrayView entry);

    // The bytes the texts take in the table so far.
    qint64 size() const { return m_size; }

    // Hands the SST record with its CONTINUE records, then the EXTSST record that indexes
    // it, to `write` piece by piece, for a table that starts `streamOffset` bytes into the
    // workbook stream. Returns how many bytes it handed over, whatever the offset.
    qint64 writeRecords(quint32 streamOffset, const std::function<void(QByteArrayView)> &write) const;
    // How many bytes writeRecords() hands over, kept up to date as texts are added.
    qint64 recordsSize() const;

    // Where the SST record and its CONTINUE records end: the bytes of the records already
    // complete and those of the one under way.
    struct RecordEnd
    {
        qint64 finished = 0;
        qsizetype used = 0;
    };

private:
    quint32 startOf(quint32 index) const;
    // The entry that starts at `start`: its character count, option byte and characters.
    QByteArrayView entry(quint32 start) const;
    // Where the entry with these bytes and this hash is, or the free slot it would take.
    std::size_t slotOf(QByteArrayView bytes, std::size_t hash) const;
    void resizeSlots(std::size_t count);

    // An entry starts at block (start >> BlockShift), byte (start & BlockMask); its
    // character count and option byte tell its length. A block holds at most an entry's
    // worth of unused room, so small blocks keep the room held and never used small.
    static constexpr int BlockShift = 18;
    static constexpr quint32 BlockSize = 1u << BlockShift;
    static constexpr quint32 BlockMask = BlockSize - 1;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<quint32> m_blockUsed;
    qint64 m_size = 0;
    quint32 m_uniqueCount = 0;
    // Where each entry starts, by index, in chunks that never move either.
    static constexpr int StartChunkShift = 16;
    static constexpr quint32 StartChunkMask = (1u << StartChunkShift) - 1;
    std::vector<std::unique_ptr<quint32[]>> m_starts;
    // 0 for a free slot.
    std::vector<quint32> m_slots;
    bool m_full = false;
    quint32 m_cellCount = 0;
    RecordEnd m_recordEnd; // of the texts added so far
};

} // namespace quenvo
