/*
 * Checks addressProblems against table rows of address, mask and gateway. Each row names the
 * problems it expects, in the order they are reported. problemName maps each problem to a short
 * word, so a row's expectation is a comma-joined string that is empty when the settings are fine.
 * everyProblemHasText checks that addressProblemText gives each problem a non-empty text that
 * differs from the others.
 */
#include "ipaddress/addresschecks.h"

#include <QTest>

using namespace quenvo;

namespace {

// Dereferences without a check, so every text in the table must be a readable address.
Ipv4Address address(const QString &text)
{
    return *readAddress(text);
}

// Short words keep the data rows compact; a value the switch does not list falls through to an
// empty name.
QString problemName(AddressProblem problem)
{
    switch (problem) {
    case AddressProblem::NotUsableHost:
        return QStringLiteral("host");
    case AddressProblem::ReservedAddress:
        return QStringLiteral("reserved");
    case AddressProblem::MaskNotContiguous:
        return QStringLiteral("mask");
    case AddressProblem::GatewayOutsideSubnet:
        return QStringLiteral("outside");
    case AddressProblem::GatewayIsAddress:
        return QStringLiteral("same");
    }
    return {};
}

} // namespace

class TestAddressChecks final : public QObject
{
    Q_OBJECT

private slots:
    void problems_data();
    void problems();
    void everyProblemHasText();
};

void TestAddressChecks::problems_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("expected"); // problem names joined by ","

    QTest::newRow("usual display") << "192.168.1.80"
                                   << "255.255.255.0"
                                   << "192.168.1.1"
                                   << "";
    QTest::newRow("no gateway") << "192.168.1.80"
                                << "255.255.255.0"
                                << "0.0.0.0"
                                << "";
    // The host bits are all zero, so the address names the subnet and cannot be given to a
    // display.
    QTest::newRow("network address") << "192.168.1.0"
                                     << "255.255.255.0"
                                     << "0.0.0.0"
                                     << "host";
    // The host bits are all one, so the address is the subnet's broadcast address.
    QTest::newRow("broadcast address") << "192.168.1.255"
                                       << "255.255.255.0"
                                       << "0.0.0.0"
                                       << "host";
    // .255 of the lower half and .0 of the upper half are ordinary hosts in a /23.
    QTest::newRow("x.x.0.255 in a /23") << "192.168.0.255"
                                        << "255.255.254.0"
                                        << "192.168.0.1"
                                        << "";
    // The gateway lies in the same /23, so "outside" is not expected either.
    QTest::newRow("x.x.1.0 in a /23") << "192.168.1.0"
                                      << "255.255.254.0"
                                      << "192.168.0.1"
                                      << "";
    QTest::newRow("broadcast of a /30") << "10.0.0.3"
                                        << "255.255.255.252"
                                        << "10.0.0.1"
                                        << "host";
    // A /31 or /32 holds no host a display can be given (see Subnet).
    QTest::newRow("lower address of a /31") << "10.0.0.0"
                                            << "255.255.255.254"
                                            << "10.0.0.1"
                                            << "host";
    // Even with no gateway, the upper address of a /31 is still a host problem.
    QTest::newRow("upper address of a /31") << "10.0.0.1"
                                            << "255.255.255.254"
                                            << "0.0.0.0"
                                            << "host";
    QTest::newRow("a /32 without gateway") << "10.0.0.7"
                                           << "255.255.255.255"
                                           << "0.0.0.0"
                                           << "host";
    QTest::newRow("a /32 with a gateway") << "10.0.0.7"
                                          << "255.255.255.255"
                                          << "10.0.0.1"
                                          << "host,outside";
    QTest::newRow("this network") << "0.1.2.3"
                                  << "255.0.0.0"
                                  << "0.0.0.0"
                                  << "reserved";
    // It is also the network address of its /24, yet only "reserved" is expected, so a reserved
    // address is not reported as a host problem as well.
    QTest::newRow("all zero") << "0.0.0.0"
                              << "255.255.255.0"
                              << "0.0.0.0"
                              << "reserved";
    QTest::newRow("loopback") << "127.0.0.5"
                              << "255.0.0.0"
                              << "0.0.0.0"
                              << "reserved";
    QTest::newRow("first multicast") << "224.0.0.1"
                                     << "255.255.255.0"
                                     << "0.0.0.0"
                                     << "reserved";
    // Together with the previous row, this bounds the multicast block at both ends, 224 to 239.
    QTest::newRow("last multicast") << "239.255.255.1"
                                    << "255.255.255.0"
                                    << "0.0.0.0"
                                    << "reserved";
    // From 240 upward, addresses are expected to be reserved.
    QTest::newRow("experimental block") << "240.0.0.1"
                                        << "255.255.255.0"
                                        << "0.0.0.0"
                                        << "reserved";
    // Like all zero: it is the broadcast of its /24 too, but only "reserved" is expected.
    QTest::newRow("limited broadcast") << "255.255.255.255"
                                       << "255.255.255.0"
                                       << "0.0.0.0"
                                       << "reserved";
    // The two "just below" rows pin the lower edges of the reserved blocks: these addresses must
    // pass.
    QTest::newRow("just below loopback") << "126.255.255.254"
                                         << "255.0.0.0"
                                         << "0.0.0.0"
                                         << "";
    QTest::newRow("just below multicast") << "223.255.255.254"
                                          << "255.255.255.0"
                                          << "0.0.0.0"
                                          << "";
    QTest::newRow("mask with a hole") << "192.168.1.80"
                                      << "255.0.255.0"
                                      << "0.0.0.0"
                                      << "mask";
    // With a broken mask no host problem is expected, and the zero gateway adds none.
    QTest::newRow("mask of zeros") << "192.168.1.80"
                                   << "0.0.0.0"
                                   << "0.0.0.0"
                                   << "mask";
    // A single one bit below the zeros also breaks the mask.
    QTest::newRow("mask with a stray low bit") << "192.168.1.80"
                                               << "255.255.255.1"
                                               << "0.0.0.0"
                                               << "mask";
    QTest::newRow("gateway in another subnet") << "192.168.1.80"
                                               << "255.255.255.0"
                                               << "192.168.2.1"
                                               << "outside";
    QTest::newRow("gateway is the address") << "192.168.1.80"
                                            << "255.255.255.0"
                                            << "192.168.1.80"
                                            << "same";
    QTest::newRow("bad mask and a gateway elsewhere") << "192.168.1.9"
                                                      << "255.0.255.0"
                                                      << "10.0.0.1"
                                                      << "mask,outside";
    // Both problems are reported, "host" before "same".
    QTest::newRow("network address as its own gateway") << "192.168.1.0"
                                                        << "255.255.255.0"
                                                        << "192.168.1.0"
                                                        << "host,same";
}

void TestAddressChecks::problems()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, expected);

    QStringList names;
    // The list is compared as returned, so its order is part of what is checked.
    const QList<AddressProblem> found = addressProblems(address(ip), address(mask), address(gateway));
    for (AddressProblem problem : found)
        names.append(problemName(problem));
    QCOMPARE(names.join(u','), expected);
}

void TestAddressChecks::everyProblemHasText()
{
    QStringList texts;
    // These are the enumerators that problemName handles; a new problem needs adding in both
    // places.
    for (AddressProblem problem :
         {AddressProblem::NotUsableHost, AddressProblem::ReservedAddress, AddressProblem::MaskNotContiguous,
          AddressProblem::GatewayOutsideSubnet, AddressProblem::GatewayIsAddress}) {
        const QString text = addressProblemText(problem);
        QVERIFY(!text.isEmpty());
        // The message prints the text that appeared twice.
        QVERIFY2(!texts.contains(text), qPrintable(text));
        texts.append(text);
    }
}

// No application object is created, since these checks need neither events nor widgets.
QTEST_APPLESS_MAIN(TestAddressChecks)
#include "test_addresschecks.moc"
