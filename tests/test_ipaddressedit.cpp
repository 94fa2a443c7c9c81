/*
 * Tests IpAddressEdit, a control of four IpOctetEdit fields, inside a window that has a line edit
 * before it and one after it, so that focus entering and leaving by Tab, Shift+Tab and clicks can
 * be checked. init builds a fresh window for each test function and waits until it is active, with
 * the focus on the first edit. cleanup destroys the window. The tests drive the control with
 * simulated keys, clicks and pastes. They read the outcome back through ipString, the field texts,
 * focusedField and the addressChanged, fieldRejected, focusEntered and focusLeft signals. Most
 * spies are created after the setup steps, so they count only the events under test.
 */
#include "ui/ipaddressedit.h"
#include "ui/ipoctetedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quenvo;

// A window with an edit before and after the address field, which lies on a panel of its
// own as in the network settings dialog.
class TestIpAddressEdit final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructionDefaults();
    void layoutPlacesFieldsInTheClientArea_data();
    void layoutPlacesFieldsInTheClientArea();
    void dotsAreTheFontsFullStop_data();
    void dotsAreTheFontsFullStop();

    void typing_data();
    void typing();
    void pasting_data();
    void pasting();
    void errorIsVisibleOnlyWhileRejecting();
    void readOnlyRefusesDigitsButKeepsMoving();

    void writingIpString_data();
    void writingIpString();
    void clearedUntilEveryFieldIsTyped();

    void tabbingRunsThroughTheFields();
    void wholeAddressTypedAfterEntering_data();
    void wholeAddressTypedAfterEntering();
    void focusFromOutsideEntersAtFieldZero_data();
    void focusFromOutsideEntersAtFieldZero();
    void clickOnSurfaceKeepsAFocusedField();
    void anotherWindowDoesNotMoveTheFocus();
    void disabledControlTakesNoFocus();
    void tabStopOffLeavesTheTabOrder();
    void cursorAndColourReachTheFields();

private:
    // Forwards to the control so that test code can name a field by index.
    IpOctetEdit *field(int index) const { return m_edit->field(index); }
    // Returns the four texts in field order, so one comparison covers the whole display.
    QStringList fieldTexts() const;
    // Puts the focus into `index` the way a user would: entering at field 0, then moving on.
    void focusField(int index);
    // A point on the control's own surface, in the gap between fields 0 and 1.
    QPoint surfacePoint() const;

    // Owns the whole widget tree; the raw pointers below are its children and are deleted with it.
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_before = nullptr;
    QWidget *m_panel = nullptr;
    IpAddressEdit *m_edit = nullptr;
    QLineEdit *m_after = nullptr;
};

void TestIpAddressEdit::init()
{
    // A new window per test function keeps focus, read-only state, colours and border from leaking
    // into the next test.
    m_window = std::make_unique<QWidget>();
    m_window->resize(320, 200);
    m_before = new QLineEdit(m_window.get());
    m_before->setGeometry(10, 10, 100, 21);
    m_panel = new QWidget(m_window.get());
    m_panel->setGeometry(10, 40, 250, 100);
    m_edit = new IpAddressEdit(m_panel);
    // The expected rectangles in layoutPlacesFieldsInTheClientArea are worked out for this 129 x
    // 21 size.
    m_edit->setGeometry(96, 32, 129, 21);
    // At the 96 logical DPI that layoutPlacesFieldsInTheClientArea checks, a 12-pixel font is 12 *
    // 72 / 96 = 9 points, the size a default-constructed control reports.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(12);
    font.setBold(true);
    m_edit->setFont(font);
    // Several tests rely on this starting address, among them the 168 in field 1, the 192 in field
    // 0 and the 108 in field 3.
    m_edit->setIpString(QStringLiteral("192.168.1.108"));
    m_after = new QLineEdit(m_window.get());
    m_after->setGeometry(10, 150, 100, 21);
    m_window->show();
    // Focus only lands in a window that is active, so the test waits for activation before giving
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Starting in the edit before the control leaves the control unfocused, so the tests can check
    // focus entering it from outside.
    m_before->setFocus();
    // QTRY_COMPARE keeps processing events until the focus change has arrived.
    QTRY_COMPARE(QApplication::focusWidget(), m_before);
}

void TestIpAddressEdit::cleanup()
{
    // Deletes the window with its children; the raw member pointers are not used again until init
    // assigns them anew.
    m_window.reset();
}

QStringList TestIpAddressEdit::fieldTexts() const
{
    QStringList texts;
    for (int i = 0; i < IpAddressEdit::FieldCount; ++i)
        texts << field(i)->text();
    return texts;
}

void TestIpAddressEdit::focusField(int index)
{
    // Focus set from outside enters at field 0, as focusFromOutsideEntersAtFieldZero checks, so
    // the loop then steps one field at a time to reach `index` by moves made inside the control.
    m_edit->setFocus();
    for (int i = 1; i <= index; ++i)
        field(i)->setFocus();
    QCOMPARE(m_edit->focusedField(), index);
}

QPoint TestIpAddressEdit::surfacePoint() const
{
    // With the sunken edge, field 0 spans x 4 to 30 and field 1 starts at 35, so x = 30 + 2 = 32
    // lies in the gap, on the control's own surface rather than on a field.
    return QPoint(field(0)->geometry().right() + 2, field(0)->geometry().center().y());
}

void TestIpAddressEdit::constructionDefaults()
{
    // A separate control, not m_edit, so the checks see the constructor's values rather than the
    // font and address that init sets.
    const IpAddressEdit edit;
    QCOMPARE(edit.size(), QSize(125, 21));
    // The default font is given in points, so pointSize is read rather than pixelSize.
    QCOMPARE(edit.font().pointSize(), 9);
    QVERIFY(edit.font().bold());
    QCOMPARE(edit.ipString(), QStringLiteral("0.0.0.0"));
    QVERIFY(!edit.hasError());
    QVERIFY(!edit.isReadOnly());
    QVERIFY(edit.hasTabStop());
    QCOMPARE(edit.borderStyle(), IpAddressEdit::Border::Single);
    QCOMPARE(edit.color(), QApplication::palette().color(QPalette::Base));
    QCOMPARE(edit.cursor().shape(), Qt::IBeamCursor);
    for (int i = 0; i < IpAddressEdit::FieldCount; ++i) {
        QCOMPARE(edit.field(i)->text(), QStringLiteral("0"));
        // Three characters, the most digits a decimal octet has.
        QCOMPARE(edit.field(i)->maxLength(), 3);
        QCOMPARE(edit.field(i)->cursor().shape(), Qt::IBeamCursor);
        QCOMPARE(edit.field(i)->font(), edit.font());
    }
    // 125 pixels leave no room to the left of field 0; the sunken edge takes 2 pixels.
    QCOMPARE(edit.field(0)->x(), 2);
}

void TestIpAddressEdit::layoutPlacesFieldsInTheClientArea_data()
{
    // Each row gives a border style and the four field rectangles expected in the control's
    // coordinates.
    QTest::addColumn<IpAddressEdit::Border>("border");
    // Sunken row worked through: client y = 2 becomes 2 + 2 = 4, and the 19-pixel height would
    // reach y = 23, so it is cut at the inner edge 21 - 2 = 19, leaving 15. Widths stay 27 because
    // the last field ends at 97 + 27 = 124.
    QTest::addColumn<QList<QRect>>("fields");

    // Client positions x = 2, 33, 64, 95, y = 2, 27 x 19, shifted by the 2-pixel edge and
    // cut off where they reach into it.
    QTest::newRow("sunken edge") << IpAddressEdit::Border::Single
                                 << QList<QRect>{
                                        {4, 4, 27, 15}, {35, 4, 27, 15}, {66, 4, 27, 15}, {97, 4, 27, 15}};
    // Without a border the client positions are the widget positions and the full 19-pixel height
    // fits.
    QTest::newRow("no border") << IpAddressEdit::Border::None
                               << QList<QRect>{
                                      {2, 2, 27, 19}, {33, 2, 27, 19}, {64, 2, 27, 19}, {95, 2, 27, 19}};
}

void TestIpAddressEdit::layoutPlacesFieldsInTheClientArea()
{
    QFETCH(IpAddressEdit::Border, border);
    QFETCH(QList<QRect>, fields);
    QCOMPARE(m_edit->logicalDpiY(), 96); // so that the 12-pixel font is 9 points
    // The geometry is compared straight after this call without processing events, so the new
    // style must place the fields at once.
    m_edit->setBorderStyle(border);
    for (int i = 0; i < IpAddressEdit::FieldCount; ++i)
        QCOMPARE(field(i)->geometry(), fields[i]);

    // A bigger font widens the fields at once (field 0 then starts left of the client area).
    QFont font = m_edit->font();
    font.setPixelSize(16);
    m_edit->setFont(font);
    QCOMPARE(field(1)->width(), 36);
}

namespace {

// The bounding box of every pixel in `area` that differs from `surface`.
QRect inkIn(const QImage &image, const QRect &area, QRgb surface)
{
    // Stays empty when no pixel differs, so callers treat an empty box as "nothing drawn". The
    // union grows one pixel at a time.
    QRect ink;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixel(x, y) != surface)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QRect scaled(const QRect &rect, int scale)
{
    // Turns a rectangle in widget coordinates into device pixels of an image rendered at that
    // ratio; for example (31, 4, 4, 15) at scale 2 becomes (62, 8, 8, 30).
    return QRect(rect.topLeft() * scale, rect.size() * scale);
}

} // namespace

void TestIpAddressEdit::dotsAreTheFontsFullStop_data()
{
    // Device pixel ratio for the rendering; 2 checks that the dots keep their size and place on a
    // high-density surface.
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
}

// Read from the pixels at the screen's scale: each gap holds one dot the size of the
// font's own full stop, centred in the gap and sitting on the digits' baseline.
void TestIpAddressEdit::dotsAreTheFontsFullStop()
{
    QFETCH(int, scale);
    // The background against which ink is detected, in both the rendered control and the reference
    // image.
    const QRgb surface = m_edit->color().rgb();
    QPixmap pixmap(m_edit->size() * scale);
    // The pixmap has `scale` times the pixels of the control, and with this ratio render still
    // paints in logical coordinates.
    pixmap.setDevicePixelRatio(scale);
    m_edit->render(&pixmap);
    const QImage image = pixmap.toImage();

    // The reference full stop is drawn with the control's own font and text colour on the same
    // background, so its ink box is the glyph's true size at this scale.
    QImage stop(QSize(40, 40) * scale, QImage::Format_RGB32);
    stop.setDevicePixelRatio(scale);
    stop.fill(surface);
    {
        QPainter painter(&stop);
        painter.setFont(m_edit->font());
        painter.setPen(m_edit->palette().color(QPalette::Text));
        // The point (10, 30) sits on the baseline, with room round the glyph in the 40 x 40
        // logical image.
        painter.drawText(QPoint(10, 30), QStringLiteral("."));
    }
    const QRect fullStop = inkIn(stop, stop.rect(), surface);
    QVERIFY(!fullStop.isEmpty());

    // Field 0 shows 192 after init.
    const QRect digits = inkIn(image, scaled(field(0)->geometry(), scale), surface); // "192": no descenders
    QVERIFY(!digits.isEmpty());
    for (int gap = 0; gap < IpAddressEdit::FieldCount - 1; ++gap) {
        const QRect left = field(gap)->geometry();
        // The gap runs from the first column after field `gap` to the last column before the next
        // field, over the field's height. With the sunken edge, gap 0 is x 31 with width 35 - 30 -
        // 1 = 4.
        const QRect area =
            scaled(QRect(left.right() + 1, left.top(), field(gap + 1)->x() - left.right() - 1, left.height()),
                   scale);
        const QRect dot = inkIn(image, area, surface);
        const QByteArray which = "gap " + QByteArray::number(gap);
        QVERIFY2(!dot.isEmpty(), "no dot in " + which);
        // A one-device-pixel tolerance allows for rounding of the glyph's edges.
        QVERIFY2(qAbs(dot.width() - fullStop.width()) <= 1 && qAbs(dot.height() - fullStop.height()) <= 1,
                 which + ": a dot of " + QByteArray::number(dot.width()) + 'x' +
                     QByteArray::number(dot.height()) + ", the full stop is " +
                     QByteArray::number(fullStop.width()) + 'x' + QByteArray::number(fullStop.height()));
        // Within one logical pixel of the digits' bottom, so the dot sits on their baseline.
        QVERIFY2(qAbs(dot.bottom() - digits.bottom()) <= scale, which);
        // Centred in the gap within one logical pixel.
        QVERIFY2(qAbs(dot.center().x() - area.center().x()) <= scale, which);
    }
}

void TestIpAddressEdit::typing_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("startField");
    QTest::addColumn<QString>("caret"); // "all" selects the text, "end" or "start" places the caret
    // One list is reused for the rows: a row takes the keys as they stand when it is added, and
    // the list is cleared between groups.
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("ipString");
    QTest::addColumn<QStringList>("texts");
    // The field that holds the focus when the keys are done; caretColumn and allSelected are read
    // from that field.
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("caretColumn");
    QTest::addColumn<bool>("allSelected");
    // The field indexes that fieldRejected reported, in order.
    QTest::addColumn<QList<int>>("errors");
    // The number of addressChanged signals.
    QTest::addColumn<int>("changes");

    QTestEventList keys;
    // Typed over the selected text of field 1. The rejected third digit leaves the focus in field
    // 1 with the caret at column 0, where a valid third digit would move on.
    keys.addKeyClicks(QStringLiteral("256"));
    // "2" and "25" are changes, and so is the 255 that replaces "256".
    QTest::newRow("256 is rejected as 255")
        << "10.20.30.40" << 1 << "all" << keys << "10.255.30.40" << QStringList{"10", "255", "30", "40"} << 1
        << 0 << false << QList<int>{1} << 3;
    keys.clear();
    keys.addKeyClicks(QStringLiteral("192"));
    // The valid third digit moves to field 1 and selects its text; in field 3 there is no next
    // field, so the caret stays after the digits.
    QTest::newRow("third digit moves on")
        << "10.20.30.40" << 0 << "all" << keys << "192.20.30.40" << QStringList{"192", "20", "30", "40"} << 1
        << 0 << true << QList<int>{} << 3;
    QTest::newRow("third digit in the last field stays")
        << "10.20.30.40" << 3 << "all" << keys << "10.20.30.192" << QStringList{"10", "20", "30", "192"} << 3
        << 3 << false << QList<int>{} << 3;
    keys.clear();
    keys.addKeyClick(Qt::Key_1);
    // With the caret at column 0 of "12", the 1 makes "112" with the caret at column 1, and the
    // focus stays.
    QTest::newRow("third digit not at the end stays")
        << "12.20.30.40" << 0 << "start" << keys << "112.20.30.40" << QStringList{"112", "20", "30", "40"}
        << 0 << 1 << false << QList<int>{} << 1;
    keys.clear();
    keys.addKeyClick(Qt::Key_5);
    // The caret is at the end of "192", so 5 replaces the text rather than being refused as a
    // fourth digit.
    QTest::newRow("digit into a full field starts it afresh")
        << "192.20.30.40" << 0 << "end" << keys << "5.20.30.40" << QStringList{"5", "20", "30", "40"} << 0
        << 1 << false << QList<int>{} << 1;
    keys.clear();
    // Whether the caret starts at column 0 or at the end, the first digit replaces "192". Each dot
    // moves on, so the walk ends in field 3 with the caret after "13".
    keys.addKeyClicks(QStringLiteral("10.30.0.13"));
    // Each part's first digit and the digits after it are changes: 1, 10, 3, 30, 0, 1, 13.
    QTest::newRow("whole address over full fields, caret at the start")
        << "192.168.1.108" << 0 << "start" << keys << "10.30.0.13" << QStringList{"10", "30", "0", "13"} << 3
        << 2 << false << QList<int>{} << 7;
    QTest::newRow("whole address over full fields, caret at the end")
        << "192.168.1.108" << 0 << "end" << keys << "10.30.0.13" << QStringList{"10", "30", "0", "13"} << 3
        << 2 << false << QList<int>{} << 7;
    keys.clear();
    keys.addKeyClick('.');
    // The dot moves from the end of field 1 to field 2 and selects its text, without changing the
    // address.
    QTest::newRow("dot moves on") << "10.12.30.40" << 1 << "end" << keys << "10.12.30.40"
                                  << QStringList{"10", "12", "30", "40"} << 2 << 0 << true << QList<int>{}
                                  << 0;
    QTest::newRow("dot in the last field")
        << "10.12.30.40" << 3 << "end" << keys << "10.12.30.40" << QStringList{"10", "12", "30", "40"} << 3
        << 2 << false << QList<int>{} << 0;
    // With the whole text selected the dot moves nowhere and the selection stays.
    QTest::newRow("dot with a selection")
        << "10.12.30.40" << 1 << "all" << keys << "10.12.30.40" << QStringList{"10", "12", "30", "40"} << 1
        << 0 << true << QList<int>{} << 0;
    keys.clear();
    keys.addKeyClick(Qt::Key_Backspace);
    keys.addKeyClick('.');
    // Backspace empties "2", the dot then stays in the empty field, and the address still reads
    // the last accepted value.
    QTest::newRow("dot in an emptied field")
        << "10.2.30.40" << 1 << "end" << keys << "10.2.30.40" << QStringList{"10", "", "30", "40"} << 1 << 0
        << false << QList<int>{} << 0;
    keys.clear();
    keys.addKeyClick(Qt::Key_Backspace);
    // The selected "1" in field 2 is deleted and the focus moves back to the end of field 1, yet
    // the address keeps 1 and no change is reported.
    QTest::newRow("Backspace on a selection moves back")
        << "192.168.1.108" << 2 << "all" << keys << "192.168.1.108" << QStringList{"192", "168", "", "108"}
        << 1 << 3 << false << QList<int>{} << 0;
    // At column 0 nothing is deleted; only the focus moves back, with the caret at the end of
    // field 1.
    QTest::newRow("Backspace at column 0 moves back")
        << "192.168.1.108" << 2 << "start" << keys << "192.168.1.108" << QStringList{"192", "168", "1", "108"}
        << 1 << 3 << false << QList<int>{} << 0;
    QTest::newRow("Backspace at column 0 of field 0")
        << "192.168.1.108" << 0 << "start" << keys << "192.168.1.108" << QStringList{"192", "168", "1", "108"}
        << 0 << 0 << false << QList<int>{} << 0;
    // Not cleared: the list already holds one Backspace, so this row sends three, taking "108" to
    // "10", "1" and then "", which gives two changes.
    keys.addKeyClick(Qt::Key_Backspace);
    keys.addKeyClick(Qt::Key_Backspace);
    // An emptied field keeps the last value it accepted.
    QTest::newRow("Backspace digit by digit")
        << "192.168.1.108" << 3 << "end" << keys << "192.168.1.1" << QStringList{"192", "168", "1", ""} << 3
        << 0 << false << QList<int>{} << 2;
    keys.clear();
    keys.addKeyClick(Qt::Key_Right);
    // Right at the end of field 0 moves to column 0 of field 1 without selecting.
    QTest::newRow("Right at the end moves on")
        << "192.168.1.108" << 0 << "end" << keys << "192.168.1.108" << QStringList{"192", "168", "1", "108"}
        << 1 << 0 << false << QList<int>{} << 0;
    QTest::newRow("Right inside moves the caret")
        << "192.168.1.108" << 0 << "start" << keys << "192.168.1.108" << QStringList{"192", "168", "1", "108"}
        << 0 << 1 << false << QList<int>{} << 0;
    QTest::newRow("Right at the end of field 3")
        << "192.168.1.108" << 3 << "end" << keys << "192.168.1.108" << QStringList{"192", "168", "1", "108"}
        << 3 << 3 << false << QList<int>{} << 0;
    keys.clear();
    keys.addKeyClick(Qt::Key_Left);
    QTest::newRow("Left at column 0 moves back")
        << "192.168.1.108" << 2 << "start" << keys << "192.168.1.108" << QStringList{"192", "168", "1", "108"}
        << 1 << 3 << false << QList<int>{} << 0;
    QTest::newRow("Left at column 0 of field 0")
        << "192.168.1.108" << 0 << "start" << keys << "192.168.1.108" << QStringList{"192", "168", "1", "108"}
        << 0 << 0 << false << QList<int>{} << 0;
    // A selection counts from its start: the whole text selected is column 0.
    QTest::newRow("Left on a selection moves back")
        << "192.168.1.108" << 1 << "all" << keys << "192.168.1.108" << QStringList{"192", "168", "1", "108"}
        << 0 << 3 << false << QList<int>{} << 0;
    keys.clear();
    // Blank, minus and plus are dropped like letters; Ctrl+A and Ctrl+X neither select nor cut, so
    // "20" stays with the caret at its end.
    keys.addKeyClicks(QStringLiteral("a -+x"));
    keys.addKeyClick(Qt::Key_Return);
    keys.addKeyClick(Qt::Key_Enter);
    keys.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    keys.addKeyClick(Qt::Key_X, Qt::ControlModifier);
    QTest::newRow("letters, blanks, Enter and Ctrl keys are dropped")
        << "10.20.30.40" << 1 << "end" << keys << "10.20.30.40" << QStringList{"10", "20", "30", "40"} << 1
        << 2 << false << QList<int>{} << 0;
}

void TestIpAddressEdit::typing()
{
    QFETCH(QString, address);
    QFETCH(int, startField);
    QFETCH(QString, caret);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, ipString);
    QFETCH(QStringList, texts);
    QFETCH(int, focused);
    QFETCH(int, caretColumn);
    QFETCH(bool, allSelected);
    QFETCH(QList<int>, errors);
    QFETCH(int, changes);

    m_edit->setIpString(address);
    // The field is focused before the caret is placed, so that entering the field cannot move the
    // caret afterwards.
    focusField(startField);
    IpOctetEdit *start = field(startField);
    if (caret == u"all")
        start->selectAll();
    else
        start->setCaretColumn(caret == u"end" ? 3 : 0);
    // Created after setIpString, so the setup address is not counted.
    QSignalSpy changeSpy(m_edit, &IpAddressEdit::addressChanged);
    QSignalSpy errorSpy(m_edit, &IpAddressEdit::fieldRejected);

    keys.simulate(nullptr); // each key goes to whichever widget has the focus by then

    QCOMPARE(fieldTexts(), texts);
    QCOMPARE(m_edit->ipString(), ipString);
    QCOMPARE(m_edit->focusedField(), focused);
    // Read from the field expected to hold the focus, which is not always the starting one.
    QCOMPARE(field(focused)->caretColumn(), caretColumn);
    // True only when the selection covers the field's whole text.
    QCOMPARE(field(focused)->hasSelectedText() && field(focused)->selectedText() == field(focused)->text(),
             allSelected);
    QList<int> reported;
    for (const QList<QVariant> &arguments : errorSpy)
        reported << arguments.at(0).toInt();
    QCOMPARE(reported, errors);
    QCOMPARE(changeSpy.count(), changes);
}

void TestIpAddressEdit::pasting_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QKeyCombination>("paste");
    QTest::addColumn<QString>("typed"); // the text that the platform reports with the key
    QTest::addColumn<QString>("text");
    // The number of fieldRejected signals.
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("focused");

    // Shift+Insert is the paste key the control is expected to honour.
    const QKeyCombination shiftInsert(Qt::ShiftModifier, Qt::Key_Insert);
    QTest::newRow("digits") << "7" << shiftInsert << ""
                            << "7" << 0 << 1;
    // Non-digit text is rejected like an out-of-range number, and the field shows 255.
    QTest::newRow("letters") << "abc" << shiftInsert << ""
                             << "255" << 1 << 1;
    QTest::newRow("negative number") << "-5" << shiftInsert << ""
                                     << "255" << 1 << 1;
    // Pasted at the end of the text, the third digit moves on like a typed one.
    QTest::newRow("too many digits are cut to three") << "1234" << shiftInsert << ""
                                                      << "123" << 0 << 2;
    // The Ctrl+V key comes with the control character the platform reports for it; the field
    // neither pastes nor inserts that text, so "20" stays.
    QTest::newRow("Ctrl+V does not paste")
        << "7" << QKeyCombination(Qt::ControlModifier, Qt::Key_V) << QStringLiteral("\x16") << "20" << 0 << 1;
}

void TestIpAddressEdit::pasting()
{
    QFETCH(QString, clipboard);
    QFETCH(QKeyCombination, paste);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, errors);
    QFETCH(int, focused);

    // Writes the application's clipboard, which the paste key then reads.
    QApplication::clipboard()->setText(clipboard);
    m_edit->setIpString(QStringLiteral("10.20.30.40"));
    focusField(1);
    // Selected, so a paste replaces the whole text instead of adding to it.
    field(1)->selectAll();
    QSignalSpy errorSpy(m_edit, &IpAddressEdit::fieldRejected);
    // sendKeyEvent lets the row give the key's text explicitly instead of deriving it from the
    // key.
    QTest::sendKeyEvent(QTest::Click, field(1), paste.key(), typed, paste.keyboardModifiers());
    QCOMPARE(field(1)->text(), text);
    QCOMPARE(errorSpy.count(), errors);
    QCOMPARE(m_edit->focusedField(), focused);
}

void TestIpAddressEdit::errorIsVisibleOnlyWhileRejecting()
{
    QString seenAddress;
    bool seenError = false;
    // Captures the control's state at the moment the signal fires, which differs from the state
    // afterwards.
    connect(m_edit, &IpAddressEdit::fieldRejected, this, [&] {
        seenAddress = m_edit->ipString();
        seenError = m_edit->hasError();
    });
    focusField(2);
    field(2)->selectAll();
    // "9" and "99" are accepted; "999" is rejected and replaced by 255.
    QTest::keyClicks(field(2), QStringLiteral("999"));
    QVERIFY(seenError);
    // While the signal runs, the control reports the error and ipString reads "255"; after it, the
    // error is gone and the full address carries 255 in field 2.
    QCOMPARE(seenAddress, QStringLiteral("255"));
    QVERIFY(!m_edit->hasError());
    QCOMPARE(m_edit->ipString(), QStringLiteral("192.168.255.108"));
    QCOMPARE(m_edit->focusedField(), 2);
}

void TestIpAddressEdit::readOnlyRefusesDigitsButKeepsMoving()
{
    m_edit->setReadOnly(true);
    QVERIFY(m_edit->isReadOnly());
    focusField(0);
    // With the caret after "192", a writable field would start afresh with 5, as a typing row
    // shows; read-only refuses it, and refuses Backspace.
    field(0)->setCaretColumn(3);
    QTest::keyClick(field(0), Qt::Key_5);
    QTest::keyClick(field(0), Qt::Key_Backspace);
    QCOMPARE(field(0)->text(), QStringLiteral("192"));
    // The dot still moves to field 1 and selects its text; Left on a selection counts as column 0,
    // so it moves back to field 0.
    QTest::keyClick(field(0), '.');
    QCOMPARE(m_edit->focusedField(), 1);
    QTest::keyClick(field(1), Qt::Key_Left);
    QCOMPARE(m_edit->focusedField(), 0);
    QCOMPARE(m_edit->ipString(), QStringLiteral("192.168.1.108"));
}

void TestIpAddressEdit::writingIpString_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("read");

    // Written text and the expected field texts and read-back address.
    QTest::newRow("plain") << "10.0.0.1" << QStringList{"10", "0", "0", "1"} << "10.0.0.1";
    // Leading zeros are read as decimal, so "010" is 10.
    QTest::newRow("leading zeros") << "192.168.001.010" << QStringList{"192", "168", "1", "10"}
                                   << "192.168.1.10";
    // An empty part and a part above 255 are both shown as 255.
    QTest::newRow("empty part") << "1..2.3" << QStringList{"1", "255", "2", "3"} << "1.255.2.3";
    QTest::newRow("out of range") << "1.2.3.300" << QStringList{"1", "2", "3", "255"} << "1.2.3.255";
    // Text that does not have four parts leaves init's address in place.
    QTest::newRow("three parts change nothing")
        << "10.0.0" << QStringList{"192", "168", "1", "108"} << "192.168.1.108";
    QTest::newRow("empty text changes nothing")
        << "" << QStringList{"192", "168", "1", "108"} << "192.168.1.108";
}

void TestIpAddressEdit::writingIpString()
{
    QFETCH(QString, written);
    QFETCH(QStringList, texts);
    QFETCH(QString, read);

    // Focus and caret are placed in field 1 first, so the check can see whether writing moves
    // them.
    focusField(1);
    field(1)->setCaretColumn(2);
    QSignalSpy changeSpy(m_edit, &IpAddressEdit::addressChanged);
    QSignalSpy errorSpy(m_edit, &IpAddressEdit::fieldRejected);
    m_edit->setIpString(written);
    QCOMPARE(fieldTexts(), texts);
    QCOMPARE(m_edit->ipString(), read);
    // Reading through the property system gives the same text as the getter.
    QCOMPARE(m_edit->property("ipString").toString(), read);
    // A text set by the program reports no change and no rejection.
    QCOMPARE(changeSpy.count(), 0);
    QCOMPARE(errorSpy.count(), 0);
    // A text set by the program puts the caret at column 0 and never moves the focus; a
    // field whose text stays the same keeps its caret.
    QCOMPARE(m_edit->focusedField(), 1);
    QCOMPARE(field(1)->caretColumn(), texts[1] == u"168" ? 2 : 0);
}

// An address that is not known shows empty fields, and the control is complete only once
// every field shows an octet again, also when the user empties one that had a value.
void TestIpAddressEdit::clearedUntilEveryFieldIsTyped()
{
    QSignalSpy changeSpy(m_edit, &IpAddressEdit::addressChanged);
    m_edit->clear();
    // Four empty strings: clear leaves each field blank.
    QCOMPARE(fieldTexts(), QStringList(4));
    QVERIFY(!m_edit->isComplete());
    // clear is not counted as an address change.
    QCOMPARE(changeSpy.count(), 0);

    focusField(0);
    const QStringList octets{QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"),
                             QStringLiteral("7")};
    for (int i = 0; i < IpAddressEdit::FieldCount; ++i) {
        QVERIFY(!m_edit->isComplete());
        // One- and two-digit octets do not move on, so each field is focused by hand.
        field(i)->setFocus();
        QTest::keyClicks(field(i), octets[i]);
    }
    QVERIFY(m_edit->isComplete());
    QCOMPARE(m_edit->ipString(), QStringLiteral("10.0.0.7"));

    field(3)->setFocus();
    field(3)->setCaretColumn(1);
    // Backspace at column 1 of "7" empties field 3.
    QTest::keyClick(field(3), Qt::Key_Backspace);
    QVERIFY(!m_edit->isComplete());
    QCOMPARE(m_edit->ipString(), QStringLiteral("10.0.0.7")); // the value stays, unseen

    // A written address fills the emptied field again, so the control is complete.
    m_edit->setIpString(QStringLiteral("10.0.0.8"));
    QVERIFY(m_edit->isComplete());
}

void TestIpAddressEdit::tabbingRunsThroughTheFields()
{
    QSignalSpy enterSpy(m_edit, &IpAddressEdit::focusEntered);
    QSignalSpy exitSpy(m_edit, &IpAddressEdit::focusLeft);

    // Tab from the edit before enters at field 0 and reports entering once.
    QTest::keyClick(m_before, Qt::Key_Tab);
    QCOMPARE(m_edit->focusedField(), 0);
    QCOMPARE(enterSpy.count(), 1);
    for (int i = 1; i < IpAddressEdit::FieldCount; ++i) {
        // Tab moves field by field inside the control rather than leaving it.
        QTest::keyClick(field(i - 1), Qt::Key_Tab);
        QCOMPARE(m_edit->focusedField(), i);
        // Entering a field leaves its caret where it was: no select-all.
        QVERIFY(!field(i)->hasSelectedText());
    }
    // Tab from the last field leaves for the edit after, reporting leaving once.
    QTest::keyClick(field(3), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_after);
    QCOMPARE(exitSpy.count(), 1);

    // Coming back with Shift+Tab enters at field 0 again, not at field 3.
    QTest::keyClick(m_after, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(m_edit->focusedField(), 0);
    QCOMPARE(enterSpy.count(), 2);
    // From field 0 the focus rests once on the control itself, then leaves it.
    QTest::keyClick(field(0), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_edit);
    // -1 means the focus is on the control itself, not on a field.
    QCOMPARE(m_edit->focusedField(), -1);
    // Resting on the control still counts as inside, so no leaving is reported yet.
    QCOMPARE(exitSpy.count(), 1);
    QTest::keyClick(m_edit, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_before);
    QCOMPARE(exitSpy.count(), 2);
    // The stop on the control did not count as a new entry.
    QCOMPARE(enterSpy.count(), 2);
}

void TestIpAddressEdit::wholeAddressTypedAfterEntering_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Tab") << "tab";
    QTest::newRow("Shift+Tab") << "backtab";
    QTest::newRow("click at the end of field 0") << "click end";
    QTest::newRow("click on field 2") << "click field";
    QTest::newRow("click on the surface") << "click surface";
}

// However the user comes into the control, an address typed there is the address: no
// part of the old one stays.
void TestIpAddressEdit::wholeAddressTypedAfterEntering()
{
    QFETCH(QString, how);
    if (how == u"tab") {
        QTest::keyClick(m_before, Qt::Key_Tab);
    } else if (how == u"backtab") {
        m_after->setFocus();
        QTest::keyClick(m_after, Qt::Key_Tab, Qt::ShiftModifier);
    } else if (how == u"click end") {
        // The click lands 10 pixels right of field 0's centre, in its text, yet the focus still
        // enters at field 0.
        QTest::mouseClick(field(0), Qt::LeftButton, {}, field(0)->rect().center() + QPoint(10, 0));
    } else if (how == u"click field") {
        QTest::mouseClick(field(2), Qt::LeftButton);
    } else {
        QTest::mouseClick(m_edit, Qt::LeftButton, {}, surfacePoint());
    }
    QCOMPARE(m_edit->focusedField(), 0);
    // A null widget sends each key to whichever widget holds the focus then, so the dots move from
    // field to field.
    QTest::keyClicks(nullptr, QStringLiteral("10.30.0.13"));
    QCOMPARE(m_edit->ipString(), QStringLiteral("10.30.0.13"));
    // Each field is replaced whole: "192" becomes "10", not a mix of old and new digits.
    QCOMPARE(fieldTexts(), (QStringList{"10", "30", "0", "13"}));
}

void TestIpAddressEdit::focusFromOutsideEntersAtFieldZero_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("program, control") << "control";
    QTest::newRow("program, field 2") << "field";
    QTest::newRow("click on field 2") << "click field";
    QTest::newRow("click on the surface") << "click surface";
}

void TestIpAddressEdit::focusFromOutsideEntersAtFieldZero()
{
    QFETCH(QString, how);
    QSignalSpy enterSpy(m_edit, &IpAddressEdit::focusEntered);
    // Four ways in from the edit before; each lands at field 0 and reports entering once.
    if (how == u"control")
        m_edit->setFocus();
    else if (how == u"field")
        field(2)->setFocus();
    else if (how == u"click field")
        QTest::mouseClick(field(2), Qt::LeftButton);
    else
        QTest::mouseClick(m_edit, Qt::LeftButton, {}, surfacePoint());
    QCOMPARE(m_edit->focusedField(), 0);
    QCOMPARE(enterSpy.count(), 1);
}

void TestIpAddressEdit::clickOnSurfaceKeepsAFocusedField()
{
    focusField(2);
    // The focused field keeps the focus when the surface is clicked.
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, surfacePoint());
    QCOMPARE(m_edit->focusedField(), 2);

    // Resting on the control itself (Shift+Tab from field 0), a click goes to field 0.
    field(0)->setFocus();
    QTest::keyClick(field(0), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(m_edit->focusedField(), -1);
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, surfacePoint());
    QCOMPARE(m_edit->focusedField(), 0);
}

void TestIpAddressEdit::anotherWindowDoesNotMoveTheFocus()
{
    focusField(2);
    QSignalSpy enterSpy(m_edit, &IpAddressEdit::focusEntered);
    QSignalSpy exitSpy(m_edit, &IpAddressEdit::focusLeft);
    // A second top-level window takes activation and gives it back; the control must keep field 2
    // without reporting leaving or entering.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(m_edit->focusedField(), 2);
    QCOMPARE(enterSpy.count(), 0);
    QCOMPARE(exitSpy.count(), 0);
}

void TestIpAddressEdit::disabledControlTakesNoFocus()
{
    // A grey background colour.
    const QColor grey(160, 160, 164);
    m_edit->setColor(grey);
    m_edit->setEnabled(false);
    // Tab skips the disabled control and reaches the edit after it.
    QTest::keyClick(m_before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_after);
    QTest::mouseClick(field(1), Qt::LeftButton);
    // The click on field 1 takes no focus, so the 5 goes to the edit after and field 1 keeps
    // "168".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    QCOMPARE(QApplication::focusWidget(), m_after);
    QCOMPARE(field(1)->text(), QStringLiteral("168"));
    // The fields keep their look; the grey colour shows the state.
    const QPalette colours = field(1)->palette();
    QCOMPARE(colours.color(QPalette::Disabled, QPalette::Base), grey);
    QCOMPARE(colours.color(QPalette::Disabled, QPalette::Text),
             colours.color(QPalette::Active, QPalette::Text));
}

void TestIpAddressEdit::tabStopOffLeavesTheTabOrder()
{
    // Off the tab order only; a click still focuses the control.
    m_edit->setTabStop(false);
    QVERIFY(!m_edit->hasTabStop());
    QTest::keyClick(m_before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_after);
    QTest::mouseClick(field(2), Qt::LeftButton);
    // The click on field 2 comes from outside, so it enters at field 0.
    QCOMPARE(m_edit->focusedField(), 0);
}

void TestIpAddressEdit::cursorAndColourReachTheFields()
{
    // Both settings made on the control reach every field.
    m_edit->setCursorShape(Qt::ArrowCursor);
    m_edit->setColor(Qt::yellow);
    QCOMPARE(m_edit->cursor().shape(), Qt::ArrowCursor);
    for (int i = 0; i < IpAddressEdit::FieldCount; ++i) {
        QCOMPARE(field(i)->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(field(i)->palette().color(QPalette::Base), QColor(Qt::yellow));
    }
}

// Creates the QApplication that widgets, focus and the clipboard need.
QTEST_MAIN(TestIpAddressEdit)
#include "test_ipaddressedit.moc"
