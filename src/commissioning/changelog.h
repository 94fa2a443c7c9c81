#pragma once

#include "commissioning/changecheck.h"
#include "result/result.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <optional>

namespace quenvo {

struct ChangeOutcome;

// The change log: one file that every change of the window and the command line is
// appended to, a line when a request leaves and a line with its outcome. Lines are
// tab-separated with fixed English keywords whatever the interface language:
//   time  MAC  old -> new  sent
//   time  MAC  old -> new  confirmed|answered-other|no-answer|sent-out-of-reach|refused|cancelled|send-failed
//   details time  MAC  restart     restart-sent|restarted|not-restarted|no-answer
// Names in it are shown with visible symbols for control characters, so no name can
// forge a line.
// Why the log cannot be opened or a line was not written. The text is changeLogFailureText()'s.
struct ChangeLogFailure
{
    enum class Kind
    {
        FolderNotMade, // the log's folder cannot be made
        CannotOpen,    // the file cannot be opened for appending: reason
        NotLogged,     // a line was not written: reason
    };

    Kind kind = Kind::CannotOpen;
    QString fileName;
    QString reason{}; // the system's own words

    friend bool operator==(const ChangeLogFailure &, const ChangeLogFailure &) = default;
};

using ChangeLogOutcome = Result<void, ChangeLogFailure>;

QString changeLogFailureText(const ChangeLogFailure &failure);

class ChangeLog final
{
public:
    ChangeLog() = default;
    Q_DISABLE_COPY_MOVE(ChangeLog)

    // The file every run appends to unless told otherwise, the window's and the command
    // line's alike: quenvo/changes.log in the user's data folder.
    static QString defaultFileName();
    // Opens `fileName` for appending, creating its folder.
    ChangeLogOutcome open(const QString &fileName);
    bool isOpen() const { return m_file.isOpen(); }
    QString fileName() const { return m_file.fileName(); }

    // Appends one line and flushes it.
    ChangeLogOutcome append(const QString &line);

private:
    QFile m_file;
};

// "ip 192.168.1.101 -> 10.0.0.5, name "1号梯" -> "大堂", dhcp 1 -> 0": every value that
// differs between what the display reports and the target; "no change" when none does.
QString changeDescription(const std::optional<DisplayRecord> &current, const DisplayRecord &target);
// "ip 10.0.0.6, mask 255.255.255.0, gateway 10.0.0.1, dhcp 0, name "大堂"".
QString recordDescription(const DisplayRecord &record);

// The log's lines; `time` is written as local time with its offset.
QString sentLogLine(const QDateTime &time, const CheckedChange &change);
QString outcomeLogLine(const QDateTime &time, const CheckedChange &change, const ChangeOutcome &outcome);
QString restartLogLine(const QDateTime &time, const QByteArray &mac, const QString &keyword,
                       const QString &details = {});

} // namespace quenvo
