/*
 * Looks texts up in the shared string table either inline or on one worker thread, passing two
 * batches between caller and worker under m_mutex. handOver() queues the caller's full batch in
 * m_ready and takes one from m_free, run() looks each ready batch up and puts it back in m_free,
 * and finish() queues the last batch and joins.
 */
#include "export/celltextworker.h"

#include <system_error>

namespace quenvo {

CellTextWorker::CellTextWorker(SharedStringTable &table, ColumnWidths &widths, qint64 cells)
    : m_table(table), m_widths(widths), m_filling(&m_batches[0]), m_free{&m_batches[1]}
{
    // Without a thread, which a small sheet does without and the system may refuse, each
    // batch is looked up as soon as it is full.
    if (cells <= ThreadedCells)
        return;
    // If the thread cannot be started, m_thread stays empty and every batch is then looked up
    // inline.
    try {
        m_thread = std::thread(&CellTextWorker::run, this);
    } catch (const std::system_error &) {
    }
}

CellTextWorker::~CellTextWorker()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        // Makes run() return without looking up the batches still in m_ready.
        m_abandoned = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CellTextWorker::handOver()
{
    if (!m_thread.joinable()) {
        lookUp(*m_filling);
        return;
    }
    std::unique_lock lock(m_mutex);
    m_ready.push_back(m_filling);
    m_changed.notify_all();
    // With only two batches, this waits until the worker is done with the batch handed over
    // before.
    m_changed.wait(lock, [this] { return !m_free.empty(); });
    m_filling = m_free.front();
    m_free.pop_front();
}

bool CellTextWorker::finish()
{
    if (!m_thread.joinable()) {
        lookUp(*m_filling);
        return !m_full.load();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_ready.push_back(m_filling);
        m_closing = true;
    }
    m_changed.notify_all();
    m_thread.join();
    return !m_full.load();
}

void CellTextWorker::run()
{
    for (;;) {
        Batch *batch = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_ready.empty() || m_closing; });
            // With m_closing set, ready batches are still looked up until none is left, unless the
            // destructor abandoned them.
            if (m_ready.empty() || m_abandoned)
                return;
            batch = m_ready.front();
            m_ready.pop_front();
        }
        lookUp(*batch);
        {
            const std::lock_guard lock(m_mutex);
            m_free.push_back(batch);
        }
        m_changed.notify_all();
    }
}

void CellTextWorker::lookUp(Batch &batch)
{
    // Once the table is full, a batch is only emptied and never looked up.
    if (!m_full.load(std::memory_order_relaxed)) {
        qsizetype start = 0;
        bool added = true;
        for (std::size_t cell = 0; added && cell < batch.count; ++cell) {
            const auto [end, column, index] = batch.cells[cell];
            const QByteArrayView entry(batch.entries.get() + start, end - start);
            added = m_table.add(entry, index);
            m_widths.add(column, SharedStringTable::entryText(entry, m_characters));
            start = end;
        }
        // The entries are the batch's: every lookup ends before it is filled again.
        if (!added || !m_table.finish())
            m_full.store(true);
        m_tableSize.store(m_table.size(), std::memory_order_relaxed);
    }
    batch.used = 0;
    batch.count = 0;
}

} // namespace quenvo
