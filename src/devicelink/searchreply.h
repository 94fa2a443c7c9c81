#pragma once

#include "devicelink/localinterface.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <optional>

namespace quenvo {

// A text of a reply longer than this many bytes is kept cut to it, marked at its end with
// "…", so that whatever a display sends, a listed row stays small.
inline constexpr qsizetype MaxReplyTextBytes = 256;

// What a display says about itself in answer to a search. Texts are code page 936 bytes
// exactly as the display sent them, but for one longer than MaxReplyTextBytes; a member the
// reply lacks is empty. The texts share one buffer, so that reading a reply takes one block
// of memory for all of them; a view a text function returns lasts until the reply changes.
class SearchReply final
{
public:
    QByteArrayView mac() const { return text(Mac); } // the six raw bytes of the frame header
    QByteArrayView name() const { return text(Name); }
    QByteArrayView ip() const { return text(Ip); }
    QByteArrayView gateway() const { return text(Gateway); }
    QByteArrayView model() const { return text(Model); }
    QByteArrayView mask() const { return text(Mask); }

    void setMac(QByteArrayView bytes) { setText(Mac, bytes); }
    void setName(QByteArrayView text) { setText(Name, text); }
    void setIp(QByteArrayView text) { setText(Ip, text); }
    void setGateway(QByteArrayView text) { setText(Gateway, text); }
    void setModel(QByteArrayView text) { setText(Model, text); }
    void setMask(QByteArrayView text) { setText(Mask, text); }

    // Room for this many bytes of texts in all, so that setting them takes no more memory.
    void reserve(qsizetype bytes) { m_texts.reserve(bytes); }
    // Empty again, every member as a new reply has it, the texts' memory kept for the next.
    void clear();

    // Only "1" (the string or the number) means on; none when the reply does not say.
    std::optional<bool> dhcp;
    // Not what the display sent: the laptop's interface the reply came in on, when the
    // receiver knows it.
    std::optional<LocalInterface> arrivedOn;
    // The name was cut: it is not the display's, so it must never be sent back to it as
    // the name to keep.
    bool nameCut = false;

    bool operator==(const SearchReply &) const = default;

private:
    enum Text
    {
        Mac,
        Name,
        Ip,
        Gateway,
        Model,
        Mask,
        TextCount
    };

    QByteArrayView text(Text which) const
    {
        const qsizetype start = which == Mac ? 0 : m_ends[which - 1];
        return QByteArrayView(m_texts).sliced(start, m_ends[which] - start);
    }
    void setText(Text which, QByteArrayView bytes);

    // The texts side by side in the order of Text; each ends where the next starts.
    QByteArray m_texts;
    std::array<qsizetype, TextCount> m_ends{};
};

// The command name of a search reply, "ReSearch", ASCII case ignored; nothing is trimmed.
bool isSearchReplyCommand(QByteArrayView command);

// Reads one received datagram: a search reply gives its contents, anything else nothing.
// A reply lacking "DevInfo" or some of its members still comes from a display with a MAC
// address and is read with those members empty.
std::optional<SearchReply> parseSearchReply(QByteArrayView datagram);
// The same into `reply`, whose memory is reused: a receiver reading reply after reply into
// one takes no memory for the texts once it holds the longest. Anything but a search reply
// leaves `reply` cleared.
bool readSearchReply(QByteArrayView datagram, SearchReply &reply);

} // namespace quenvo
