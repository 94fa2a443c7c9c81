#include "devicelink/codepage936.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace quenvo::Cp936 {

namespace {

// Opening an ICU converter costs far more than a conversion, so each thread keeps one
// of each and resets it before use.
QStringDecoder &decoder()
{
    thread_local QStringDecoder converter("GBK");
    return converter;
}

QStringEncoder &encoder()
{
    thread_local QStringEncoder converter("GBK");
    return converter;
}

// A converter holds back an incomplete sequence at the end of its input (a lone lead
// byte, a lone high surrogate). Feeding a NUL afterwards forces that out as a
// substitute; the NUL itself is then dropped again.
constexpr char16_t FlushChar = u'\0';

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return quint8(byte) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QStringView decode(QByteArrayView bytes, QString &buffer)
{
    // Code page 936 is ASCII below 0x80; most of what a display sends is, and needs no converter.
    if (isAscii(bytes)) {
        buffer.resize(bytes.size());
        std::transform(bytes.begin(), bytes.end(), buffer.begin(), [](char byte) { return QChar(byte); });
        return buffer;
    }
    // The bytes and the flushing NUL go to the converter in one call, which costs about
    // as much as the conversion itself for a display's short name.
    thread_local QByteArray input;
    input.resize(bytes.size() + 1);
    std::memcpy(input.data(), bytes.data(), std::size_t(bytes.size()));
    input[bytes.size()] = '\0';
    QStringDecoder &d = decoder();
    d.resetState();
    buffer.resize(d.requiredSpace(input.size()));
    const QChar *end = d.appendToBuffer(buffer.data(), input);
    buffer.resize(end - buffer.constData() - 1);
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
    QStringEncoder &e = encoder();
    e.resetState();
    buffer.resize(e.requiredSpace(text.size() + 1));
    char *end = e.appendToBuffer(buffer.data(), text);
    end = e.appendToBuffer(end, QStringView(&FlushChar, 1));
    return QByteArrayView(buffer.constData(), end - buffer.constData() - 1);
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
