// 登录设备 where no browser opens: the address in a box, as text to copy. And the search
// for a browser that tells such a machine from one that has one.
#include "devicelink/deviceframe.h"
#include "ui/browser.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// Stands in for one of the desktop's programs: a shell script printing `output`.
bool writeTool(const QString &folder, const QString &name, const QByteArray &output = {})
{
    // The stub is named after the desktop program it replaces, so that a lookup through PATH finds
    // it in `folder`.
    QFile tool(folder + u'/' + name);
    if (!tool.open(QIODevice::WriteOnly))
        return false;
    // printf '%s' prints `output` exactly as given, with no newline of its own: the xdg-mime stub
    // of the http-handler row prints "firefox-esr.desktop\n", while the other stubs print nothing.
    tool.write("#!/bin/sh\nprintf '%s' '" + output + "'\n");
    tool.close();
    // Only the owner's execute bit is needed for a lookup through PATH to run the script; a
    // failure here makes the row's QVERIFY fail before the lookup starts.
    return tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// Replaces message boxes and the browser with test answers, so that each case can see what the
// window tried to show or open.
class TestBrowser final : public QObject
{
    Q_OBJECT

    QList<std::pair<MessageBox::Kind, QString>> m_boxes;

private slots:
    // Each case starts with no recorded boxes, and with a hook that records every box's kind and
    // text instead of showing it.
    void init()
    {
        m_boxes.clear();
        MessageBox::setTestAnswer([this](MessageBox::Kind kind, const QString &text) {
            m_boxes.append({kind, text});
        });
    }

    // Both hooks are cleared, so that neither one outlives its case.
    void cleanup()
    {
        MessageBox::setTestAnswer({});
        Browser::setTestAnswer({});
    }

    void logInWithAndWithoutBrowser_data()
    {
        QTest::addColumn<bool>("browserOpens");
        QTest::addColumn<QString>("box");
        QTest::newRow("browser opens the page") << true << QString();
        // The expected box text is the fixed prefix followed by the page address built from the
        // reply's DevIP.
        QTest::newRow("no browser") << false << u"无法打开浏览器，请手动访问：http://192.168.1.80"_s;
    }

    void logInWithAndWithoutBrowser()
    {
        QFETCH(bool, browserOpens);
        QFETCH(QString, box);
        QStandardPaths::setTestModeEnabled(true); // the window reads settings; never the user's own
        QList<QUrl> asked;
        Browser::setTestAnswer([&](const QUrl &url) {
            asked.append(url);
            return browserOpens;
        });
        // The table is filled only through listReply below, so the endpoint's addresses never
        // matter to what this case checks.
        MainWindow window(
            std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 9));
        window.listReply(buildDeviceFrame(
            QByteArray::fromHex("001A2B3C4D5E"),
            R"({"CMD":"ReSearch","DevInfo":{"DevName":"A","DevIP":"192.168.1.80","DevMGW":"255.255.255.0",)"
            R"("GATE":"192.168.1.1","DHCP":"0","DevType":"KRM-PWX"}})"));
        // openSelectedDevicePage acts on the current row, which is why the one listed row is
        // selected first.
        window.deviceTable().setCurrentRow(0);
        window.openSelectedDevicePage();

        // Both rows must ask for the page exactly once; only the box that follows differs.
        QCOMPARE(asked, QList<QUrl>{QUrl(u"http://192.168.1.80"_s)});
        if (box.isEmpty()) {
            QVERIFY(m_boxes.isEmpty());
        } else {
            QCOMPARE(m_boxes.size(), 1);
            QCOMPARE(m_boxes.at(0).first, MessageBox::Kind::Copyable);
            QCOMPARE(m_boxes.at(0).second, box);
        }
    }

    // The box itself, shown for real: its text can be selected with the mouse and the keys.
    void copyableBoxTextIsSelectable()
    {
        // With no hook set, copyable shows a real modal box and blocks, so the timer below can
        // only act from inside that box's event loop.
        MessageBox::setTestAnswer({});
        Qt::TextInteractionFlags flags;
        QString shown;
        int tries = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box) {
                // The label is found by the object name QMessageBox gives its text; without it the
                // flags stay empty and both checks fail.
                const auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
                flags = label ? label->textInteractionFlags() : Qt::TextInteractionFlags();
                shown = box->text();
                // Accepting the box closes it, which returns control to the copyable call below.
                box->accept();
            } else if (++tries > 200) {
                // 200 tries at 50 ms each give the box 10 s to appear.
                poll.stop(); // no box after 10 s: the checks below fail
            }
        });
        poll.start(50);
        MessageBox::copyable(nullptr, u"无法打开浏览器，请手动访问：http://10.0.0.1"_s);
        poll.stop();
        QCOMPARE(shown, u"无法打开浏览器，请手动访问：http://10.0.0.1"_s);
        QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
        QVERIFY(flags.testFlag(Qt::TextSelectableByKeyboard));
    }

    void desktopHasBrowser_data()
    {
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<QByteArray>("httpHandler");
        QTest::addColumn<QByteArray>("browserVariable");
        QTest::addColumn<bool>("found");
        // Each row writes these stubs; only xdg-mime prints something, the row's http handler.
        const QStringList xdgOpen{u"xdg-open"_s, u"xdg-mime"_s};
        QTest::newRow("no browser at all") << xdgOpen << QByteArray() << QByteArray() << false;
        QTest::newRow("the desktop's http handler")
            << xdgOpen << QByteArray("firefox-esr.desktop\n") << QByteArray() << true;
        QTest::newRow("x-www-browser")
            << (xdgOpen + QStringList{u"x-www-browser"_s}) << QByteArray() << QByteArray() << true;
        QTest::newRow("$BROWSER") << xdgOpen << QByteArray() << QByteArray("lynx") << true;
        // Qt then looks for a browser itself and says when it finds none.
        QTest::newRow("no xdg-open") << QStringList() << QByteArray() << QByteArray() << true;
        QTest::newRow("xdg-open without xdg-mime")
            << QStringList{u"xdg-open"_s} << QByteArray() << QByteArray() << false;
    }

    void desktopHasBrowser()
    {
        QFETCH(QStringList, tools);
        QFETCH(QByteArray, httpHandler);
        QFETCH(QByteArray, browserVariable);
        QFETCH(bool, found);
        // The folder becomes the whole PATH, so only the stubs written here can be found.
        const QTemporaryDir bin;
        QVERIFY(bin.isValid());
        for (const QString &tool : tools)
            QVERIFY(writeTool(bin.path(), tool, tool == u"xdg-mime" ? httpHandler : QByteArray()));

        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        qputenv("PATH", bin.path().toLocal8Bit());
        // An empty value leaves BROWSER set but empty.
        qputenv("BROWSER", browserVariable);
        const bool answer = quenvo::desktopHasBrowser();
        // The environment is restored before the comparison, because a failing QCOMPARE returns at
        // once and would leave later rows with the stub PATH.
        qputenv("PATH", path);
        qputenv("BROWSER", browser);
        QCOMPARE(answer, found);
    }
};

QTEST_MAIN(TestBrowser)
#include "test_browser.moc"
