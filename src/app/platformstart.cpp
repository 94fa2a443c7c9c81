#include "app/platformstart.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace quenvo {

namespace {

// A message Qt gave while the platform started, with copies of what its context points to.
struct HeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler qtHandler = nullptr; // Qt's own, or the one installed before

QList<HeldMessage> held;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        held.append({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // Qt's first word on the platform says why ("could not connect to display :1"); its
    // fatal message only that none could start.
    QString reason = text.section(u'\n', 0, 0);
    for (const HeldMessage &message : std::as_const(held)) {
        if (message.category.startsWith("qt.qpa")) {
            reason = message.text;
            break;
        }
    }
    std::fprintf(stderr,
                 "quenvo: the window cannot open: %s; the commands run without a display: quenvo --help\n",
                 qUtf8Printable(reason.trimmed()));
    std::fflush(stderr);
    std::_Exit(2);
}

} // namespace

void guardPlatformStart()
{
    qtHandler = qInstallMessageHandler(holdMessage);
}

void endPlatformStartGuard()
{
    qInstallMessageHandler(qtHandler);
    for (const HeldMessage &message : std::as_const(held)) {
        const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                         message.category.constData());
        qtHandler(message.type, context, message.text);
    }
    held.clear();
}

} // namespace quenvo
