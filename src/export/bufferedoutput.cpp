#include "export/bufferedoutput.h"

namespace quenvo {

namespace {

// Large enough that the system calls cost nothing next to the copying.
constexpr qsizetype BufferSize = 1 << 18;

} // namespace

BufferedOutput::BufferedOutput(QIODevice &device) : m_device(device)
{
    m_buffer.reserve(BufferSize);
}

void BufferedOutput::append(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qsizetype fitting = qMin(bytes.size(), BufferSize - m_buffer.size());
        m_buffer.append(bytes.first(fitting));
        bytes = bytes.sliced(fitting);
        if (m_buffer.size() == BufferSize)
            writeBuffer();
    }
}

void BufferedOutput::appendZeros(qint64 count)
{
    static const QByteArray zeros(4096, '\0');
    for (; count > 0; count -= zeros.size())
        append(QByteArrayView(zeros).first(qMin<qint64>(count, zeros.size())));
}

bool BufferedOutput::flush()
{
    writeBuffer();
    return !m_failed;
}

// A short write is retried: only a write that takes nothing reports why. After a failure
// nothing more is written, and the rest is only counted.
void BufferedOutput::writeBuffer()
{
    QByteArrayView pending = m_buffer;
    while (!m_failed && !pending.isEmpty()) {
        const qint64 written = m_device.write(pending.data(), pending.size());
        if (written <= 0)
            m_failed = true;
        else
            pending = pending.sliced(written);
    }
    m_written += m_buffer.size();
    m_buffer.resize(0); // keeps the buffer, where clear() would free it
}

} // namespace quenvo
