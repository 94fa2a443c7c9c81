// Every kind of message box, shown for real: the program's name as its caption, whatever
// the executable is called, and its text as plain text.
#include "ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace quenvo;
using namespace Qt::StringLiterals;

// Checks that each MessageBox kind opens a real modal QMessageBox whose caption is "Quenvo" and
// whose text format is plain. A 50 ms timer runs inside the box's modal loop, reads the active
// modal widget, records its title and format, and closes it so the blocking call returns.
class TestMessageBox final : public QObject
{
    Q_OBJECT

private slots:
    void caption_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("notice") << int(MessageBox::Kind::Plain);
        QTest::newRow("failure") << int(MessageBox::Kind::Critical);
        QTest::newRow("copyable notice") << int(MessageBox::Kind::Copyable);
        QTest::newRow("question") << int(MessageBox::Kind::Question);
        QTest::newRow("choice") << int(MessageBox::Kind::Choice);
    }

    void caption()
    {
        QFETCH(int, kind);
        QString title;
        Qt::TextFormat format = Qt::AutoText;
        int tries = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // qobject_cast yields null while no modal widget is active or it is not a QMessageBox,
            // so polling goes on.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                format = box->textFormat();
                // Ending the box with done(0) lets the blocking MessageBox call return to the
                // comparisons below.
                box->done(0);
            } else if (++tries > 200) {
                poll.stop(); // no box after 10 s: the checks below fail
            }
        });
        // At 50 ms a tick, 200 empty ticks make the 10 s limit.
        poll.start(50);
        // The text holds markup, so a box left on automatic format would render it as rich text.
        const QString text = u"<b>一号梯</b>"_s;
        switch (MessageBox::Kind(kind)) {
        case MessageBox::Kind::Plain:
            MessageBox::information(nullptr, text);
            break;
        case MessageBox::Kind::Critical:
            MessageBox::critical(nullptr, text);
            break;
        case MessageBox::Kind::Copyable:
            MessageBox::copyable(nullptr, text);
            break;
        case MessageBox::Kind::Question:
            MessageBox::question(nullptr, text);
            break;
        case MessageBox::Kind::Choice:
            MessageBox::choose(nullptr, text, {u"另存为"_s});
            break;
        }
        poll.stop();
        QCOMPARE(title, u"Quenvo"_s);
        QCOMPARE(format, Qt::PlainText);
    }
};

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
