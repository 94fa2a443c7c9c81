#include "ui/browser.h"

#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace quenvo {

namespace {

std::function<bool(const QUrl &)> &testAnswer()
{
    static std::function<bool(const QUrl &)> answer;
    return answer;
}

} // namespace

void Browser::openPage(QWidget *parent, const QUrl &url)
{
    // The page is always tried: a browser the search below missed still opens it, and the
    // box then only adds the address.
    const bool opened =
        testAnswer() ? testAnswer()(url) : QDesktopServices::openUrl(url) && desktopHasBrowser();
    if (!opened)
        MessageBox::copyable(
            parent,
            QCoreApplication::translate("Browser", "无法打开浏览器，请手动访问：%1").arg(url.toString()));
}

void Browser::setTestAnswer(std::function<bool(const QUrl &)> open)
{
    testAnswer() = std::move(open);
}

bool desktopHasBrowser()
{
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() ||
        !QStandardPaths::findExecutable(QStringLiteral("x-www-browser")).isEmpty())
        return true;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/http")});
    if (!query.waitForFinished(3000)) {
        const bool started = query.state() != QProcess::NotRunning;
        query.kill();
        query.waitForFinished();
        return started; // still running: unanswered; never started: xdg-mime is missing
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace quenvo
