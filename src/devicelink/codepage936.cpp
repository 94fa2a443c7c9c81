#include "devicelink/codepage936.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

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

QString decode(QByteArrayView bytes)
{
    // Code page 936 is ASCII below 0x80; most of what a display sends is, and needs no converter.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder &d = decoder();
    d.resetState();
    QString text = d.decode(bytes);
    text += d.decode(QByteArrayView("\0", 1));
    text.chop(1);
    return text;
}

QByteArray encode(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder &e = encoder();
    e.resetState();
    QByteArray bytes = e.encode(text);
    bytes += e.encode(QStringView(&FlushChar, 1));
    bytes.chop(1);
    return bytes;
}

} // namespace quenvo::Cp936
