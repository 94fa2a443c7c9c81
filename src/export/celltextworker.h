#pragma once

#include "export/columnwidths.h"
#include "export/sharedstringtable.h"

#include <QAnyStringView>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace quenvo {

// Takes each cell's text to the shared string table and the column widths on a thread of
// its own while the caller reads the next cells: finding a text again in a large table
// waits on memory, reading a table's cells waits on the processor, and the two overlap.
// The caller copies each text, in the form the table stores it, into a batch; a full
// batch is handed over, and the worker looks its texts up, writes each index where the
// caller asked and measures each text for its column. Memory stays bounded: two batches.
class CellTextWorker final
{
public:
    // For a sheet of about `cells` cells.
    CellTextWorker(SharedStringTable &table, ColumnWidths &widths, qint64 cells);
    // Stops the worker, leaving indexes not yet written unwritten.
    ~CellTextWorker();
    Q_DISABLE_COPY_MOVE(CellTextWorker)

    // Has the index of `text` written to `*index`, which stays valid, and the text
    // measured for `column`, by the time finish() returns. False once the table has been
    // found full.
    bool add(QAnyStringView text, int column, quint32 *index)
    {
        if (m_filling->used + stringEntrySizeBound(text.size()) > BatchBytes)
            handOver();
        Batch &batch = *m_filling;
        batch.used += SharedStringTable::writeEntry(text, batch.entries.get() + batch.used);
        batch.cells[batch.count++] = {batch.used, column, index};
        if (batch.count == BatchCells)
            handOver();
        return !m_full.load(std::memory_order_relaxed);
    }

    // Waits until every text is looked up; false when the table became full. The table
    // and the widths are the caller's again afterwards.
    bool finish();

    // The bytes the table's texts took when the worker last finished a batch.
    qint64 tableSize() const { return m_tableSize.load(std::memory_order_relaxed); }

private:
    // Room for the longest text in any case.
    static constexpr qsizetype BatchBytes =
        std::max<qsizetype>(1 << 16, stringEntrySizeBound(MaxCellTextLength));
    static constexpr std::size_t BatchCells = 2048;
    // Below this the table's lookups wait on memory too little for a thread to pay for
    // handing batches to another core: measured, a sheet of 270,000 cells saved no time
    // with one, a full sheet of the device table (590,000) about a tenth.
    static constexpr qint64 ThreadedCells = 1 << 19;
    struct Batch
    {
        std::unique_ptr<char[]> entries{new char[BatchBytes]};
        qsizetype used = 0;
        // Where each entry ends in `entries`, its column, and where its index goes.
        struct Cell
        {
            qsizetype end;
            int column;
            quint32 *index;
        };
        std::unique_ptr<Cell[]> cells{new Cell[BatchCells]};
        std::size_t count = 0;
    };

    void handOver();
    void run();
    void lookUp(Batch &batch);

    SharedStringTable &m_table;
    ColumnWidths &m_widths;
    QString m_characters; // a text of 16-bit characters, for m_widths
    std::array<Batch, 2> m_batches;
    Batch *m_filling = nullptr; // the caller's
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch *> m_ready; // handed over, not yet taken by the worker
    std::deque<Batch *> m_free;  // looked up, to be filled again
    bool m_closing = false;
    bool m_abandoned = false;
    std::atomic<bool> m_full = false;
    std::atomic<qint64> m_tableSize = 0;
    std::thread m_thread;
};

} // namespace quenvo
