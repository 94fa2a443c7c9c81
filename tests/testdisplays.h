#pragma once

#include "devicelist/displayrecord.h"

#include <QByteArray>

#include <optional>

// Made-up displays the tests share: their MACs, addresses and records.
namespace quenvo {

// The first five bytes of a made-up display's MAC, in hex; the sixth is the display's number.
inline constexpr char HandMadeMacs[] = "001A2B3C4D";  // 00-1A-2B-3C-4D-nn
inline constexpr char WindowMacs[] = "00A0B0C0D0";    // the window tests' displays
inline constexpr char GeneratedMacs[] = "0200000000"; // quenvo-devsim --count: 02-00-00-00-00-nn
inline constexpr char BuildingMacs[] = "0200000001";  // one --device each: 02-00-00-00-01-nn

QByteArray mac(int number, const char *family = HandMadeMacs);

// The test's own dotted address, which is always one.
Ipv4Address address(const char *text);

// Display `number` as the rules see it: named "n号梯", `ip` as the display wrote it, read
// strictly (none when it is no address), mask 255.255.255.0, gateway 192.168.1.1, model
// "KRM-PWX".
DisplayRecord record(int number, const char *ip, std::optional<bool> dhcp = false,
                     const char *macFamily = HandMadeMacs);

} // namespace quenvo
