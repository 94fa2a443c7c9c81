#include "devicelink/searchreply.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/jsonreader.h"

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

// A UTF-8 text from the reader in code page 936: ASCII copied, anything else converted
// through memory each thread keeps.
QByteArray codePageText(std::string_view utf8)
{
    const QByteArrayView bytes(utf8.data(), qsizetype(utf8.size()));
    if (isAscii(bytes))
        return bytes.toByteArray();
    thread_local QString utf16;
    thread_local QStringDecoder decoder(QStringDecoder::Utf8);
    decoder.resetState();
    utf16.resize(decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(utf16.data(), bytes);
    return Cp936::encode(QStringView(utf16.constData(), end - utf16.constData()));
}

// Cuts a text longer than MaxReplyTextBytes at a character's end, marked with "…"
// within the bound; whether it was cut.
bool keepBounded(QByteArray &text)
{
    if (text.size() <= MaxReplyTextBytes)
        return false;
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
    text.truncate(end);
    text += marker;
    return true;
}

// Reads a reply as the parser meets it, keeping only the texts a search reply has: no
// document is built, so a reply costs the parser's own buffers and the texts kept. A member
// that is itself an object or an array (never in a display's reply) is built as a value,
// to give the same compact text as the document reader.
class SearchReplyReader
{
public:
    using Json = JsonValue;

    bool null() { return m_nested ? m_nested->null() : scalar("null"); }
    bool boolean(bool value)
    {
        return m_nested ? m_nested->boolean(value) : scalar(value ? "true" : "false");
    }
    bool number_integer(Json::number_integer_t value)
    {
        return m_nested ? m_nested->number_integer(value) : number(value);
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        return m_nested ? m_nested->number_unsigned(value) : number(value);
    }
    bool number_float(Json::number_float_t value, const Json::string_t &text)
    {
        return m_nested ? m_nested->number_float(value, text) : number(value);
    }
    bool string(Json::string_t &value) { return m_nested ? m_nested->string(value) : scalar(value); }
    bool binary(Json::binary_t &value) { return !m_nested || m_nested->binary(value); }

    bool key(Json::string_t &name)
    {
        if (m_nested)
            return m_nested->key(name);
        if (m_depth == 1) {
            m_pending = name == "CMD" ? Member::Command : name == "DevInfo" ? Member::Info : Member::None;
            // A later DevInfo replaces an earlier one whole, whatever kind of value it is.
            if (m_pending == Member::Info)
                m_info = {};
        } else if (m_depth == 2 && m_inInfo) {
            m_pending = infoMember(name);
        }
        return true;
    }

    bool start_object(std::size_t size)
    {
        if (!enter())
            return false;
        if (m_pending == Member::Info && m_depth == 2) {
            m_inInfo = true;
            m_pending = Member::None;
            return true;
        }
        return startContainer() && (!m_nested || m_nested->start_object(size));
    }
    bool start_array(std::size_t size)
    {
        if (!enter())
            return false;
        return startContainer() && (!m_nested || m_nested->start_array(size));
    }
    bool end_object() { return leave(m_nested && m_nested->end_object()); }
    bool end_array() { return leave(m_nested && m_nested->end_array()); }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

    std::optional<SearchReply> reply(QByteArrayView mac)
    {
        if (!m_isSearchReply)
            return std::nullopt;
        SearchReply result = std::move(m_info);
        result.mac = mac.toByteArray();
        return result;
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
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;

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

    QByteArray *text(Member member)
    {
        switch (member) {
        case Member::Name:
            return &m_info.name;
        case Member::Ip:
            return &m_info.ip;
        case Member::Gateway:
            return &m_info.gateway;
        case Member::Model:
            return &m_info.model;
        case Member::Mask:
            return &m_info.mask;
        default:
            return nullptr;
        }
    }

    void keep(Member member, QByteArray value)
    {
        const bool cut = keepBounded(value);
        *text(member) = std::move(value);
        if (member == Member::Name)
            m_info.nameCut = cut;
    }

    template <typename Number> bool number(Number value)
    {
        NumberTextBuffer buffer;
        return scalar(numberText(value, buffer));
    }

    // A value that is no container: the member it belongs to, if any, takes its text.
    bool scalar(std::string_view utf8)
    {
        const Member member = std::exchange(m_pending, Member::None);
        if (member == Member::Command)
            m_isSearchReply = isSearchReplyCommand(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
        else if (member == Member::Dhcp)
            m_info.dhcp = utf8 == "1";
        else if (text(member))
            keep(member, codePageText(utf8));
        return true;
    }

    bool enter() { return ++m_depth <= JsonMaxNesting; }

    // An object or array as a member's value: nothing a display sends, but its text is the
    // value's compact JSON, so it is built whole.
    bool startContainer()
    {
        if (m_nested)
            return true;
        const Member member = std::exchange(m_pending, Member::None);
        if (member == Member::Command)
            m_isSearchReply = false;
        else if (member == Member::Dhcp)
            m_info.dhcp = false;
        else if (text(member)) {
            m_nestedMember = member;
            m_nestedDepth = m_depth;
            m_nestedValue = Json();
            m_nested.emplace(m_nestedValue, false);
        }
        return true;
    }

    bool leave(bool nestedTookIt)
    {
        if (m_nested && !nestedTookIt)
            return false;
        if (m_nested && m_depth == m_nestedDepth) {
            m_nested.reset();
            keep(m_nestedMember, Cp936::encode(jsonValueText(m_nestedValue)));
        } else if (!m_nested && m_inInfo && m_depth == 2) {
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
    // The member whose value is being built, and at which depth that value started.
    std::optional<Builder> m_nested;
    Json m_nestedValue;
    Member m_nestedMember = Member::None;
    std::size_t m_nestedDepth = 0;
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
    SearchReplyReader reader;
    if (!readFirstJsonValue(payloadUtf8(DeviceFrame::payload(datagram)), reader))
        return std::nullopt;
    return reader.reply(DeviceFrame::macBytes(datagram));
}

} // namespace quenvo
