/*
 * Reads a dotted IPv4 address from a cell one octet at a time, refusing any cell with anything
 * left after the fourth octet, and packs the four octets into one number.
 */
#include "devicelist/celladdress.h"

namespace quenvo {

std::optional<Octets> addressInCell(QByteArrayView cell)
{
    Octets octets{};
    qsizetype position = 0;
    for (int index = 0; index < 4; ++index) {
        if (index > 0) {
            if (position >= cell.size() || cell[position] != '.')
                return std::nullopt;
            ++position;
        }
        int value = 0;
        int digits = 0;
        for (; position < cell.size() && cell[position] >= '0' && cell[position] <= '9'; ++position) {
            value = value * 10 + (cell[position] - '0');
            // A fourth digit fails even when leading zeros keep the value small, so "1.2.3.0001"
            // names no address.
            if (++digits > 3)
                return std::nullopt;
        }
        if (digits == 0 || value > MaxOctet)
            return std::nullopt;
        octets[index] = quint8(value);
    }
    if (position != cell.size())
        return std::nullopt;
    return octets;
}

quint32 addressNumber(const Octets &octets)
{
    return quint32(octets[0]) << 24 | quint32(octets[1]) << 16 | quint32(octets[2]) << 8 | quint32(octets[3]);
}

} // namespace quenvo
