/*
 * Parses the first JSON value of a text into an ordered_json tree and turns values back into
 * display text. parseFirstJsonValue() cuts the text at its first NUL, encodes it as UTF-8 and
 * feeds it through readFirstJsonValue() to a builder that forwards every event to the library's
 * DOM builder but fails once nesting passes JsonMaxNesting. jsonValueText() formats numbers with
 * numberText(), so they read the same wherever that helper is used.
 */
#include "devicelink/jsonreader.h"

namespace quenvo {

namespace {

// Builds the value with the library's own DOM builder and refuses deep nesting.
class BoundedDomBuilder
{
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<JsonValue>;

    // The false argument turns off the DOM builder's exceptions, so a parse error makes it return
    // false instead of throwing.
    explicit BoundedDomBuilder(JsonValue &result) : m_dom(result, false) {}

    bool null() { return m_dom.null(); }
    bool boolean(bool v) { return m_dom.boolean(v); }
    bool number_integer(JsonValue::number_integer_t v) { return m_dom.number_integer(v); }
    bool number_unsigned(JsonValue::number_unsigned_t v) { return m_dom.number_unsigned(v); }
    bool number_float(JsonValue::number_float_t v, const JsonValue::string_t &s)
    {
        return m_dom.number_float(v, s);
    }
    bool string(JsonValue::string_t &v) { return m_dom.string(v); }
    bool binary(JsonValue::binary_t &v) { return m_dom.binary(v); }
    bool key(JsonValue::string_t &v) { return m_dom.key(v); }
    // Depth is counted before the container opens: 64 nested arrays are accepted, and the 65th
    // start_array() makes m_depth 65, which fails and ends the parse with no value.
    bool start_object(std::size_t n) { return enter() && m_dom.start_object(n); }
    bool end_object()
    {
        // A refused start ends the parse, so every end reached here matches a start that raised
        // the depth.
        --m_depth;
        return m_dom.end_object();
    }
    bool start_array(std::size_t n) { return enter() && m_dom.start_array(n); }
    bool end_array()
    {
        --m_depth;
        return m_dom.end_array();
    }
    bool parse_error(std::size_t position, const std::string &token, const nlohmann::detail::exception &e)
    {
        return m_dom.parse_error(position, token, e);
    }

private:
    bool enter() { return ++m_depth <= JsonMaxNesting; }

    Dom m_dom;
    std::size_t m_depth = 0;
};

// An empty view from numberText(), for a double with no shortest form, becomes an empty string.
template <typename Number> QString numberValueText(Number value)
{
    NumberTextBuffer buffer;
    const std::string_view text = numberText(value, buffer);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

std::optional<JsonValue> parseFirstJsonValue(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const QByteArray utf8 = (nul < 0 ? text : text.first(nul)).toUtf8();

    JsonValue value;
    BoundedDomBuilder builder(value);
    if (!readFirstJsonValue(std::string_view(utf8.constData(), std::size_t(utf8.size())), builder))
        return std::nullopt;
    return value;
}

const JsonValue *jsonMember(const JsonValue &value, std::string_view name)
{
    if (!value.is_object())
        return nullptr;
    const auto it = value.find(name);
    return it == value.end() ? nullptr : &*it;
}

QString jsonValueText(const JsonValue &value)
{
    switch (value.type()) {
    case JsonValue::value_t::string:
        return QString::fromStdString(value.get_ref<const JsonValue::string_t &>());
    case JsonValue::value_t::number_integer:
        return numberValueText(value.get<JsonValue::number_integer_t>());
    case JsonValue::value_t::number_unsigned:
        return numberValueText(value.get<JsonValue::number_unsigned_t>());
    case JsonValue::value_t::number_float:
        return numberValueText(value.get<double>());
    case JsonValue::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::value_t::null:
        return QStringLiteral("null");
    default:
        // Objects, arrays and binary values are dumped compactly with no indentation, and invalid
        // UTF-8 in their strings is replaced with U+FFFD rather than throwing.
        return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

} // namespace quenvo
