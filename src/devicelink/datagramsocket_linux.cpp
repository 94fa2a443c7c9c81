#include "devicelink/datagramsocket.h"

#include "devicelink/socketerror.h"

#include <QNetworkInterface>

#include <array>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quenvo {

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

QString lastErrorText()
{
    return SocketFailure::socketError(winsockNumber(errno));
}

sockaddr_in ipv4(const QHostAddress &host, quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(host.toIPv4Address());
    return address;
}

std::optional<QString> sendFailure(ssize_t sent, qsizetype expected)
{
    if (sent < 0)
        return errno == EMSGSIZE ? SocketFailure::PackageTooBig : lastErrorText();
    if (sent != expected)
        return SocketFailure::NotAllBytesSent;
    return std::nullopt;
}

} // namespace

DatagramSocket::~DatagramSocket()
{
    close();
}

std::optional<QString> DatagramSocket::open(const QHostAddress &address, quint16 port, int receiveBufferBytes)
{
    close();
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return SocketFailure::CannotAllocate;

    const sockaddr_in local = ipv4(address, port);
    if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        const QString failure = errno == EADDRINUSE ? SocketFailure::AddressInUse : lastErrorText();
        close();
        return failure;
    }
    const int on = -1;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        const QString failure = lastErrorText();
        close();
        return failure;
    }
    // A larger queue only helps; the system caps the request and that is no failure.
    if (receiveBufferBytes > 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);

    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        const QString failure = lastErrorText();
        close();
        return failure;
    }
    return std::nullopt;
}

void DatagramSocket::close()
{
    if (m_fd >= 0) {
        ::shutdown(m_fd, SHUT_WR);
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
    }
}

quint16 DatagramSocket::localPort() const
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

int DatagramSocket::receiveBufferBytes() const
{
    int bytes = 0;
    socklen_t length = sizeof bytes;
    if (m_fd < 0 || ::getsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, &length) != 0)
        return 0;
    return bytes;
}

bool DatagramSocket::waitReadable(int timeoutMs)
{
    std::array<pollfd, 2> fds{{{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return false;
    if (fds[1].revents) {
        eventfd_t drained = 0;
        ::eventfd_read(m_wakeFd, &drained);
        return false;
    }
    return fds[0].revents & POLLIN;
}

void DatagramSocket::interruptWait()
{
    ::eventfd_write(m_wakeFd, 1);
}

void DatagramSocket::receiveQueued(std::vector<ReceivedDatagram> &out)
{
    // Many datagrams per system call: a burst of replies is drained far faster than the
    // kernel queue fills. The buffers are reused for every batch.
    constexpr unsigned Batch = 32;
    constexpr int MaxRounds = 64;
    thread_local std::vector<char> storage(Batch * (MaxDatagramSize + 1));
    std::array<iovec, Batch> iov{};
    std::array<sockaddr_in, Batch> senders{};
    std::array<mmsghdr, Batch> messages{};

    for (int round = 0; round < MaxRounds; ++round) {
        for (unsigned i = 0; i < Batch; ++i) {
            iov[i] = {storage.data() + i * (MaxDatagramSize + 1), MaxDatagramSize + 1};
            messages[i].msg_hdr = {};
            messages[i].msg_hdr.msg_iov = &iov[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        }
        const int received = ::recvmmsg(m_fd, messages.data(), Batch, MSG_DONTWAIT, nullptr);
        if (received <= 0)
            return;
        for (int i = 0; i < received; ++i) {
            // One byte more than the limit is read, so a longer datagram shows as longer
            // (or truncated) and is dropped whole; the handler never sees part of one.
            const unsigned length = messages[i].msg_len;
            if (length > MaxDatagramSize || (messages[i].msg_hdr.msg_flags & MSG_TRUNC))
                continue;
            out.push_back({QByteArray(static_cast<const char *>(iov[i].iov_base), length),
                           QHostAddress(ntohl(senders[i].sin_addr.s_addr)), ntohs(senders[i].sin_port)});
        }
        if (received < int(Batch))
            return;
    }
}

std::optional<QString> DatagramSocket::sendTo(const QHostAddress &host, quint16 port, QByteArrayView bytes)
{
    const sockaddr_in destination = ipv4(host, port);
    const ssize_t sent = ::sendto(m_fd, bytes.data(), bytes.size(), 0,
                                  reinterpret_cast<const sockaddr *>(&destination), sizeof destination);
    return sendFailure(sent, bytes.size());
}

std::optional<QString> DatagramSocket::broadcastOnEveryInterface(quint16 port, QByteArrayView bytes)
{
    sockaddr_in destination = ipv4(QHostAddress::Broadcast, port);
    iovec payload{const_cast<char *>(bytes.data()), size_t(bytes.size())};
    std::optional<QString> lastFailure;
    bool sentOnAny = false;
    bool anyInterface = false;

    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::CanBroadcast) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            anyInterface = true;
            // IP_PKTINFO names the interface the datagram leaves by and its source
            // address; the routing table is not consulted, so no gateway is needed.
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
            info.ipi_ifindex = interface.index();
            info.ipi_spec_dst.s_addr = htonl(entry.ip().toIPv4Address());
            std::memcpy(CMSG_DATA(header), &info, sizeof info);

            lastFailure = sendFailure(::sendmsg(m_fd, &message, 0), bytes.size());
            sentOnAny = sentOnAny || !lastFailure;
            break; // once per interface, from its first IPv4 address
        }
    }
    if (!anyInterface)
        return sendTo(QHostAddress::Broadcast, port, bytes);
    return sentOnAny ? std::nullopt : lastFailure;
}

} // namespace quenvo
