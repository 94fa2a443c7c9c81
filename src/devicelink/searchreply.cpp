#include "devicelink/searchreply.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/jsonreader.h"
#include "devicelink/jsonviewreader.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace quenvo {

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return quint8(byte) < 0x80; });
}

// The payload as the JSON reader takes it: UTF-8 up to the first NUL, in memory each
// thread keeps for the next datagram. ASCII, which is most of what displays send, is
// already that.
std::string_view payloadUtf8(QByteArrayView payload)
{
    if (isAscii(payload)) {
        const qsizetype nul = payload.indexOf('\0');
        const QByteArrayView text = nul < 0 ? payload : payload.first(nul);
        return {text.data(), std::size_t(text.size())};
    }
    thread_local QString utf16;
    thread_local QByteArray utf8;
    thread_local QStringEncoder encoder(QStringEncoder::Utf8);
    QStringView text = Cp936::decode(payload, utf16);
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text = text.first(nul);
    encoder.resetState();
    utf8.resize(encoder.requiredSpace(text.size()));
    const char *end = encoder.appendToBuffer(utf8.data(), text);
    return {utf8.constData(), std::size_t(end - utf8.constData())};
}

// A UTF-8 text from the reader in code page 936: ASCII as it is, anything else converted
// into memory each thread keeps.
QByteArrayView codePageText(std::string_view utf8)
{
    const QByteArrayView bytes(utf8.data(), qsizetype(utf8.size()));
    if (isAscii(bytes))
        return bytes;
    thread_local QString utf16;
    thread_local QByteArray converted;
    thread_local QStringDecoder decoder(QStringDecoder::Utf8);
    decoder.resetState();
    utf16.resize(decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(utf16.data(), bytes);
    return Cp936::encode(QStringView(utf16.constData(), end - utf16.constData()), converted);
}

// A text longer than MaxReplyTextBytes cut at a character's end, marked with "…" within
// the bound, in memory each thread keeps; a shorter one as it is. `cut` tells which.
QByteArrayView bounded(QByteArrayView text, bool &cut)
{
    cut = text.size() > MaxReplyTextBytes;
    if (!cut)
        return text;
    static const QByteArray marker = Cp936::encode(u"…");
    const qsizetype room = MaxReplyTextBytes - marker.size();
    qsizetype end = 0;
    while (end < room) {
        // A lead byte of code page 936 starts a character of two bytes.
        const qsizetype step = quint8(text[end]) >= 0x81 && quint8(text[end]) <= 0xFE ? 2 : 1;
        if (end + step > room)
            break;
        end += step;
    }
    thread_local QByteArray kept;
    kept.resize(0); // keeps the memory, where clear() would free it
    kept.append(text.first(end));
    kept.append(marker);
    return kept;
}

// Reads a reply as the reader meets it, keeping only the texts a search reply has, in
// the reply's one buffer. A member that is itself an object or an array (never in a
// display's reply) is read again whole as a document, to give its compact text.
class SearchReplyReader
{
public:
    // `textBytes` bounds what the texts take, so that the reply's memory is taken once.
    SearchReplyReader(QByteArrayView mac, qsizetype textBytes)
    {
        m_info.reserve(mac.size() + std::min(textBytes, TextMembers * MaxReplyTextBytes));
        m_info.setMac(mac);
    }

    bool null() { return m_wholeDepth != 0 || scalar("null"); }
    bool boolean(bool value) { return m_wholeDepth != 0 || scalar(value ? "true" : "false"); }
    bool number(std::string_view text) { return m_wholeDepth != 0 || scalar(text); }
    bool string(std::string_view text) { return m_wholeDepth != 0 || scalar(text); }

    bool key(std::string_view name)
    {
        if (m_wholeDepth != 0)
            return true;
        if (m_depth == 1) {
            m_pending = name == "CMD" ? Member::Command : name == "DevInfo" ? Member::Info : Member::None;
            // A later DevInfo replaces an earlier one whole, whatever kind of value it is.
            if (m_pending == Member::Info)
                forgetInfo();
        } else if (m_depth == 2 && m_inInfo) {
            m_pending = infoMember(name);
        }
        return true;
    }

    bool startObject()
    {
        ++m_depth;
        if (m_wholeDepth != 0)
            return true;
        const Member member = std::exchange(m_pending, Member::None);
        if (member == Member::Info && m_depth == 2)
            m_inInfo = true;
        else
            startContainer(member);
        return true;
    }
    bool startArray()
    {
        ++m_depth;
        if (m_wholeDepth == 0)
            startContainer(std::exchange(m_pending, Member::None));
        return true;
    }
    bool endObject(std::string_view whole) { return leave(whole); }
    bool endArray(std::string_view whole) { return leave(whole); }

    std::optional<SearchReply> reply()
    {
        if (!m_isSearchReply)
            return std::nullopt;
        return std::move(m_info);
    }

private:
    enum class Member
    {
        None,
        Command,
        Info,
        Name,
        Ip,
        Gateway,
        Model,
        Mask,
        Dhcp
    };
    static constexpr qsizetype TextMembers = 5;

    static Member infoMember(std::string_view name)
    {
        if (name == "DevName")
            return Member::Name;
        if (name == "DevIP")
            return Member::Ip;
        if (name == "GATE")
            return Member::Gateway;
        if (name == "DevType")
            return Member::Model;
        if (name == "DevMGW")
            return Member::Mask;
        if (name == "DHCP")
            return Member::Dhcp;
        return Member::None;
    }

    static bool isText(Member member) { return member >= Member::Name && member <= Member::Mask; }

    void forgetInfo()
    {
        for (const Member member : {Member::Name, Member::Ip, Member::Gateway, Member::Model, Member::Mask})
            keep(member, {});
        m_info.dhcp.reset();
    }

    void keep(Member member, QByteArrayView text)
    {
        bool cut = false;
        const QByteArrayView kept = bounded(text, cut);
        switch (member) {
        case Member::Name:
            m_info.setName(kept);
            m_info.nameCut = cut;
            break;
        case Member::Ip:
            m_info.setIp(kept);
            break;
        case Member::Gateway:
            m_info.setGateway(kept);
            break;
        case Member::Model:
            m_info.setModel(kept);
            break;
        case Member::Mask:
            m_info.setMask(kept);
            break;
        default:
            break;
        }
    }

    // A value that is no container: the member it belongs to, if any, takes its text.
    bool scalar(std::string_view utf8)
    {
        const Member member = std::exchange(m_pending, Member::None);
        if (member == Member::Command)
            m_isSearchReply = isSearchReplyCommand(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
        else if (member == Member::Dhcp)
            m_info.dhcp = utf8 == "1";
        else if (isText(member))
            keep(member, codePageText(utf8));
        return true;
    }

    // An object or array as a member's value: a text member takes it whole at its end.
    void startContainer(Member member)
    {
        if (member == Member::Command)
            m_isSearchReply = false;
        else if (member == Member::Dhcp)
            m_info.dhcp = false;
        else if (isText(member)) {
            m_wholeMember = member;
            m_wholeDepth = m_depth;
        }
    }

    bool leave(std::string_view whole)
    {
        if (m_wholeDepth != 0 && m_depth == m_wholeDepth) {
            m_wholeDepth = 0;
            const std::optional<JsonValue> value = parseFirstJsonValue(whole);
            if (!value)
                return false;
            keep(m_wholeMember, Cp936::encode(jsonValueText(*value)));
        } else if (m_wholeDepth == 0 && m_inInfo && m_depth == 2) {
            m_inInfo = false;
        }
        --m_depth;
        return true;
    }

    std::size_t m_depth = 0;
    Member m_pending = Member::None;
    bool m_inInfo = false;
    bool m_isSearchReply = false;
    SearchReply m_info;
    // The text member whose value is an object or array, and the depth it started at;
    // 0 when none is being read.
    Member m_wholeMember = Member::None;
    std::size_t m_wholeDepth = 0;
};

} // namespace

bool isSearchReplyCommand(QByteArrayView command)
{
    // Only ASCII letters can match the all-ASCII name, so Latin-1 case folding of other
    // bytes never makes a difference.
    const QByteArrayView name("ReSearch");
    return command.size() == name.size() && command.compare(name, Qt::CaseInsensitive) == 0;
}

std::optional<SearchReply> parseSearchReply(QByteArrayView datagram)
{
    const std::string_view utf8 = payloadUtf8(DeviceFrame::payload(datagram));
    SearchReplyReader reader(DeviceFrame::macBytes(datagram), qsizetype(utf8.size()));
    JsonViewReader json(utf8);
    if (!json.read(reader))
        return std::nullopt;
    return reader.reply();
}

void SearchReply::setText(Text which, QByteArrayView bytes)
{
    const qsizetype start = which == Mac ? 0 : m_ends[which - 1];
    const qsizetype change = bytes.size() - (m_ends[which] - start);
    m_texts.replace(start, m_ends[which] - start, bytes);
    for (int later = which; later < TextCount; ++later)
        m_ends[later] += change;
}

} // namespace quenvo
