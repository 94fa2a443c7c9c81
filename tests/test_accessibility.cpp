// What a screen reader finds: walks the windows' accessibility interfaces as an assistive
// technology does, and checks that every control the user can reach has a name and a
// description, the address fields and each of their parts by what they hold.
#include "ui/mainwindow.h"
#include "ui/networksettingsdialog.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

struct Reached
{
    QAccessible::Role role;
    QString name;
    QString description;
    QWidget *widget;
};

// Every interface below `root` that stands for a widget; the table's cells are not widgets
// and are left out.
void walk(QAccessibleInterface *root, QList<Reached> &reached)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child || !child->object() || !child->object()->isWidgetType())
            continue;
        reached.append({child->role(), child->text(QAccessible::Name), child->text(QAccessible::Description),
                        static_cast<QWidget *>(child->object())});
        walk(child, reached);
    }
}

QList<Reached> walkWindow(QWidget &window)
{
    QList<Reached> reached;
    walk(QAccessible::queryAccessibleInterface(&window), reached);
    return reached;
}

const Reached *findByName(const QList<Reached> &reached, const QString &name)
{
    for (const Reached &r : reached) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}

} // namespace

class TestAccessibility final : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> m_window;

private slots:
    void initTestCase()
    {
        // Windows read and write settings; never the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // Bound to loopback on a free port: no request goes anywhere.
        m_window = std::make_unique<MainWindow>(
            std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 9));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase() { m_window.reset(); }

    void everyReachableControlIsNamedAndDescribed_data()
    {
        QTest::addColumn<QWidget *>("window");
        QTest::newRow("main window") << static_cast<QWidget *>(m_window.get());
        QTest::newRow("network settings") << static_cast<QWidget *>(&m_window->networkSettingsDialog());
    }

    void everyReachableControlIsNamedAndDescribed()
    {
        QFETCH(QWidget *, window);
        const QList<Reached> reached = walkWindow(*window);
        int controls = 0;
        for (const Reached &r : reached) {
            if (!(r.widget->focusPolicy() & Qt::TabFocus))
                continue;
            ++controls;
            const QByteArray which =
                r.widget->objectName().toUtf8() + " (" + r.widget->metaObject()->className() + ')';
            QVERIFY2(!r.name.trimmed().isEmpty(), which + " has no name");
            QVERIFY2(!r.description.trimmed().isEmpty(), which + " has no description");
        }
        QVERIFY(controls > 0);
    }

    void mainWindowControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("table") << u"设备列表"_s << int(QAccessible::Table);
        for (const QString &button :
             {u"搜索设备"_s, u"登录设备"_s, u"修改网络参数"_s, u"重启设备"_s, u"保存为Excel"_s})
            QTest::addRow("%s", qPrintable(button)) << button << int(QAccessible::Button);
    }

    void mainWindowControls()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        const QList<Reached> reached = walkWindow(*m_window);
        const Reached *control = findByName(reached, name);
        QVERIFY2(control, "no control is named " + name.toUtf8());
        QCOMPARE(int(control->role), role);
    }

    // The menus and their entries are read as they are shown.
    void menusAreNamedAsShown()
    {
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(m_window->menuBar());
        QVERIFY(bar);
        QStringList menus;
        for (int i = 0; i < bar->childCount(); ++i)
            menus.append(bar->child(i)->text(QAccessible::Name));
        QCOMPARE(menus, (QStringList{u"文件"_s, u"设备"_s, u"帮助"_s}));
        for (QMenu *menu : m_window->menuBar()->findChildren<QMenu *>()) {
            QAccessibleInterface *list = QAccessible::queryAccessibleInterface(menu);
            QCOMPARE(list->childCount(), menu->actions().size());
            for (int i = 0; i < list->childCount(); ++i) {
                const QAction *action = menu->actions().at(i);
                if (!action->isSeparator())
                    QCOMPARE(list->child(i)->text(QAccessible::Name), action->text());
            }
        }
    }

    // Each address field and each of its four parts, which a screen reader reaches one by
    // one; before they had names, all twelve parts were read as "text".
    void addressFieldsAndTheirParts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        for (const QString &field : {u"IP地址"_s, u"子网掩码"_s, u"网关"_s}) {
            QTest::addRow("%s", qPrintable(field)) << field << int(QAccessible::Client);
            for (int part = 1; part <= 4; ++part) {
                const QString name = u"%1 第%2段"_s.arg(field).arg(part);
                QTest::addRow("%s", qPrintable(name)) << name << int(QAccessible::EditableText);
            }
        }
    }

    void addressFieldsAndTheirParts()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        const QList<Reached> reached = walkWindow(m_window->networkSettingsDialog());
        const Reached *control = findByName(reached, name);
        QVERIFY2(control, "no control is named " + name.toUtf8());
        QCOMPARE(int(control->role), role);
        QVERIFY(!control->description.isEmpty());
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
