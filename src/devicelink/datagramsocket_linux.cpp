#include "devicelink/datagramsocket.h"

#include "devicelink/socketerror.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/sock_diag.h>

namespace quenvo {

struct DatagramSocket::Private
{
    int fd = -1;
    int wakeFd = -1; // an eventfd that ends a wait from another thread
};

namespace {

// Linux numbers its errors differently from BSD; the texts number them the Windows
// Sockets way, 10000 plus the BSD number of the same condition.
// One condition a line, so the mapping reads as the table it is.
// clang-format off
int winsockNumber(int error)
{
    switch (error) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: case ENFILE: return 10024;
    case EAGAIN: return 10035;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    case ENOBUFS: case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return 10000 + error;
    }
}
// clang-format on

SocketFailure lastError()
{
    return SocketFailure::socketError(winsockNumber(errno));
}

sockaddr_in ipv4(Ipv4Address host, quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(host.value);
    return address;
}

SocketOutcome sendFailure(ssize_t sent, qsizetype expected)
{
    if (sent < 0)
        return failed(errno == EMSGSIZE ? SocketFailure::packageTooBig() : lastError());
    if (sent != expected)
        return failed(SocketFailure::notAllBytesSent());
    return {};
}

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// What the system tells of a datagram read with SO_TIMESTAMPNS and IP_PKTINFO on: when it
// arrived and on which interface.
struct ArrivalInfo
{
    std::optional<qint64> timeNs;
    int interfaceIndex = 0;
};

ArrivalInfo arrivalInfo(const msghdr &message)
{
    ArrivalInfo info;
    for (const cmsghdr *header = CMSG_FIRSTHDR(&message); header;
         header = CMSG_NXTHDR(const_cast<msghdr *>(&message), const_cast<cmsghdr *>(header))) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS) {
            timespec time{};
            std::memcpy(&time, CMSG_DATA(header), sizeof time);
            info.timeNs = nanoseconds(time);
        } else if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            in_pktinfo packet{};
            std::memcpy(&packet, CMSG_DATA(header), sizeof packet);
            info.interfaceIndex = packet.ipi_ifindex;
        }
    }
    return info;
}

// An interface's index from an address's label ("eth0:1" is an address of eth0).
unsigned interfaceIndex(const char *label)
{
    const QByteArray name(label, qsizetype(std::strcspn(label, ":")));
    return ::if_nametoindex(name.constData());
}

} // namespace

DatagramSocket::DatagramSocket() : d(std::make_unique<Private>()) {}

DatagramSocket::~DatagramSocket()
{
    close();
}

SocketOutcome DatagramSocket::open(Ipv4Address address, quint16 port, int receiveBufferBytes)
{
    close();
    d->fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (d->fd < 0)
        return failed(SocketFailure::cannotAllocate(winsockNumber(errno)));

    const sockaddr_in local = ipv4(address, port);
    if (::bind(d->fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        const SocketFailure failure = errno == EADDRINUSE ? SocketFailure::addressInUse() : lastError();
        close();
        return failed(failure);
    }
    const int on = -1;
    // Receive times tell what came before a given moment: a new search drops them. The
    // interface of each datagram tells which of the computer's networks a display is on.
    if (::setsockopt(d->fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        ::setsockopt(d->fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0 ||
        ::setsockopt(d->fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0) {
        const SocketFailure failure = lastError();
        close();
        return failed(failure);
    }
    // A larger queue only helps; the system caps the request and that is no failure.
    if (receiveBufferBytes > 0)
        ::setsockopt(d->fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);

    d->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (d->wakeFd < 0) {
        const SocketFailure failure = lastError();
        close();
        return failed(failure);
    }
    return {};
}

bool DatagramSocket::isOpen() const
{
    return d->fd >= 0;
}

void DatagramSocket::close()
{
    if (d->fd >= 0) {
        ::shutdown(d->fd, SHUT_WR);
        ::close(d->fd);
        d->fd = -1;
    }
    if (d->wakeFd >= 0) {
        ::close(d->wakeFd);
        d->wakeFd = -1;
    }
}

quint16 DatagramSocket::localPort() const
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (d->fd < 0 || ::getsockname(d->fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

int DatagramSocket::receiveBufferBytes() const
{
    int bytes = 0;
    socklen_t length = sizeof bytes;
    if (d->fd < 0 || ::getsockopt(d->fd, SOL_SOCKET, SO_RCVBUF, &bytes, &length) != 0)
        return 0;
    return bytes;
}

bool DatagramSocket::waitReadable(int timeoutMs)
{
    std::array<pollfd, 2> fds{{{d->fd, POLLIN, 0}, {d->wakeFd, POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return false;
    if (fds[1].revents) {
        eventfd_t drained = 0;
        ::eventfd_read(d->wakeFd, &drained);
        return false;
    }
    return fds[0].revents & POLLIN;
}

void DatagramSocket::interruptWait()
{
    ::eventfd_write(d->wakeFd, 1);
}

DatagramSocket::ReceiveCounts DatagramSocket::receiveQueued(std::vector<ReceivedDatagram> &out,
                                                            qsizetype minimumSize)
{
    // Many datagrams per system call: a burst of replies is drained far faster than the
    // kernel queue fills. The buffers are reused for every batch.
    constexpr qsizetype Slot = MaxDatagramSize + 1;
    constexpr size_t ControlSize = CMSG_SPACE(sizeof(timespec)) + CMSG_SPACE(sizeof(in_pktinfo));
    thread_local std::vector<char> storage(ReceiveBatch * Slot);
    thread_local std::vector<char> control(ReceiveBatch * ControlSize);
    std::array<iovec, ReceiveBatch> iov{};
    std::array<sockaddr_in, ReceiveBatch> senders{};
    std::array<mmsghdr, ReceiveBatch> messages{};
    for (int i = 0; i < ReceiveBatch; ++i) {
        iov[i] = {storage.data() + i * Slot, size_t(Slot)};
        messages[i].msg_hdr.msg_iov = &iov[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_name = &senders[i];
        messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        messages[i].msg_hdr.msg_control = control.data() + i * ControlSize;
        messages[i].msg_hdr.msg_controllen = ControlSize;
    }
    ReceiveCounts counts;
    const int received = ::recvmmsg(d->fd, messages.data(), ReceiveBatch, MSG_DONTWAIT, nullptr);
    if (received <= 0)
        return counts;
    counts.read = received;
    const qint64 readTime = arrivalClockNs();
    for (int i = 0; i < received; ++i) {
        // One byte more than the limit is read, so a longer datagram shows as longer
        // (or truncated) and is dropped whole; the handler never sees part of one.
        const unsigned length = messages[i].msg_len;
        if (length > MaxDatagramSize || (messages[i].msg_hdr.msg_flags & MSG_TRUNC))
            continue;
        if (qsizetype(length) < minimumSize) {
            ++counts.tooSmall;
            continue;
        }
        const ArrivalInfo arrival = arrivalInfo(messages[i].msg_hdr);
        out.push_back({QByteArrayView(static_cast<const char *>(iov[i].iov_base), length),
                       Ipv4Address{ntohl(senders[i].sin_addr.s_addr)}, ntohs(senders[i].sin_port),
                       arrival.timeNs.value_or(readTime), arrival.interfaceIndex});
    }
    return counts;
}

void DatagramSocket::preferPromptWakeUps()
{
    // The kernel's struct sched_attr in its first version; the C library has no wrapper.
    struct SchedulingAttributes
    {
        quint32 size;
        quint32 policy;
        quint64 flags;
        qint32 nice;
        quint32 priority;
        quint64 runtimeNs;
        quint64 deadlineNs;
        quint64 periodNs;
    };
    // Since Linux 6.12 an ordinary thread may ask for a shorter time slice (down to 0.1 ms)
    // without any privilege, and a thread woken with a shorter slice than the running one
    // takes the processor at once instead of waiting up to a whole slice behind it. Policy
    // and nice value stay as they are; older kernels ignore the request.
    SchedulingAttributes attributes{};
    if (::syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0 ||
        (attributes.policy != SCHED_OTHER && attributes.policy != SCHED_BATCH))
        return;
    attributes.size = sizeof attributes;
    attributes.flags = 0;
    attributes.runtimeNs = 100'000;
    ::syscall(SYS_sched_setattr, 0, &attributes, 0);
}

qint64 DatagramSocket::arrivalClockNs()
{
    // The clock SO_TIMESTAMPNS stamps datagrams with.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

SocketOutcome DatagramSocket::sendTo(Ipv4Address host, quint16 port, QByteArrayView bytes)
{
    const sockaddr_in destination = ipv4(host, port);
    const ssize_t sent = ::sendto(d->fd, bytes.data(), bytes.size(), 0,
                                  reinterpret_cast<const sockaddr *>(&destination), sizeof destination);
    return sendFailure(sent, bytes.size());
}

SocketOutcome DatagramSocket::broadcastOnEveryInterface(quint16 port, QByteArrayView bytes,
                                                        const QList<QByteArray> &only)
{
    sockaddr_in destination = ipv4(Ipv4Address::broadcast(), port);
    iovec payload{const_cast<char *>(bytes.data()), size_t(bytes.size())};
    SocketOutcome lastFailure;
    bool sentOnAny = false;
    std::vector<unsigned> sentOn;

    ifaddrs *addresses = nullptr;
    if (::getifaddrs(&addresses) != 0)
        return failed(lastError());
    for (const ifaddrs *entry = addresses; entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(flags & IFF_UP) ||
            !(flags & IFF_BROADCAST) || (flags & IFF_LOOPBACK))
            continue;
        // Once per interface, from its first IPv4 address.
        const unsigned index = interfaceIndex(entry->ifa_name);
        if (index == 0 || std::find(sentOn.begin(), sentOn.end(), index) != sentOn.end())
            continue;
        sentOn.push_back(index);
        if (!only.isEmpty() &&
            !only.contains(QByteArray(entry->ifa_name, qsizetype(std::strcspn(entry->ifa_name, ":")))))
            continue;

        // IP_PKTINFO names the interface the datagram leaves by and its source address;
        // the routing table is not consulted, so no gateway is needed.
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(in_pktinfo))> control{};
        msghdr message{};
        message.msg_name = &destination;
        message.msg_namelen = sizeof destination;
        message.msg_iov = &payload;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_ifindex = int(index);
        info.ipi_spec_dst = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr)->sin_addr;
        std::memcpy(CMSG_DATA(header), &info, sizeof info);

        lastFailure = sendFailure(::sendmsg(d->fd, &message, 0), bytes.size());
        sentOnAny = sentOnAny || lastFailure.hasValue();
    }
    ::freeifaddrs(addresses);
    // Chosen interfaces that are all down or gone: nothing goes anywhere else instead.
    if (!only.isEmpty() && !sentOnAny && lastFailure.hasValue())
        return failed(SocketFailure::socketError(winsockNumber(ENETDOWN)));
    if (sentOn.empty())
        return sendTo(Ipv4Address::broadcast(), port, bytes);
    return sentOnAny ? SocketOutcome() : lastFailure;
}

std::optional<quint64> DatagramSocket::droppedBySystem() const
{
    // The socket's own drop counter counts every datagram its full queue turned away;
    // SO_RXQ_OVFL would report them only with the next datagram read, so drops at the
    // end of a burst would go unseen.
    std::array<quint32, SK_MEMINFO_VARS> memory{};
    socklen_t length = sizeof memory;
    if (d->fd < 0 || ::getsockopt(d->fd, SOL_SOCKET, SO_MEMINFO, memory.data(), &length) != 0 ||
        length < (SK_MEMINFO_DROPS + 1) * sizeof(quint32))
        return std::nullopt;
    return memory[SK_MEMINFO_DROPS];
}

QList<LocalInterface> DatagramSocket::localInterfaces()
{
    QList<LocalInterface> interfaces;
    ifaddrs *addresses = nullptr;
    if (::getifaddrs(&addresses) != 0)
        return interfaces;
    for (const ifaddrs *entry = addresses; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        const int index = int(interfaceIndex(entry->ifa_name));
        if (index == 0)
            continue;
        const auto known =
            std::find_if(interfaces.begin(), interfaces.end(),
                         [index](const LocalInterface &interface) { return interface.index == index; });
        const bool first = known == interfaces.end();
        LocalInterface &interface = first ? interfaces.emplaceBack() : *known;
        if (first) {
            interface.index = index;
            interface.name = QByteArray(entry->ifa_name, qsizetype(std::strcspn(entry->ifa_name, ":")));
            interface.loopback = entry->ifa_flags & IFF_LOOPBACK;
        }
        const quint32 mask =
            entry->ifa_netmask
                ? ntohl(reinterpret_cast<const sockaddr_in *>(entry->ifa_netmask)->sin_addr.s_addr)
                : 0;
        interface.addresses.append(
            {Ipv4Address{ntohl(reinterpret_cast<const sockaddr_in *>(entry->ifa_addr)->sin_addr.s_addr)},
             std::popcount(mask)});
    }
    ::freeifaddrs(addresses);
    return interfaces;
}

} // namespace quenvo
