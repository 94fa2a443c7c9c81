// Stands in for the window's program in an installed tree (test_installedtree). Put where
// the window's program is installed, it finds the program's files as the window does from
// there, through the window's own functions, without opening a window:
//   (no arguments)  says where it runs from: `quenvo` started it as the window
//   manual zh_CN|en what 帮助 → 使用说明 (F1) opens in that language
//   plan FILE       the plan 打开计划 reads, through the window's file-format module
#include "commissioning/planfailure.h"
#include "fileformats/fileformats.h"
#include "language/programlanguage.h"
#include "ui/browser.h"
#include "ui/helpcommands.h"
#include "ui/messagebox.h"
#include "ui/windowfileformats.h"

#include <QApplication>
#include <QTextStream>

using namespace quenvo;

namespace {

int showManual(const QString &language)
{
    useLanguage(language == u"en" ? Language::English : Language::Chinese);
    QTextStream out(stdout);
    Browser::setTestAnswer([&out](const QUrl &url) {
        out << "opened " << url.toLocalFile() << '\n';
        return true;
    });
    MessageBox::setTestAnswer(
        [&out](MessageBox::Kind, const QString &text) { out << "box " << text << '\n'; });
    openManual(nullptr);
    return 0;
}

int showPlan(const QString &fileName)
{
    QTextStream out(stdout);
    const auto formats = windowFileFormats();
    if (!formats) {
        out << "failed " << moduleFailureText(formats.failure()) << '\n';
        return 1;
    }
    const PlanResult plan = (*formats)->readPlan(fileName);
    if (!plan) {
        out << "failed " << planFailureText(plan.failure()) << '\n';
        return 1;
    }
    out << "read " << plan->changes.size() << " changes\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        QTextStream(stdout) << "window started from " << QCoreApplication::applicationFilePath() << '\n';
        return 0;
    }
    if (arguments.size() == 2 && arguments[0] == u"manual")
        return showManual(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == u"plan")
        return showPlan(arguments[1]);
    QTextStream(stderr) << "usage: window_stand_in [manual zh_CN|en | plan FILE]\n";
    return 2;
}
