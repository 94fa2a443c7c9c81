#include "devicelink/searchreply.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/jsonreader.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <memory_resource>
#include <string>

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

// The memory the JSON reader's texts take while a reply is read: a buffer each thread
// keeps, handed out and taken back whole for every reply, so that the reader's token text
// costs no heap block. A text longer than the buffer holds goes to the heap.
std::pmr::monotonic_buffer_resource &replyTextMemory()
{
    thread_local std::array<std::byte, 16 * 1024> buffer;
    thread_local std::pmr::monotonic_buffer_resource memory(buffer.data(), buffer.size());
    return memory;
}

template <typename T> struct ReplyTextAllocator
{
    using value_type = T;
    ReplyTextAllocator() = default;
    template <typename U> ReplyTextAllocator(const ReplyTextAllocator<U> &) {}
    T *allocate(std::size_t count)
    {
        return static_cast<T *>(replyTextMemory().allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T *text, std::size_t count)
    {
        replyTextMemory().deallocate(text, count * sizeof(T), alignof(T));
    }
    friend bool operator==(ReplyTextAllocator, ReplyTextAllocator) { return true; }
};

using ReplyText = std::basic_string<char, std::char_traits<char>, ReplyTextAllocator<char>>;
// The library's value type with texts in that memory; objects keep their members' order,
// as the document reader's values do.
using ReplyJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, ReplyText>;

// Gives the texts' memory back once the reply has been read and every text is gone.
struct ReplyTextScope
{
    ReplyTextScope() = default;
    Q_DISABLE_COPY_MOVE(ReplyTextScope)
    ~ReplyTextScope() { replyTextMemory().release(); }
};

std::string_view textOf(const ReplyText &text)
{
    return {text.data(), text.size()};
}

// Reads a reply as the parser meets it, keeping only the texts a search reply has, in the
// reply's one buffer: no document is built. A member that is itself an object or an array
// (never in a display's reply) is built as a value, to give the same compact text as the
// document reader.
class SearchReplyReader
{
public:
    using Json = ReplyJson;

    // Reads into `info`, cleared first; `textBytes` bounds what the texts take, so that the
    // reply's memory is taken at most once.
    SearchReplyReader(SearchReply &info, QByteArrayView mac, qsizetype textBytes) : m_info(info)
    {
        m_info.clear();
        m_info.reserve(mac.size() + std::min(textBytes, TextMembers * MaxReplyTextBytes));
        m_info.setMac(mac);
    }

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
    // The number's source text goes unused (the value is what counts), and the library hands
    // it over as whichever string its reader for the format has.
    template <typename Text> bool number_float(Json::number_float_t value, const Text &)
    {
        return m_nested ? m_nested->number_float(value, {}) : number(value);
    }
    bool string(Json::string_t &value) { return m_nested ? m_nested->string(value) : scalar(textOf(value)); }
    bool binary(Json::binary_t &value) { return !m_nested || m_nested->binary(value); }

    bool key(Json::string_t &name)
    {
        if (m_nested)
            return m_nested->key(name);
        if (m_depth == 1) {
            m_pending = name == "CMD" ? Member::Command : name == "DevInfo" ? Member::Info : Member::None;
            // A later DevInfo replaces an earlier one whole, whatever kind of value it is.
            if (m_pending == Member::Info)
                forgetInfo();
        } else if (m_depth == 2 && m_inInfo) {
            m_pending = infoMember(textOf(name));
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

    bool isSearchReply() const { return m_isSearchReply; }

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
        else if (isText(member))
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
        else if (isText(member)) {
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
            const ReplyText text =
                m_nestedValue.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            keep(m_nestedMember, Cp936::encode(QString::fromUtf8(text.data(), qsizetype(text.size()))));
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
    SearchReply &m_info;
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

bool readSearchReply(QByteArrayView datagram, SearchReply &reply)
{
    const ReplyTextScope textMemory;
    const std::string_view utf8 = payloadUtf8(DeviceFrame::payload(datagram));
    SearchReplyReader reader(reply, DeviceFrame::macBytes(datagram), qsizetype(utf8.size()));
    if (readFirstJsonValue<ReplyJson>(utf8, reader) && reader.isSearchReply())
        return true;
    reply.clear();
    return false;
}

std::optional<SearchReply> parseSearchReply(QByteArrayView datagram)
{
    SearchReply reply;
    if (!readSearchReply(datagram, reply))
        return std::nullopt;
    return reply;
}

void SearchReply::clear()
{
    m_texts.resize(0); // keeps the memory, where QByteArray::clear() would free it
    m_ends = {};
    dhcp.reset();
    arrivedOn.reset();
    nameCut = false;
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
