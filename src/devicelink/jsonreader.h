#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

namespace quenvo {

using JsonValue = nlohmann::ordered_json;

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

} // namespace quenvo
