#pragma once

#include "percentile.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace quenvo {

// Gaps between the ticks of a 1 ms timer on the main thread: how long the window could
// not react.
class StallMonitor final
{
public:
    StallMonitor()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            m_gapsMs.push_back(m_sinceTick.nsecsElapsed() / 1e6);
            m_sinceTick.start();
        });
    }

    void start()
    {
        m_sinceTick.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

    double percentileMs(double p) const
    {
        if (m_gapsMs.empty())
            return 0;
        std::vector<double> sorted = m_gapsMs;
        std::sort(sorted.begin(), sorted.end());
        return nearestRankPercentile(sorted, p);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    std::vector<double> m_gapsMs;
};

} // namespace quenvo
