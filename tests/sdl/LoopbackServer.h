/*
 * Serves canned HTTP answers to a client under test from a background thread. The constructor
 * binds a port and starts the thread, which accepts a connection, reads the request head, hands
 * the socket to the handler and closes it before taking the next. The test thread watches progress
 * through two atomics, and the destructor raises a stop flag that the waiting loops check. A
 * handler that waits has to watch that flag as well, or the destructor hangs in its join.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// A one-connection-at-a-time HTTP server on 127.0.0.1 for the download tests. The
// handler gets the accepted socket after the request head has been read.
class LoopbackServer {
public:
    using Handler = std::function<void(int socket, const std::atomic<bool>& stopping)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free one; getsockname below tells which, for url() to
        // use.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~LoopbackServer() {
        stopping_ = true;
        // Joined before the listener is closed, so that the thread never polls a closed
        // descriptor.
        thread_.join();
        ::close(listener_);
    }

    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }
    bool answered() const { return answered_; }

    // Canned handlers.
    static Handler respond(int status, std::string body, bool withLength = true) {
        return [=](int s, const std::atomic<bool>&) {
            std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n";
            if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
            sendAll(s, head + "\r\n" + body);
        };
    }
    static Handler redirect(std::string location) {
        return [=](int s, const std::atomic<bool>&) {
            sendAll(s, "HTTP/1.1 302 Found\r\nLocation: " + location +
                           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        };
    }
    // Reads the request and never answers, until the server is stopped.
    static Handler silent() {
        return [](int, const std::atomic<bool>& stopping) {
            while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
    }

    static void sendAll(int s, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has hung up into an error return instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = ::send(s, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

private:
    void serve() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit lets the loop look at the stop flag again even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int s = ::accept(listener_, nullptr, nullptr);
            if (s < 0) continue;
            readHead(s);
            // Counted before the handler runs, so a test can see a request that is still waiting
            // for its answer.
            ++requests_;
            handler_(s, stopping_);
            answered_ = true;
            ::close(s);
        }
    }

    void readHead(int s) {
        std::string head;
        char buffer[1024];
        // The whole head so far is searched, since the blank line that ends it may be split
        // between two reads.
        while (head.find("\r\n\r\n") == std::string::npos && !stopping_) {
            pollfd p{s, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<size_t>(n));
        }
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::atomic<bool> answered_{false};
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on.
inline int closedPort() {
    // The kernel picks a free port and the socket is closed again without ever listening, so a
    // connection to that number is refused.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}
