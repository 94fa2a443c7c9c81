#pragma once

#include "commissioning/plantable.h"

#include <utility>

namespace quenvo {

// A plan file opened for reading: a regular file no larger than MaxPlanFileSize. Anything
// else (a FIFO, a device, a folder) is refused before it is opened, so that nothing waits
// on a writer that never comes or reads without end; a file under /proc or /sys is refused
// before it is read. Closes the file when it goes.
class PlanFile final
{
public:
    // Fails, for the whole file, when it cannot be read as a plan.
    static Result<PlanFile, PlanFailure> open(const QString &fileName);

    PlanFile(PlanFile &&other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    PlanFile &operator=(PlanFile &&) = delete;
    PlanFile(const PlanFile &) = delete;
    ~PlanFile();

    int descriptor() const { return m_descriptor; }
    // A name that opens this same file, for readers that open by name.
    QString path() const;
    // The whole content, or why it cannot be read.
    Result<QByteArray, PlanFailure> readAll() const;

private:
    explicit PlanFile(int descriptor) : m_descriptor(descriptor) {}
    int m_descriptor = -1;
};

} // namespace quenvo
