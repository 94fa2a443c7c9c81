#pragma once

// Windows Sockets' own header comes before every other network header.
#include <winsock2.h>

#include <iphlpapi.h>

#include <memory>

namespace quenvo {

// The system's list of network adapters with their IPv4 addresses (GetAdaptersAddresses),
// for the Windows files of the socket and of the computer's own addresses.
class WindowsAdapters final
{
public:
    WindowsAdapters();
    // The first adapter, none when the system could not list them.
    const IP_ADAPTER_ADDRESSES *first() const;

private:
    std::unique_ptr<char[]> m_buffer;
};

} // namespace quenvo
