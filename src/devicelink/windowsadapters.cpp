#include "devicelink/windowsadapters.h"

namespace quenvo {

WindowsAdapters::WindowsAdapters()
{
    constexpr ULONG Flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    // The list can grow between asking for its size and reading it: a few tries.
    ULONG size = 16 * 1024;
    for (int attempt = 0; attempt < 4; ++attempt) {
        m_buffer = std::make_unique<char[]>(size);
        const ULONG result = ::GetAdaptersAddresses(
            AF_INET, Flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES *>(m_buffer.get()), &size);
        if (result == ERROR_SUCCESS)
            return;
        if (result != ERROR_BUFFER_OVERFLOW)
            break;
    }
    m_buffer.reset();
}

const IP_ADAPTER_ADDRESSES *WindowsAdapters::first() const
{
    return reinterpret_cast<const IP_ADAPTER_ADDRESSES *>(m_buffer.get());
}

} // namespace quenvo
