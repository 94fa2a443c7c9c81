/*
 * Reads JSON tokens straight out of a string view, moving the cursor m_at forward past each token
 * it accepts. Space and both comment forms are skipped before a token. Strings come back as views
 * into the input unless they hold escapes, in which case the view points into a per-thread decoded
 * buffer. Numbers come back as text in numberText() form, so "1.50" reads as "1.5", the same text
 * jsonValueText() would give.
 */
#include "devicelink/jsonviewreader.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include <locale.h>

namespace quenvo {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool inRange(unsigned char byte, unsigned char first, unsigned char last)
{
    return byte >= first && byte <= last;
}

// The length of the UTF-8 sequence at the start of `bytes`, or 0 when it is not one that
// RFC 3629 allows (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t utf8SequenceLength(std::string_view bytes)
{
    // Past the end, at() gives 0, which no continuation range accepts, so a sequence cut off by
    // the end of the view yields 0 without reading outside it.
    const auto at = [&bytes](std::size_t i) { return i < bytes.size() ? (unsigned char)bytes[i] : 0; };
    const unsigned char lead = at(0);
    const auto tail = [&at](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (!inRange(at(i), 0x80, 0xBF))
                return false;
        }
        return true;
    };
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so valid two-byte leads begin
    // at 0xC2.
    if (inRange(lead, 0xC2, 0xDF))
        return tail(1, 2) ? 2 : 0;
    // After 0xE0 a second byte below 0xA0 would encode a code point that fits in two bytes.
    if (lead == 0xE0)
        return inRange(at(1), 0xA0, 0xBF) && tail(2, 3) ? 3 : 0;
    if (inRange(lead, 0xE1, 0xEC) || inRange(lead, 0xEE, 0xEF))
        return tail(1, 3) ? 3 : 0;
    // After 0xED a second byte above 0x9F would encode the surrogates U+D800 to U+DFFF.
    if (lead == 0xED)
        return inRange(at(1), 0x80, 0x9F) && tail(2, 3) ? 3 : 0;
    // 0xF0 needs a second byte of at least 0x90 to avoid an overlong form; 0xF4 stops at 0x8F so
    // nothing passes U+10FFFF, and leads from 0xF5 up fall through to 0.
    if (lead == 0xF0)
        return inRange(at(1), 0x90, 0xBF) && tail(2, 4) ? 4 : 0;
    if (inRange(lead, 0xF1, 0xF3))
        return tail(1, 4) ? 4 : 0;
    if (lead == 0xF4)
        return inRange(at(1), 0x80, 0x8F) && tail(2, 4) ? 4 : 0;
    return 0;
}

// The four hexadecimal digits of a \u escape, or -1.
int hexQuad(std::string_view digits)
{
    // Fewer than four bytes left means the escape was cut off; from_chars must then consume all
    // four, so "12g4" fails, and the result is at most 0xFFFF.
    if (digits.size() < 4)
        return -1;
    unsigned value = 0; // unsigned: a sign is no digit
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + 4, value, 16);
    return ec == std::errc() && end == digits.data() + 4 ? int(value) : -1;
}

// The caller passes only valid code points; for example U+00E9 becomes 0xC3 0xA9.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A number too large or too small for from_chars() is read as the C library reads it, so
// that a vanishing fraction still reads as zero and an overflow as infinite.
double readOutOfRange(std::string_view number)
{
    // The copy supplies the terminating NUL that a view lacks, and the C locale keeps '.' as the
    // decimal point whatever locale the process runs in; the buffer is per thread, so concurrent
    // readers do not share it.
    thread_local std::string terminated;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    terminated.assign(number);
    return strtod_l(terminated.c_str(), nullptr, cLocale);
}

} // namespace

// Returns true with m_at on the next significant byte; false on an unterminated block comment or a
// '/' that starts no comment. A line comment stops before its line break, which the loop then
// skips as space.
bool JsonViewReader::skipSpace()
{
    while (m_at < m_input.size()) {
        const char c = m_input[m_at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++m_at;
        } else if (c == '/') {
            const std::string_view rest = m_input.substr(m_at + 1);
            if (rest.starts_with('/')) {
                const std::size_t end = m_input.find_first_of("\r\n", m_at + 2);
                m_at = end == std::string_view::npos ? m_input.size() : end;
            } else if (rest.starts_with('*')) {
                const std::size_t end = m_input.find("*/", m_at + 2);
                if (end == std::string_view::npos)
                    return false;
                m_at = end + 2;
            } else {
                return false;
            }
        } else {
            return true;
        }
    }
    // Input that ends with only space or comments left gives false: there is no token to read.
    return false;
}

// Expects m_at on the opening quote. Until the first backslash nothing is copied; at that
// backslash the raw prefix is copied into decoded, and every later character is appended there.
bool JsonViewReader::readString(std::string_view &text)
{
    thread_local std::string decoded;
    bool escaped = false;
    const std::size_t start = ++m_at;
    while (m_at < m_input.size()) {
        const unsigned char c = m_input[m_at];
        if (c == '"') {
            const std::string_view raw = m_input.substr(start, m_at - start);
            ++m_at;
            // The decoded view stays valid only until the next escaped string is read on this
            // thread.
            text = escaped ? std::string_view(decoded) : raw;
            return true;
        }
        // JSON requires control characters below 0x20 to be escaped, so a raw one makes the read
        // fail.
        if (c < 0x20)
            return false;
        std::size_t length = 1;
        if (c >= 0x80) {
            length = utf8SequenceLength(m_input.substr(m_at));
            if (length == 0)
                return false;
        }
        if (c != '\\') {
            if (escaped)
                decoded.append(m_input.substr(m_at, length));
            m_at += length;
            continue;
        }
        if (!escaped) {
            decoded.assign(m_input.substr(start, m_at - start));
            escaped = true;
        }
        // A backslash as the last byte leaves no escape letter to read.
        if (m_at + 1 >= m_input.size())
            return false;
        const char kind = m_input[m_at + 1];
        m_at += 2;
        switch (kind) {
        case '"':
        case '\\':
        case '/':
            decoded += kind;
            continue;
        case 'b':
            decoded += '\b';
            continue;
        case 'f':
            decoded += '\f';
            continue;
        case 'n':
            decoded += '\n';
            continue;
        case 'r':
            decoded += '\r';
            continue;
        case 't':
            decoded += '\t';
            continue;
        case 'u':
            break;
        default:
            return false;
        }
        // hexQuad()'s -1 becomes char32_t(-1) here, which no four-digit value can equal.
        char32_t code = char32_t(hexQuad(m_input.substr(m_at)));
        if (code == char32_t(-1))
            return false;
        m_at += 4;
        // A character past U+FFFF is a pair of escapes; either half alone is an error.
        if (code >= 0xDC00 && code <= 0xDFFF)
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            const int low = m_input.substr(m_at, 2) == "\\u" ? hexQuad(m_input.substr(m_at + 2)) : -1;
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            m_at += 6;
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(low) - 0xDC00);
        }
        appendUtf8(decoded, code);
    }
    // The input ended before the closing quote.
    return false;
}

// Follows the JSON number grammar, with an optional minus, then 0 or digits, an optional fraction
// and an optional exponent, and writes the number's numberText() form into buffer; "1e2" is read
// as a double and gives "100".
bool JsonViewReader::readNumber(NumberTextBuffer &buffer, std::string_view &text)
{
    const std::size_t start = m_at;
    const auto digits = [this] {
        const std::size_t first = m_at;
        while (m_at < m_input.size() && isDigit(m_input[m_at]))
            ++m_at;
        return m_at > first;
    };
    const auto next = [this](char c) { return m_at < m_input.size() && m_input[m_at] == c; };
    if (next('-'))
        ++m_at;
    // No leading zeros: a 0 ends the integer part, and whatever digit follows is not
    // part of this number.
    if (next('0'))
        ++m_at;
    else if (!digits())
        return false;
    bool integer = true;
    if (next('.')) {
        ++m_at;
        // A dot needs a digit after it, so "1." and "1.e5" fail.
        if (!digits())
            return false;
        integer = false;
    }
    if (next('e') || next('E')) {
        ++m_at;
        if (next('+') || next('-'))
            ++m_at;
        // An exponent needs at least one digit, so "1e" and "1e+" fail.
        if (!digits())
            return false;
        integer = false;
    }
    const std::string_view number = m_input.substr(start, m_at - start);
    const char *first = number.data();
    const char *last = first + number.size();
    // An integer that fits is kept as one, as the library reader keeps it; one that does
    // not becomes a double.
    if (integer) {
        // Negative integers go through qint64 and the rest through quint64, so both
        // -9223372036854775808 and 18446744073709551615 stay integers; 18446744073709551616 fails
        // here and is read as the double 1.8446744073709552e+19.
        if (number.front() == '-') {
            qint64 value = 0;
            if (std::from_chars(first, last, value).ec == std::errc()) {
                text = numberText(value, buffer);
                return true;
            }
        } else {
            quint64 value = 0;
            if (std::from_chars(first, last, value).ec == std::errc()) {
                text = numberText(value, buffer);
                return true;
            }
        }
    }
    double value = 0;
    const std::errc ec = std::from_chars(first, last, value).ec;
    // "1e-400" reads as 0 here and gives "0"; "1e400" reads as infinite and is refused just below.
    if (ec == std::errc::result_out_of_range)
        value = readOutOfRange(number);
    else if (ec != std::errc())
        return false;
    if (!std::isfinite(value))
        return false;
    text = numberText(value, buffer);
    return true;
}

// Only a prefix is matched: for "nullx" it returns Null and leaves m_at on the 'x' for the caller;
// with no match m_at does not move.
JsonViewReader::Literal JsonViewReader::readLiteral()
{
    const std::string_view rest = m_input.substr(m_at);
    for (const auto &[word, literal] : {std::pair{std::string_view("false"), Literal::False},
                                        std::pair{std::string_view("true"), Literal::True},
                                        std::pair{std::string_view("null"), Literal::Null}}) {
        if (rest.starts_with(word)) {
            m_at += word.size();
            return literal;
        }
    }
    return Literal::None;
}

} // namespace quenvo
