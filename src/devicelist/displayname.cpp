#include "devicelist/displayname.h"

#include "devicelink/codepage936.h"

namespace quenvo {

DisplayNameProblem displayNameProblem(QStringView name)
{
    const QByteArray encoded = Cp936::encode(name);
    if (Cp936::decode(encoded) != name)
        return DisplayNameProblem::NotStorable;
    if (encoded.size() > DisplayNameBytes)
        return DisplayNameProblem::TooLong;
    return DisplayNameProblem::None;
}

} // namespace quenvo
