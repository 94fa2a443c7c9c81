#pragma once

#include "commissioning/displaysearch.h"
#include "devicelink/messages.h"

#include <QDateTime>
#include <QString>

namespace quenvo {

// How a change ended, as the summary and the change log tell it.
struct ChangeResult
{
    enum class Kind
    {
        Verified,     // the display reports the new values
        NoAnswer,     // it never answered a search after the request
        AnsweredWith, // it answered, with other values
        NotSent,      // refused before sending, or the send failed
        Sent,         // sent without verifying
    };
    Kind kind = Kind::NotSent;
    std::optional<SearchReply> report; // AnsweredWith: what it said last
    QString reason;                    // NotSent: why

    bool verified() const { return kind == Kind::Verified; }
    // "verified", "no answer from 00-1A-…", "answered with ip 192.168.1.80 …", "not sent: …",
    // in the language in use.
    QString text(const QString &macText) const;
    // The same in the change log's fixed English words, whatever the language.
    QString logText(const QString &macText) const;

private:
    QString wording(const QString &macText, bool translated) const;
};

// Sends the set-parameters request that gives the display `target`, then searches until
// it reports those values or `timeoutMs` have passed.
ChangeResult applyAndVerify(DisplaySearch &search, const QByteArray &mac, const NetworkSettings &target,
                            int timeoutMs, bool verify = true);

// "ip 192.168.1.101 -> 10.0.0.5, name "1号梯" -> "大堂"": every value that differs;
// "no change" when none does.
QString changeDescription(const SearchReply &before, const NetworkSettings &target);

// A display's settings in one line: ip/mask, gateway, name.
QString settingsDescription(const QString &ip, const QString &mask, const QString &gateway,
                            const QString &name);

// One line of the change log, tab-separated: local time with its offset, MAC, the change,
// the result.
QString changeLogLine(const QDateTime &time, const QString &macText, const QString &change,
                      const QString &result);

} // namespace quenvo
