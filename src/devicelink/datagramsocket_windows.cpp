#include "devicelink/datagramsocket.h"

#include "devicelink/socketerror.h"
#include "devicelink/windowsadapters.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <winsock2.h>

#include <mswsock.h>
#include <ws2tcpip.h>

namespace quenvo {

struct DatagramSocket::Private
{
    SOCKET socket = INVALID_SOCKET;
    WSAEVENT readEvent = WSA_INVALID_EVENT; // set by the system while a datagram waits
    HANDLE wakeEvent = nullptr;             // ends a wait from another thread
    LPFN_WSARECVMSG receiveMessage = nullptr;
};

namespace {

// Windows Sockets is started once for the whole run, and stopped at its end.
void startWinsock()
{
    struct Winsock
    {
        Winsock()
        {
            WSADATA data{};
            ::WSAStartup(MAKEWORD(2, 2), &data);
        }
        ~Winsock() { ::WSACleanup(); }
    };
    static Winsock winsock;
}

SocketFailure lastError()
{
    return SocketFailure::socketError(::WSAGetLastError());
}

sockaddr_in ipv4(Ipv4Address host, quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(host.value);
    return address;
}

SocketOutcome sendFailure(int sent, qsizetype expected)
{
    if (sent == SOCKET_ERROR)
        return failed(::WSAGetLastError() == WSAEMSGSIZE ? SocketFailure::packageTooBig() : lastError());
    if (sent != expected)
        return failed(SocketFailure::notAllBytesSent());
    return {};
}

const sockaddr_in *ipv4Of(const SOCKET_ADDRESS &address)
{
    const auto *in = reinterpret_cast<const sockaddr_in *>(address.lpSockaddr);
    return in && in->sin_family == AF_INET ? in : nullptr;
}

// The interface a datagram read with IP_PKTINFO on came in on; 0 when the system did not say.
int arrivalInterface(WSAMSG &message)
{
    for (WSACMSGHDR *header = WSA_CMSG_FIRSTHDR(&message); header;
         header = WSA_CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            IN_PKTINFO packet{};
            std::memcpy(&packet, WSA_CMSG_DATA(header), sizeof packet);
            return int(packet.ipi_ifindex);
        }
    }
    return 0;
}

} // namespace

DatagramSocket::DatagramSocket() : d(std::make_unique<Private>())
{
    startWinsock();
}

DatagramSocket::~DatagramSocket()
{
    close();
}

SocketOutcome DatagramSocket::open(Ipv4Address address, quint16 port, int receiveBufferBytes)
{
    close();
    d->socket = ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (d->socket == INVALID_SOCKET)
        return failed(SocketFailure::cannotAllocate(::WSAGetLastError()));

    // Without it another program could take the port alongside with SO_REUSEADDR.
    const DWORD on = 1;
    const auto *option = reinterpret_cast<const char *>(&on);
    ::setsockopt(d->socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, option, sizeof on);
    const sockaddr_in local = ipv4(address, port);
    if (::bind(d->socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        const SocketFailure failure =
            ::WSAGetLastError() == WSAEADDRINUSE ? SocketFailure::addressInUse() : lastError();
        close();
        return failed(failure);
    }
    // The interface of each datagram tells which of the computer's networks a display is on.
    if (::setsockopt(d->socket, SOL_SOCKET, SO_BROADCAST, option, sizeof on) != 0 ||
        ::setsockopt(d->socket, IPPROTO_IP, IP_PKTINFO, option, sizeof on) != 0) {
        const SocketFailure failure = lastError();
        close();
        return failed(failure);
    }
    // An ICMP "port unreachable" for something sent would otherwise fail the next read.
    BOOL reportReset = FALSE;
    DWORD returned = 0;
    ::WSAIoctl(d->socket, SIO_UDP_CONNRESET, &reportReset, sizeof reportReset, nullptr, 0, &returned, nullptr,
               nullptr);
    // A larger queue only helps; Windows grants what is asked.
    if (receiveBufferBytes > 0)
        ::setsockopt(d->socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char *>(&receiveBufferBytes),
                     sizeof receiveBufferBytes);

    GUID receiveMessageId = WSAID_WSARECVMSG;
    d->readEvent = ::WSACreateEvent();
    d->wakeEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The event selection also makes the socket non-blocking.
    if (::WSAIoctl(d->socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &receiveMessageId, sizeof receiveMessageId,
                   &d->receiveMessage, sizeof d->receiveMessage, &returned, nullptr, nullptr) != 0 ||
        d->readEvent == WSA_INVALID_EVENT || !d->wakeEvent ||
        ::WSAEventSelect(d->socket, d->readEvent, FD_READ) != 0) {
        const SocketFailure failure = lastError();
        close();
        return failed(failure);
    }
    return {};
}

bool DatagramSocket::isOpen() const
{
    return d->socket != INVALID_SOCKET;
}

void DatagramSocket::close()
{
    if (d->socket != INVALID_SOCKET) {
        ::shutdown(d->socket, SD_SEND);
        ::closesocket(d->socket);
        d->socket = INVALID_SOCKET;
    }
    if (d->readEvent != WSA_INVALID_EVENT) {
        ::WSACloseEvent(d->readEvent);
        d->readEvent = WSA_INVALID_EVENT;
    }
    if (d->wakeEvent) {
        ::CloseHandle(d->wakeEvent);
        d->wakeEvent = nullptr;
    }
    d->receiveMessage = nullptr;
}

quint16 DatagramSocket::localPort() const
{
    sockaddr_in local{};
    int length = sizeof local;
    if (d->socket == INVALID_SOCKET ||
        ::getsockname(d->socket, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

int DatagramSocket::receiveBufferBytes() const
{
    int bytes = 0;
    int length = sizeof bytes;
    if (d->socket == INVALID_SOCKET ||
        ::getsockopt(d->socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char *>(&bytes), &length) != 0)
        return 0;
    return bytes;
}

bool DatagramSocket::waitReadable(int timeoutMs)
{
    const std::array<HANDLE, 2> events{d->readEvent, d->wakeEvent};
    const DWORD woken = ::WaitForMultipleObjects(DWORD(events.size()), events.data(), FALSE,
                                                 timeoutMs < 0 ? INFINITE : DWORD(timeoutMs));
    if (woken == WAIT_OBJECT_0 + 1) {
        ::ResetEvent(d->wakeEvent);
        return false;
    }
    if (woken != WAIT_OBJECT_0)
        return false;
    // Reset before reading: each read that leaves datagrams waiting sets it again.
    ::WSAResetEvent(d->readEvent);
    return true;
}

void DatagramSocket::interruptWait()
{
    ::SetEvent(d->wakeEvent);
}

DatagramSocket::ReceiveCounts DatagramSocket::receiveQueued(std::vector<ReceivedDatagram> &out,
                                                            qsizetype minimumSize)
{
    // Windows reads one datagram per call: the buffers of a batch are kept per thread, so
    // that the datagrams handed out stay valid until the next call.
    constexpr qsizetype Slot = MaxDatagramSize + 1;
    constexpr size_t ControlSize = WSA_CMSG_SPACE(sizeof(IN_PKTINFO));
    thread_local std::vector<char> storage(ReceiveBatch * Slot);
    thread_local std::vector<char> control(ReceiveBatch * ControlSize);
    ReceiveCounts counts;
    if (!d->receiveMessage)
        return counts;
    const qint64 readTime = arrivalClockNs();
    for (int i = 0; i < ReceiveBatch; ++i) {
        char *bytes = storage.data() + i * Slot;
        sockaddr_in sender{};
        WSABUF payload{ULONG(Slot), bytes};
        WSAMSG message{};
        message.name = reinterpret_cast<sockaddr *>(&sender);
        message.namelen = sizeof sender;
        message.lpBuffers = &payload;
        message.dwBufferCount = 1;
        message.Control = {ULONG(ControlSize), control.data() + i * ControlSize};
        DWORD length = 0;
        if (d->receiveMessage(d->socket, &message, &length, nullptr, nullptr) != 0) {
            // A datagram longer than the buffer is read and dropped whole, as on any system.
            if (::WSAGetLastError() == WSAEMSGSIZE) {
                ++counts.read;
                continue;
            }
            break;
        }
        ++counts.read;
        if (length > MaxDatagramSize || (message.dwFlags & MSG_TRUNC))
            continue;
        if (qsizetype(length) < minimumSize) {
            ++counts.tooSmall;
            continue;
        }
        out.push_back({QByteArrayView(bytes, qsizetype(length)), Ipv4Address{ntohl(sender.sin_addr.s_addr)},
                       ntohs(sender.sin_port), readTime, arrivalInterface(message)});
    }
    return counts;
}

void DatagramSocket::preferPromptWakeUps()
{
    // Windows runs a thread woken from a wait with a short priority boost already.
}

qint64 DatagramSocket::arrivalClockNs()
{
    // 100 ns steps since 1601, as nanoseconds since 1970 like the other systems' clocks.
    constexpr qint64 From1601To1970 = 116'444'736'000'000'000;
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const qint64 ticks = (qint64(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return (ticks - From1601To1970) * 100;
}

SocketOutcome DatagramSocket::sendTo(Ipv4Address host, quint16 port, QByteArrayView bytes)
{
    const sockaddr_in destination = ipv4(host, port);
    const int sent = ::sendto(d->socket, bytes.data(), int(bytes.size()), 0,
                              reinterpret_cast<const sockaddr *>(&destination), sizeof destination);
    return sendFailure(sent, bytes.size());
}

SocketOutcome DatagramSocket::broadcastOnEveryInterface(quint16 port, QByteArrayView bytes)
{
    sockaddr_in destination = ipv4(Ipv4Address::broadcast(), port);
    WSABUF payload{ULONG(bytes.size()), const_cast<char *>(bytes.data())};
    SocketOutcome lastFailure;
    bool sentOnAny = false;
    bool triedAny = false;

    const WindowsAdapters adapters;
    for (const IP_ADAPTER_ADDRESSES *adapter = adapters.first(); adapter; adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK ||
            !adapter->FirstUnicastAddress)
            continue;
        const sockaddr_in *source = ipv4Of(adapter->FirstUnicastAddress->Address);
        if (!source)
            continue;
        triedAny = true;

        // IN_PKTINFO names the adapter the datagram leaves by and its source address, so no
        // gateway or route is needed.
        alignas(WSACMSGHDR) std::array<char, WSA_CMSG_SPACE(sizeof(IN_PKTINFO))> control{};
        WSAMSG message{};
        message.name = reinterpret_cast<sockaddr *>(&destination);
        message.namelen = sizeof destination;
        message.lpBuffers = &payload;
        message.dwBufferCount = 1;
        message.Control = {ULONG(control.size()), control.data()};
        WSACMSGHDR *header = WSA_CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = WSA_CMSG_LEN(sizeof(IN_PKTINFO));
        IN_PKTINFO info{};
        info.ipi_ifindex = adapter->IfIndex;
        info.ipi_addr = source->sin_addr;
        std::memcpy(WSA_CMSG_DATA(header), &info, sizeof info);

        // IP_UNICAST_IF names the adapter too: Windows honours either, Wine only this one.
        const DWORD adapterIndex = htonl(adapter->IfIndex);
        ::setsockopt(d->socket, IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<const char *>(&adapterIndex),
                     sizeof adapterIndex);
        DWORD sent = 0;
        const int result = ::WSASendMsg(d->socket, &message, 0, &sent, nullptr, nullptr);
        lastFailure = sendFailure(result == 0 ? int(sent) : SOCKET_ERROR, bytes.size());
        sentOnAny = sentOnAny || lastFailure.hasValue();
    }
    if (!triedAny)
        return sendTo(Ipv4Address::broadcast(), port, bytes);
    // Unicast requests go by the routing table again.
    const DWORD anyAdapter = 0;
    ::setsockopt(d->socket, IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<const char *>(&anyAdapter),
                 sizeof anyAdapter);
    return sentOnAny ? SocketOutcome() : lastFailure;
}

std::optional<quint64> DatagramSocket::droppedBySystem() const
{
    // Windows counts the datagrams it drops only for the whole system (GetUdpStatisticsEx),
    // other programs' losses included: none is reported for this socket.
    return std::nullopt;
}

QList<LocalInterface> DatagramSocket::localInterfaces()
{
    QList<LocalInterface> interfaces;
    const WindowsAdapters adapters;
    for (const IP_ADAPTER_ADDRESSES *adapter = adapters.first(); adapter; adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfIndex == 0)
            continue;
        LocalInterface &local = interfaces.emplaceBack();
        local.index = int(adapter->IfIndex);
        local.name = QString::fromWCharArray(adapter->FriendlyName).toUtf8();
        local.loopback = adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
        for (const IP_ADAPTER_UNICAST_ADDRESS *unicast = adapter->FirstUnicastAddress; unicast;
             unicast = unicast->Next) {
            if (const sockaddr_in *address = ipv4Of(unicast->Address))
                local.addresses.append(
                    {Ipv4Address{ntohl(address->sin_addr.s_addr)}, int(unicast->OnLinkPrefixLength)});
        }
    }
    return interfaces;
}

} // namespace quenvo
