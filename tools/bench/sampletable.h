#pragma once

#include "devicelist/devicecolumns.h"

#include <vector>

namespace quenvo {

// A table as a search of `devices` displays leaves it, in code page 936: the header row,
// then one row per display with every column filled.
std::vector<DeviceRowCells> sampleTable(int devices);

} // namespace quenvo
