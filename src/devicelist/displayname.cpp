/*
 * Checks whether a name can be kept on a display, and builds the label that messages use to name a
 * display.
 */
#include "devicelist/displayname.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "ipaddress/macaddress.h"

#include <QCoreApplication>

namespace quenvo {

DisplayNameProblem displayNameProblem(QStringView name)
{
    const QByteArray encoded = Cp936::encode(name);
    // A character with no code in page 936 does not survive the round trip, so a mismatch means
    // NotStorable, which is reported before any length problem.
    if (Cp936::decode(encoded) != name)
        return DisplayNameProblem::NotStorable;
    if (encoded.size() > DisplayNameBytes)
        return DisplayNameProblem::TooLong;
    return DisplayNameProblem::None;
}

QString displayLabel(QByteArrayView name, QByteArrayView mac)
{
    const QString macString = QString::fromLatin1(MacAddress(mac).text());
    // A name of only white space simplifies to empty, so its label is the MAC alone.
    const QString shownName = Cp936::decode(name).simplified();
    // One arg() call: a "%2" in a display's name stays as it is.
    return shownName.isEmpty() ? macString
                               : QCoreApplication::translate("DisplayName", "%1（%2）", "name (MAC)")
                                     .arg(shownName, macString);
}

} // namespace quenvo
