#pragma once

#include <QByteArray>

#include <vector>

namespace quenvo {

// How the sample names begin: with the building, so that a building's forty displays agree
// in their first 16 to 20 bytes, or with words every display shares, 36 bytes alike.
enum class SampleNames
{
    BuildingFirst,
    SharedWordsFirst,
};

// Search replies as displays send them, about 250 bytes each, each from a display of its
// own (MAC, address, name); every fourth carries its name as \u escapes.
std::vector<QByteArray> sampleReplies(int count, SampleNames names = SampleNames::BuildingFirst);

} // namespace quenvo
