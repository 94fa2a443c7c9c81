#pragma once

#include <QByteArray>

#include <vector>

namespace quenvo {

// Search replies as displays send them, about 250 bytes each, each from a display of its
// own (MAC, address, name); every fourth carries its name as \u escapes.
std::vector<QByteArray> sampleReplies(int count);

} // namespace quenvo
