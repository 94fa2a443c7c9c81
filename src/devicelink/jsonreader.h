#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringView>

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace quenvo {

using JsonValue = nlohmann::ordered_json;

// A reply is two levels deep; far deeper input is only an attack on the stack of
// whatever later walks or prints the value.
inline constexpr std::size_t JsonMaxNesting = 64;

// Hands the JSON value at the start of `utf8` to `handler`, event by event, as
// parseFirstJsonValue() reads it; whether the value was complete and the handler took every
// event. The handler bounds the nesting itself; its events carry the types of `Json`, a
// value type of the library.
template <typename Json = JsonValue, typename Handler>
bool readFirstJsonValue(std::string_view utf8, Handler &handler)
{
    return Json::sax_parse(utf8.begin(), utf8.end(), &handler, nlohmann::json::input_format_t::json,
                           /*strict=*/false, /*ignore_comments=*/true);
}

// The JSON value at the start of `text`, or none. Reading stops as soon as that value is
// complete, so whatever follows it does no harm; the text ends at its first U+0000.
// Comments are skipped like white space; nesting deeper than any reply needs is refused.
std::optional<JsonValue> parseFirstJsonValue(QStringView text);

// The member called exactly `name` (the later one when an object names it twice), or
// nullptr when `value` is no object or has no such member.
const JsonValue *jsonMember(const JsonValue &value, std::string_view name);

// The text of a value: a string's characters, a number in its shortest decimal form
// without trailing zeros, true/false/null as words, objects and arrays as compact JSON.
QString jsonValueText(const JsonValue &value);

// Where numberText() writes: enough for any 64-bit integer or double.
using NumberTextBuffer = std::array<char, 32>;

// A number's text as jsonValueText() gives it, in `buffer`; empty for a double that has no
// shortest form.
template <typename Number> std::string_view numberText(Number value, NumberTextBuffer &buffer)
{
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string_view(buffer.data(), std::size_t(end - buffer.data()))
                             : std::string_view();
}

} // namespace quenvo
