#pragma once
// A TCP relay on 127.0.0.1 that holds back every chunk it reads for a random delay (a network
// with jitter): it accepts connections on its own port, connects each to the target port and
// forwards both directions, a chunk leaving no earlier than its delay after it came in (as the
// kernel stamped it) and never before the chunk ahead of it (TCP keeps the order). A short
// message (a Ping, a reply) that comes within kBurstMs of the chunk before travels with it, as a
// packet right behind another shares its way through a network: read as a chunk of its own it
// would leave by the larger of two delays, later than the frame it followed (a Ping's round trip
// then counted about 0.9 ms more than the frames' own way). The chunks after it leave as they
// would without it. Header-only; stops and joins on destruction.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace Vesk::TestSupport {

class CDelayRelay {
public:
    using Clock = std::chrono::steady_clock;

    // Delays are uniform in [meanMs - spreadMs, meanMs + spreadMs].
    CDelayRelay(int targetPort, double meanMs, double spreadMs, unsigned seed = 83)
        : m_targetPort(targetPort), m_meanMs(meanMs), m_spreadMs(spreadMs), m_random(seed)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address = Loopback(0);
        socklen_t length = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_listen, 4) == 0 &&
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { AcceptLoop(); });
    }
    CDelayRelay(const CDelayRelay&) = delete;
    CDelayRelay& operator=(const CDelayRelay&) = delete;

    ~CDelayRelay()
    {
        m_stop.store(true);
        ::shutdown(m_listen, SHUT_RDWR);
        m_acceptor.join();
        for (auto& link : m_links)
            link->Stop();
        m_links.clear();
        ::close(m_listen);
    }

    int GetPort() const { return m_port; }
    int GetConnectionCount() const { return m_connections.load(); }
    // Chunks sent more than kLateMs after they were due: the relay's own thread woke late (the
    // test machine stalled), which delays the stream beyond the spread the relay was given. A
    // receiver keeps a playout margin of 2 ms above the worst delay it met: a send later than that
    // may cost a late block.
    static constexpr double kLateMs = 2.0;
    // A chunk of at most kMessageBytes that comes this soon after the chunk before leaves with it.
    static constexpr double kBurstMs = 1.0;
    static constexpr ssize_t kMessageBytes = 256;
    int GetLateSendCount() const { return m_lateSends.load(); }
    // When the late sends were due, in order.
    std::vector<Clock::time_point> GetLateSends()
    {
        std::lock_guard guard(m_lateLock);
        return m_lateSendTimes;
    }

private:
    struct Chunk {
        Clock::time_point due;
        std::vector<char> bytes;
    };

    // One direction: a reader that stamps chunks and a writer that sends them when due.
    class CDirection {
    public:
        CDirection(int from, int to, CDelayRelay& relay) : m_from(from), m_to(to), m_relay(relay)
        {
            m_reader = std::thread([this] { Read(); });
            m_writer = std::thread([this] { Write(); });
        }
        void Stop()
        {
            {
                std::lock_guard guard(m_lock);
                m_stop = true;
            }
            m_wake.notify_all();
            ::shutdown(m_from, SHUT_RDWR);
            ::shutdown(m_to, SHUT_RDWR);
            m_reader.join();
            m_writer.join();
        }

    private:
        void Read()
        {
            std::vector<char> buffer(65536);
            const int yes = 1;
            ::setsockopt(m_from, SOL_SOCKET, SO_TIMESTAMPNS, &yes, sizeof yes);
            Clock::time_point last = Clock::now();
            Clock::time_point previous = last - std::chrono::seconds(1);
            Clock::time_point previousDue = last;
            for (;;) {
                Clock::time_point arrived;
                const ssize_t got = Receive(buffer, arrived);
                if (got <= 0)
                    break;
                last = std::max(last, arrived + m_relay.NextDelay());
                const bool behind =
                    got <= kMessageBytes && arrived - previous <= std::chrono::duration<double, std::milli>(kBurstMs);
                const Clock::time_point due = behind ? previousDue : last;
                previous = arrived;
                previousDue = due;
                std::lock_guard guard(m_lock);
                m_queue.push_back({due, std::vector<char>(buffer.begin(), buffer.begin() + got)});
                m_wake.notify_all();
            }
            std::lock_guard guard(m_lock);
            m_ended = true;
            m_wake.notify_all();
        }
        void Write()
        {
            std::unique_lock guard(m_lock);
            for (;;) {
                m_wake.wait(guard, [this] { return m_stop || m_ended || !m_queue.empty(); });
                if (m_stop || (m_queue.empty() && m_ended))
                    break;
                const Clock::time_point due = m_queue.front().due;
                if (m_wake.wait_until(guard, due, [this] { return m_stop; }))
                    break;
                if (Clock::now() - due > std::chrono::duration<double, std::milli>(kLateMs))
                    m_relay.NoteLateSend(due);
                Chunk chunk = std::move(m_queue.front());
                m_queue.pop_front();
                guard.unlock();
                const bool sent = SendAll(chunk.bytes);
                guard.lock();
                if (!sent)
                    break;
            }
            ::shutdown(m_to, SHUT_WR);
        }
        // Reads what came in, with when the kernel received it: a chunk's delay counts from its
        // arrival, not from when this thread woke to read it (a late wake-up of the relay's reader
        // is not the network's jitter). The last segment's time stands for the chunk's.
        ssize_t Receive(std::vector<char>& buffer, Clock::time_point& arrived)
        {
            iovec data{buffer.data(), buffer.size()};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
            msghdr message{};
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t got = ::recvmsg(m_from, &message, 0);
            const Clock::time_point now = Clock::now();
            arrived = now;
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); got > 0 && c != nullptr; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS)
                    continue;
                timespec stamp{};
                std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
                timespec wall{};
                ::clock_gettime(CLOCK_REALTIME, &wall);
                const auto waited =
                    std::chrono::seconds(wall.tv_sec - stamp.tv_sec) + std::chrono::nanoseconds(wall.tv_nsec - stamp.tv_nsec);
                if (waited > Clock::duration::zero())
                    arrived = now - std::chrono::duration_cast<Clock::duration>(waited);
            }
            return got;
        }
        bool SendAll(const std::vector<char>& bytes)
        {
            size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t sent = ::send(m_to, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                if (sent <= 0)
                    return false;
                done += size_t(sent);
            }
            return true;
        }

        int m_from;
        int m_to;
        CDelayRelay& m_relay;
        std::mutex m_lock;
        std::condition_variable m_wake;
        std::deque<Chunk> m_queue;
        bool m_stop = false;
        bool m_ended = false;
        std::thread m_reader;
        std::thread m_writer;
    };

    // A connection pair with its two directions.
    class CLink {
    public:
        CLink(int client, int server, CDelayRelay& relay)
            : m_client(client), m_server(server), m_up(client, server, relay), m_down(server, client, relay)
        {
        }
        void Stop()
        {
            m_up.Stop();
            m_down.Stop();
            ::close(m_client);
            ::close(m_server);
        }

    private:
        int m_client;
        int m_server;
        CDirection m_up;
        CDirection m_down;
    };

    static sockaddr_in Loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        return address;
    }

    void AcceptLoop()
    {
        while (!m_stop.load()) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in target = Loopback(m_targetPort);
            if (::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
                ::close(server);
                ::close(client);
                continue;
            }
            const int yes = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            m_links.push_back(std::make_unique<CLink>(client, server, *this));
            m_connections.fetch_add(1);
        }
    }

    void NoteLateSend(Clock::time_point due)
    {
        m_lateSends.fetch_add(1);
        std::lock_guard guard(m_lateLock);
        m_lateSendTimes.push_back(due);
    }

    Clock::duration NextDelay()
    {
        std::lock_guard guard(m_randomLock);
        std::uniform_real_distribution<double> delay(m_meanMs - m_spreadMs, m_meanMs + m_spreadMs);
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(delay(m_random)));
    }

    int m_targetPort;
    double m_meanMs;
    double m_spreadMs;
    std::mutex m_randomLock;
    std::mt19937 m_random;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_acceptor;
    std::atomic<int> m_lateSends{0};
    std::mutex m_lateLock;
    std::vector<Clock::time_point> m_lateSendTimes;
    std::vector<std::unique_ptr<CLink>> m_links;
};

} // namespace Vesk::TestSupport
