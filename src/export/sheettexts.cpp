#include "export/sheettexts.h"

#include "export/compounddocument.h"
#include "export/workbookcontent.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace quenvo {

namespace {

// Rows a reader takes at a time; the readers take turns.
constexpr qsizetype BlockRows = 256;
// Room for the texts of a few hundred rows; a batch grows for a longer text, once.
constexpr qsizetype BatchBytes = 1 << 14;
constexpr std::size_t BatchCells = 1024;
// Reading a row costs about one and a half times looking its texts up; more readers
// would wait on the lookups.
constexpr std::size_t MaxReaders = 3;
// Batches a reader may have filled and not yet had looked up: memory stays bounded.
constexpr std::size_t BatchesPerReader = 3;
// Below this, starting threads costs more than they save: measured, a sheet of 4,500
// cells took a seventh longer with them, one of 18,000 an eighth less time.
constexpr qint64 ThreadedCells = 1 << 14;

Failed<SaveFailure> tooLarge()
{
    return failed(SaveFailure{.kind = SaveFailure::Kind::XlsTooLarge});
}

// Cell texts in the form the table takes them, each with its hash and where its index
// goes. A text the same as that of the cell above, in the same batch, is not looked up
// again: a column such as a gateway or a mask holds one text down most of the list.
// Each batch on cache lines of its own: a reader fills one while the lookups clear another.
struct alignas(64) Batch
{
    struct Cell
    {
        qsizetype end; // of its entry in `entries`; a copy has none of its own
        std::size_t hash;
        quint32 *index;
        const quint32 *copyOf; // the index of the cell above with the same text, or none
    };
    // The cell last added in a column, the cell above the next one.
    struct Above
    {
        qsizetype row = -1;
        qsizetype start = 0;
        qsizetype size = 0;
        const quint32 *index = nullptr;
    };

    std::vector<char> entries = std::vector<char>(BatchBytes);
    qsizetype used = 0;
    std::unique_ptr<Cell[]> cells{new Cell[BatchCells]};
    std::size_t count = 0;
    bool endsBlock = false; // the last batch of its block of rows

    // False when the batch is to be handed over first.
    bool makeRoomFor(qsizetype textSize)
    {
        const qsizetype needed = used + stringEntrySizeBound(textSize);
        if (count == BatchCells || (needed > qsizetype(entries.size()) && used > 0))
            return false;
        if (needed > qsizetype(entries.size()))
            entries.resize(std::size_t(needed));
        return true;
    }

    // False when the text is that of the cell above, already added.
    bool add(QAnyStringView text, qsizetype row, Above &above, quint32 *index)
    {
        char *entry = entries.data() + used;
        const qsizetype size = SharedStringTable::writeEntry(text, entry);
        if (above.row == row - 1 && above.size == size &&
            std::memcmp(entries.data() + above.start, entry, std::size_t(size)) == 0) {
            cells[count++] = {used, 0, index, above.index};
            above.row = row;
            return false;
        }
        above = {row, used, size, index};
        used += size;
        cells[count++] = {used, SharedStringTable::hashOf(QByteArrayView(entry, size)), index, nullptr};
        return true;
    }

    void clear()
    {
        used = 0;
        count = 0;
        endsBlock = false;
    }
};

// What a reader finds of the cells it reads.
struct Findings
{
    explicit Findings(int columnCount) : widths(columnCount) {}

    ColumnWidths widths;
    qint64 count = 0;
    UsedRange range;
};

// One reader's batches, and its findings once it has read its blocks. What a reader
// changes cell by cell stays on its own thread until then, so that readers never share a
// cache line they write to.
struct alignas(64) Reader
{
    explicit Reader(int columnCount) : found(columnCount)
    {
        for (Batch &batch : batches)
            free.push_back(&batch);
    }

    std::array<Batch, BatchesPerReader> batches;
    std::deque<Batch *> ready; // handed over, in the order of the cells
    std::deque<Batch *> free;  // to be filled again
    bool closed = false;       // hands over no more
    Findings found;
};

class SheetReading final
{
public:
    SheetReading(const SheetRows &rows, qint64 bytesPerCell, SharedStringTable &table, SheetTexts &texts)
        : m_rows(rows), m_bytesPerCell(bytesPerCell), m_table(table), m_texts(texts),
          m_blockCount((rows.rowCount + BlockRows - 1) / BlockRows)
    {}

    SaveOutcome run();

private:
    void read(std::size_t readerIndex);
    // Hands a full batch, or the last of a block, to the lookups; the batch to fill next,
    // or none when the reading stops.
    Batch *handOver(Reader &reader, Batch *batch, bool endsBlock);
    void lookUpInOrder();
    // False when the table is full.
    bool lookUp(Batch &batch);
    // The failure found in `block`; the reading stops before the blocks after it.
    void fail(qint64 block, const SaveFailure &failure);

    const SheetRows &m_rows;
    const qint64 m_bytesPerCell;
    SharedStringTable &m_table;
    SheetTexts &m_texts;
    const qint64 m_blockCount;
    std::vector<std::unique_ptr<Reader>> m_readers;
    // Lookups on a thread of their own, or by the one reader as each batch fills.
    bool m_inPlace = true;
    std::atomic<qint64> m_tableSize = 0;
    std::atomic<qint64> m_cellsHandedOver = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false; // m_readerCount is known
    std::size_t m_readerCount = 1;
    bool m_lookupsEnded = false;
    qint64 m_stopBlock = std::numeric_limits<qint64>::max();
    std::optional<SaveFailure> m_failure; // of m_stopBlock
};

SaveOutcome SheetReading::run()
{
    const int columnCount = m_rows.columnCount;
    const qint64 cellCount = qint64(m_rows.rowCount) * columnCount;
    // One reader for a small sheet; else as many as the processors leave beside the
    // lookups, at most MaxReaders.
    const bool threaded = cellCount > ThreadedCells;
    const std::size_t processors = std::thread::hardware_concurrency();
    const std::size_t readerCount = threaded ? std::clamp<std::size_t>(processors, 2, MaxReaders + 1) - 1 : 1;
    for (std::size_t i = 0; i < readerCount; ++i)
        m_readers.push_back(std::make_unique<Reader>(columnCount));
    // A system that refuses a thread gets the work done on fewer. The readers wait until
    // they know how many they are.
    std::thread lookups;
    std::vector<std::thread> readers;
    if (threaded) {
        try {
            lookups = std::thread(&SheetReading::lookUpInOrder, this);
            m_inPlace = false;
            for (std::size_t i = 1; i < readerCount; ++i)
                readers.emplace_back(&SheetReading::read, this, i);
        } catch (const std::system_error &) {
        }
    }
    if (m_inPlace)
        m_table.reserve(cellCount);
    {
        const std::lock_guard lock(m_mutex);
        m_readerCount = readers.size() + 1;
        m_started = true;
    }
    m_changed.notify_all();
    read(0);
    for (std::thread &reader : readers)
        reader.join();
    if (lookups.joinable())
        lookups.join();

    if (m_failure)
        return failed(*m_failure);
    for (const std::unique_ptr<Reader> &reader : m_readers) {
        m_texts.widths.include(reader->found.widths);
        m_texts.count += reader->found.count;
        m_texts.range.include(reader->found.range);
    }
    return {};
}

void SheetReading::read(std::size_t readerIndex)
{
    Reader &reader = *m_readers[readerIndex];
    const SheetRowReader rowReader = m_rows.makeReader();
    const int columnCount = m_rows.columnCount;
    std::size_t readerCount = 0;
    Batch *batch = nullptr;
    Findings found(columnCount);
    // The cell above each column's next one, in the batch being filled.
    std::vector<Batch::Above> above(static_cast<std::size_t>(columnCount));
    const auto handOverAt = [&](bool endsBlock) {
        std::fill(above.begin(), above.end(), Batch::Above());
        return batch = handOver(reader, batch, endsBlock);
    };
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_started; });
        readerCount = m_readerCount;
        batch = reader.free.front();
        reader.free.pop_front();
    }
    for (qint64 block = qint64(readerIndex); block < m_blockCount; block += qint64(readerCount)) {
        {
            const std::lock_guard lock(m_mutex);
            if (block >= m_stopBlock || m_lookupsEnded)
                break;
        }
        const qsizetype firstRow = block * BlockRows;
        const qsizetype endRow = std::min(firstRow + BlockRows, m_rows.rowCount);
        // Every cell is blank until its text is looked up.
        std::fill(&m_texts.indexes[std::size_t(firstRow) * std::size_t(columnCount)],
                  &m_texts.indexes[std::size_t(endRow) * std::size_t(columnCount)], SheetTexts::Blank);
        const SaveOutcome blockRead = forEachWorkbookCell(
            rowReader, columnCount, firstRow, endRow,
            [&](qsizetype row, int column, QAnyStringView text) -> SaveOutcome {
                if (!batch->makeRoomFor(text.size()) &&
                    (!handOverAt(false) || !batch->makeRoomFor(text.size())))
                    return tooLarge();
                quint32 *index =
                    &m_texts.indexes[std::size_t(row) * std::size_t(columnCount) + std::size_t(column)];
                // The text above was measured already.
                if (batch->add(text, row, above[std::size_t(column)], index))
                    found.widths.add(column, text);
                ++found.count;
                found.range.add(quint32(row), quint16(column));
                return {};
            });
        if (!blockRead) {
            fail(block, blockRead.failure());
            break;
        }
        if (!handOverAt(true)) {
            fail(block, tooLarge().failure);
            break;
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        reader.closed = true;
        reader.found = std::move(found);
    }
    m_changed.notify_all();
}

Batch *SheetReading::handOver(Reader &reader, Batch *batch, bool endsBlock)
{
    batch->endsBlock = endsBlock;
    // Stopped here rather than after the whole sheet has been read.
    const qint64 cells = m_cellsHandedOver.fetch_add(qint64(batch->count)) + qint64(batch->count);
    if (m_tableSize.load(std::memory_order_relaxed) + cells * m_bytesPerCell > MaxCompoundStreamSize)
        return nullptr;
    if (m_inPlace) {
        const bool looked = lookUp(*batch);
        batch->clear();
        return looked ? batch : nullptr;
    }
    std::unique_lock lock(m_mutex);
    reader.ready.push_back(batch);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !reader.free.empty() || m_lookupsEnded; });
    if (reader.free.empty())
        return nullptr;
    Batch *next = reader.free.front();
    reader.free.pop_front();
    return next;
}

void SheetReading::lookUpInOrder()
{
    // Made ready while the readers read their first rows.
    m_table.reserve(qint64(m_rows.rowCount) * m_rows.columnCount);
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_started; });
    }
    for (qint64 block = 0; block < m_blockCount;) {
        Reader *reader = nullptr;
        Batch *batch = nullptr;
        {
            std::unique_lock lock(m_mutex);
            reader = m_readers[std::size_t(block) % m_readerCount].get();
            m_changed.wait(lock,
                           [&] { return !reader->ready.empty() || reader->closed || block >= m_stopBlock; });
            // A reader that closes with the block unread has failed or stopped.
            if (reader->ready.empty() || block >= m_stopBlock)
                break;
            batch = reader->ready.front();
            reader->ready.pop_front();
        }
        if (!lookUp(*batch)) {
            fail(block, tooLarge().failure);
            break;
        }
        const bool endsBlock = batch->endsBlock;
        batch->clear();
        {
            const std::lock_guard lock(m_mutex);
            reader->free.push_back(batch);
        }
        m_changed.notify_all();
        if (endsBlock)
            ++block;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_lookupsEnded = true;
    }
    m_changed.notify_all();
}

bool SheetReading::lookUp(Batch &batch)
{
    qsizetype start = 0;
    bool added = true;
    for (std::size_t cell = 0; added && cell < batch.count; ++cell) {
        const auto [end, hash, index, copyOf] = batch.cells[cell];
        if (!copyOf)
            added = m_table.add(QByteArrayView(batch.entries.data() + start, end - start), hash, index);
        start = end;
    }
    // The entries are the batch's: every lookup ends before it is filled again.
    added = m_table.finish() && added;
    if (added) {
        // Every index is written now, those copied from included, in the order of the cells.
        quint32 copies = 0;
        for (std::size_t cell = 0; cell < batch.count; ++cell) {
            if (const Batch::Cell &copy = batch.cells[cell]; copy.copyOf) {
                *copy.index = *copy.copyOf;
                ++copies;
            }
        }
        m_table.countRepeats(copies);
    }
    m_tableSize.store(m_table.size(), std::memory_order_relaxed);
    return added;
}

void SheetReading::fail(qint64 block, const SaveFailure &failure)
{
    {
        const std::lock_guard lock(m_mutex);
        if (block >= m_stopBlock)
            return;
        m_stopBlock = block;
        m_failure = failure;
    }
    m_changed.notify_all();
}

} // namespace

SaveOutcome readSheetTexts(const SheetRows &rows, qint64 bytesPerCell, SharedStringTable &table,
                           SheetTexts &texts)
{
    SheetReading reading(rows, bytesPerCell, table, texts);
    return reading.run();
}

} // namespace quenvo
