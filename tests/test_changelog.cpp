// Where the change log may be opened, and what a line that cannot be written whole does.
#include "commissioning/changelog.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

QByteArray contentOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestChangeLog final : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Only a regular file is appended to; a FIFO is refused at once, not waited on, and a
    // link another user put into a shared folder is not followed.
    void opensOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("new file") << u"new"_s << true;
        QTest::newRow("own link to a file") << u"own link"_s << true;
        QTest::newRow("fifo") << u"fifo"_s << false;
        QTest::newRow("full device") << u"/dev/full"_s << false;
        QTest::newRow("folder") << u"folder"_s << false;
        QTest::newRow("other user's link in a shared folder") << u"planted link"_s << false;
    }

    void opensOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        const QString target = m_dir->filePath(u"target.log"_s);
        QString name = m_dir->filePath(u"changes.log"_s);
        if (kind == u"own link") {
            QVERIFY(QFile::link(target, name));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        } else if (kind == u"/dev/full") {
            name = kind;
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(name));
        } else if (kind == u"planted link") {
            if (::geteuid() != 0)
                QSKIP("SKIPPED: giving a link to another user needs root");
            const QString shared = m_dir->filePath(u"shared"_s);
            QVERIFY(QDir().mkpath(shared));
            QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
            name = shared + u"/changes.log"_s;
            QVERIFY(QFile::link(target, name));
            QCOMPARE(::lchown(QFile::encodeName(name).constData(), 4242, 4242), 0);
        }
        ChangeLog log;
        const ChangeLogOutcome opened = log.open(name);
        QCOMPARE(bool(opened), opens);
        if (!opens) {
            QCOMPARE(opened.failure().kind, ChangeLogFailure::Kind::CannotOpen);
            QVERIFY(!QFile::exists(target));
            return;
        }
        QVERIFY(log.append(u"line"_s));
        QCOMPARE(contentOf(name), QByteArray("line\n"));
    }

    // A line an earlier run left unfinished is ended before the next one is appended.
    void endsALineLeftUnfinished()
    {
        const QString name = m_dir->filePath(u"cut.log"_s);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("first\nsecond, cut sh");
        file.close();
        ChangeLog log;
        QVERIFY(log.open(name));
        QVERIFY(log.append(u"third"_s));
        QCOMPARE(contentOf(name), QByteArray("first\nsecond, cut sh\nthird\n"));
    }

    // On a full file system a line fails rather than being taken as written, and the next
    // one, once there is room, starts on a line of its own.
    void aLineThatDoesNotFitFails()
    {
        const QString mountPoint = m_dir->filePath(u"small"_s);
        QVERIFY(QDir().mkpath(mountPoint));
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=8k") != 0)
            QSKIP("SKIPPED: no small file system can be mounted here (needs root)");
        const auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(mountPoint).constData()); });
        const QString filler = mountPoint + u"/filler"_s;
        const QString name = mountPoint + u"/changes.log"_s;
        QFile fill(filler);
        QVERIFY(fill.open(QIODevice::WriteOnly));
        fill.write(QByteArray(4096, 'x')); // one of the two pages
        fill.close();

        ChangeLog log;
        QVERIFY(log.open(name));
        QVERIFY(log.append(u"fits"_s));
        const ChangeLogOutcome cut = log.append(QString(5000, u'y'));
        QVERIFY(!cut);
        QCOMPARE(cut.failure().kind, ChangeLogFailure::Kind::NotLogged);
        QVERIFY(QFile::remove(filler));
        QVERIFY(log.append(u"after"_s));
        const QList<QByteArray> lines = contentOf(name).split('\n');
        QCOMPARE(lines.first(), QByteArray("fits"));
        QVERIFY(lines[1].startsWith("yyy") && lines[1].size() < 5000);
        QCOMPARE(lines.mid(2), (QList<QByteArray>{"after", ""}));
    }

    // Without HOME the data folder is unknown: no log at the top of the file system.
    void noPlaceWithoutHome()
    {
        const QByteArray home = qgetenv("HOME");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", home);
            qputenv("XDG_DATA_HOME", dataHome);
        });
        qunsetenv("HOME");
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(ChangeLog::defaultFileName(), QString());
        ChangeLog log;
        const ChangeLogOutcome opened = log.open(ChangeLog::defaultFileName());
        QVERIFY(!opened);
        QCOMPARE(opened.failure().kind, ChangeLogFailure::Kind::NoDataFolder);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestChangeLog)
#include "test_changelog.moc"
