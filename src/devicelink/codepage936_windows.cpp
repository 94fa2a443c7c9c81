#include "devicelink/codepage936.h"

#include <algorithm>

#include <windows.h>

namespace quenvo::Cp936 {

namespace {

// Windows' own code page 936: Qt without ICU knows only the Unicode encodings.
constexpr UINT CodePage = 936;
constexpr char16_t Replacement = u'\uFFFD';

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return quint8(byte) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isTrailByte(quint8 byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// The characters of `bytes`, a whole number of valid sequences, appended at `out`; the
// end of what was written, or nullptr when the system found an invalid sequence.
QChar *convert(QByteArrayView bytes, QChar *out)
{
    const int written = ::MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()),
                                              reinterpret_cast<wchar_t *>(out), int(bytes.size()));
    return written > 0 ? out + written : nullptr;
}

// One sequence at a time: a lead byte without its trail byte is replaced alone, and the
// byte after it is read again on its own, as ICU does.
QChar *convertEachSequence(QByteArrayView bytes, QChar *out)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 byte = quint8(bytes[i]);
        qsizetype length = 1;
        if (byte >= 0x81 && byte <= 0xFE)
            length = i + 1 < bytes.size() && isTrailByte(quint8(bytes[i + 1])) ? 2 : 0;
        if (byte < 0x80) {
            *out++ = QChar(byte);
        } else if (QChar *end = length > 0 ? convert(bytes.sliced(i, length), out) : nullptr) {
            out = end;
        } else {
            *out++ = QChar(Replacement);
        }
        i += std::max<qsizetype>(length, 1);
    }
    return out;
}

} // namespace

QStringView decode(QByteArrayView bytes, QString &buffer)
{
    // Most of what a display sends is ASCII and needs no conversion.
    if (isAscii(bytes)) {
        buffer.resize(bytes.size());
        std::transform(bytes.begin(), bytes.end(), buffer.begin(), [](char byte) { return QChar(byte); });
        return buffer;
    }
    // Each byte makes at most one UTF-16 unit in code page 936.
    buffer.resize(bytes.size());
    QChar *end = convert(bytes, buffer.data());
    if (!end)
        end = convertEachSequence(bytes, buffer.data());
    buffer.resize(end - buffer.constData());
    return buffer;
}

QString decode(QByteArrayView bytes)
{
    QString text;
    decode(bytes, text);
    return text;
}

QByteArrayView encode(QStringView text, QByteArray &buffer)
{
    if (isAscii(text)) {
        buffer.resize(text.size());
        std::transform(text.begin(), text.end(), buffer.begin(), [](QChar c) { return char(c.unicode()); });
        return buffer;
    }
    // Each UTF-16 unit makes at most two bytes; a character outside the code page, a
    // surrogate pair or a lone surrogate, is one "?".
    buffer.resize(text.size() * 2);
    char *out = buffer.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSurrogate()) {
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            *out++ = '?';
            continue;
        }
        BOOL unmapped = FALSE;
        const wchar_t unit = wchar_t(c.unicode());
        const int written =
            ::WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, &unit, 1, out, 2, "?", &unmapped);
        if (written <= 0 || unmapped)
            *out++ = '?';
        else
            out += written;
    }
    return QByteArrayView(buffer.constData(), out - buffer.constData());
}

QByteArray encode(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    // Converted into memory each thread keeps, then copied once at its exact size: a
    // text kept in a table holds no slack.
    thread_local QByteArray buffer;
    return encode(text, buffer).toByteArray();
}

} // namespace quenvo::Cp936
