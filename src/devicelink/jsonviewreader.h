#pragma once

#include "devicelink/jsonreader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quenvo {

// Reads the JSON value at the start of `utf8` as readFirstJsonValue() does (comments
// skipped, reading stops once the value is complete, nesting bounded by JsonMaxNesting),
// but hands out every text as a view of the input instead of a copy: a string with
// escapes is decoded into memory each thread keeps, a number is given as the text
// jsonValueText() gives it. So a reader of small replies allocates nothing of its own.
//
// The handler is called, each call returning whether to go on:
//   startObject(), key(text), endObject(whole), startArray(), endArray(whole),
//   string(text), number(text), boolean(value), null()
// where `whole` is the container's own JSON text, as it stands in the input.
class JsonViewReader final
{
public:
    explicit JsonViewReader(std::string_view utf8) : m_input(utf8) {}

    template <typename Handler> bool read(Handler &handler)
    {
        // A byte order mark is skipped like white space, as the library reader does.
        if (m_input.substr(0, 3) == "\xEF\xBB\xBF")
            m_at = 3;
        return value(handler, 0);
    }

private:
    enum class Literal
    {
        False,
        True,
        Null,
        None
    };

    template <typename Handler> bool value(Handler &handler, std::size_t depth)
    {
        if (!skipSpace())
            return false;
        const char first = m_input[m_at];
        if (first == '{' || first == '[') {
            if (depth + 1 > JsonMaxNesting)
                return false;
            return first == '{' ? object(handler, depth + 1) : array(handler, depth + 1);
        }
        if (first == '"') {
            std::string_view text;
            return readString(text) && handler.string(text);
        }
        if (first == '-' || (first >= '0' && first <= '9')) {
            NumberTextBuffer buffer;
            std::string_view text;
            return readNumber(buffer, text) && handler.number(text);
        }
        switch (readLiteral()) {
        case Literal::False:
            return handler.boolean(false);
        case Literal::True:
            return handler.boolean(true);
        case Literal::Null:
            return handler.null();
        case Literal::None:
            break;
        }
        return false;
    }

    template <typename Handler> bool object(Handler &handler, std::size_t depth)
    {
        const std::size_t start = m_at++;
        if (!handler.startObject() || !skipSpace())
            return false;
        if (m_input[m_at] != '}') {
            for (;;) {
                std::string_view name;
                if (m_input[m_at] != '"' || !readString(name) || !handler.key(name) || !skipSpace() ||
                    m_input[m_at] != ':')
                    return false;
                ++m_at;
                if (!value(handler, depth) || !skipSpace())
                    return false;
                if (m_input[m_at] == '}')
                    break;
                if (m_input[m_at] != ',')
                    return false;
                ++m_at;
                if (!skipSpace())
                    return false;
            }
        }
        ++m_at;
        return handler.endObject(m_input.substr(start, m_at - start));
    }

    template <typename Handler> bool array(Handler &handler, std::size_t depth)
    {
        const std::size_t start = m_at++;
        if (!handler.startArray() || !skipSpace())
            return false;
        if (m_input[m_at] != ']') {
            for (;;) {
                if (!value(handler, depth) || !skipSpace())
                    return false;
                if (m_input[m_at] == ']')
                    break;
                if (m_input[m_at] != ',')
                    return false;
                ++m_at;
            }
        }
        ++m_at;
        return handler.endArray(m_input.substr(start, m_at - start));
    }

    // Skips white space and comments; whether anything follows them.
    bool skipSpace();
    // The string starting at the current '"', without its quotes and with its escapes
    // decoded; false for anything JSON does not allow in a string.
    bool readString(std::string_view &text);
    bool readNumber(NumberTextBuffer &buffer, std::string_view &text);
    Literal readLiteral();

    std::string_view m_input;
    std::size_t m_at = 0;
};

} // namespace quenvo
