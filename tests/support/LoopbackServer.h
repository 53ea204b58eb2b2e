#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace fh::test {

// An HTTP server on 127.0.0.1 at a port the system picks, serving the routes given
// to the constructor until it goes out of scope. Routes that must hang call Hold(),
// which returns when the test ends, so teardown never waits on a sleeping handler.
class LoopbackServer {
public:
    using Routes = std::function<void(httplib::Server&, LoopbackServer&)>;

    explicit LoopbackServer(const Routes& routes) {
        routes(server_, *this);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        Release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string Url(std::string_view path) const { return "http://127.0.0.1:" + std::to_string(port_) + std::string(path); }

    // Blocks a handler until the test releases the server (at most a few seconds).
    void Hold() {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

    // A port where nothing listens: bound (never listened on), then let go, so a
    // connection there is refused at once.
    static int ClosedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        if (fd >= 0) ::close(fd);
        if (port <= 0) throw std::runtime_error("cannot find a free loopback port");
        return port;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

}  // namespace fh::test
