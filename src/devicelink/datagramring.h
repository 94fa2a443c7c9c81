#pragma once

#include "devicelink/datagramsocket.h"

#include <deque>
#include <memory>
#include <vector>

namespace quenvo {

// Where received datagrams wait for the main thread: blocks of memory filled in order of
// arrival and reused once their datagrams are handed over, so that receiving one costs no
// allocation and, once a block has been used, no page fault either. Blocks are added as
// more waits and kept for the next burst; the endpoint bounds what waits, so their number
// is bounded too. Not thread-safe: the endpoint locks around it.
class DatagramRing final
{
public:
    static constexpr qsizetype BlockBytes = 64 * 1024;
    // The most a datagram takes in a block beyond its bytes: where it came from and when,
    // and the padding that keeps the next one aligned.
    static constexpr qsizetype RecordOverhead = 32;

    class Block;

    DatagramRing();
    ~DatagramRing();
    Q_DISABLE_COPY_MOVE(DatagramRing)

    // Makes sure `blocks` blocks exist, their memory touched, so that the datagrams they
    // take first cost no page fault either.
    void prepare(qsizetype blocks);
    // Copies a datagram of at most DatagramSocket::MaxDatagramSize bytes in, behind the others.
    void append(const ReceivedDatagram &datagram);
    // The oldest block with datagrams in it, taken out with all of them; the next append
    // starts another block. None when nothing waits.
    Block *takeOldest();
    // A taken block whose datagrams are done with: its memory takes datagrams again.
    void recycle(Block *block);
    // Drops every datagram waiting, not those of taken blocks; returns how many.
    qsizetype clear();

    bool isEmpty() const;
    // Blocks allocated so far; a burst no larger than one before adds none.
    qsizetype blockCount() const { return qsizetype(m_blocks.size()); }

private:
    Block *freeBlock();

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::vector<Block *> m_free;
    std::deque<Block *> m_waiting; // filled, oldest first
    Block *m_filling = nullptr;    // the newest, behind m_waiting
};

class DatagramRing::Block final
{
public:
    // Appends views of the block's datagrams, oldest first, valid until it is recycled.
    void read(std::vector<ReceivedDatagram> &out) const;
    qsizetype count() const { return m_count; }
    // The bytes of its datagrams together, what they take beyond that not counted.
    qsizetype datagramBytes() const { return m_datagramBytes; }

private:
    friend class DatagramRing;
    bool fits(qsizetype size) const;
    void store(const ReceivedDatagram &datagram);
    void empty();

    std::unique_ptr<char[]> m_bytes{new char[BlockBytes]}; // left as it is: written before read
    qsizetype m_used = 0;
    qsizetype m_count = 0;
    qsizetype m_datagramBytes = 0;
};

} // namespace quenvo
