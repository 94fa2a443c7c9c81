#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

namespace quenvo {

// Gathers many small pieces into few large writes, and remembers the first failure, so
// that a writer can lay out a file piece by piece and ask once at the end.
class BufferedOutput final
{
public:
    explicit BufferedOutput(QIODevice &device);
    Q_DISABLE_COPY_MOVE(BufferedOutput)

    void append(QByteArrayView bytes);
    void appendZeros(qint64 count);
    // Writes what is gathered; false when some write failed.
    bool flush();

    // Every byte appended so far.
    qint64 size() const { return m_written + m_buffer.size(); }
    QString errorString() const { return m_device.errorString(); }

private:
    void writeBuffer();

    QIODevice &m_device;
    QByteArray m_buffer;
    qint64 m_written = 0;
    bool m_failed = false;
};

} // namespace quenvo
