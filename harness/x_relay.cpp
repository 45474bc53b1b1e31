#include "harness/x_relay.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int firstXPort = 6000;

// A socket listening on 127.0.0.1 at the first free display from a number
// of this process's own, so that runs side by side pick different ones.
int listenOnFreeDisplay(int& number) {
  const int first = 100 + getpid() % 500;
  for (int candidate = first; candidate < first + 400; ++candidate) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(firstXPort + candidate));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener, 16) == 0) {
      number = candidate;
      return listener;
    }
    close(listener);
  }
  return -1;
}

// The server's own socket, in the file system or, failing that, in the
// abstract namespace where X servers on Linux listen too.
int connectToServer(const std::string& path) {
  for (bool abstract : {false, true}) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
    const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0) return fd;
    close(fd);
  }
  return -1;
}

struct Connection {
  int client;
  int server;
  std::string pending;  // what the client sent that is not a whole message yet
  bool setUp = false;   // the connection setup has passed
  bool bigEndian = false;
  bool hangUpAtSetup = false;  // closed once its setup has come, unanswered
};

unsigned number16(const Connection& c, const std::string& bytes, std::size_t at) {
  const unsigned a = static_cast<unsigned char>(bytes[at]);
  const unsigned b = static_cast<unsigned char>(bytes[at + 1]);
  return c.bigEndian ? a << 8 | b : b << 8 | a;
}

std::size_t number32(const Connection& c, const std::string& bytes, std::size_t at) {
  const std::size_t high = number16(c, bytes, at + (c.bigEndian ? 0 : 2));
  const std::size_t low = number16(c, bytes, at + (c.bigEndian ? 2 : 0));
  return high << 16 | low;
}

std::size_t padded(std::size_t length) { return (length + 3) / 4 * 4; }

// The length of the first whole message in the client's pending bytes, or
// 0 while it has not all come. The setup gives the byte order and the
// lengths of its authorisation; a request gives its length in words, or 0
// and then 32 bits of it (BIG-REQUESTS).
std::size_t firstMessageLength(Connection& c) {
  const std::string& bytes = c.pending;
  std::size_t length = 0;
  if (!c.setUp) {
    if (bytes.size() < 12) return 0;
    c.bigEndian = bytes[0] == 'B';
    length = 12 + padded(number16(c, bytes, 6)) + padded(number16(c, bytes, 8));
  } else {
    if (bytes.size() < 4) return 0;
    length = 4 * number16(c, bytes, 2);
    if (length == 0) {
      if (bytes.size() < 8) return 0;
      length = 4 * number32(c, bytes, 4);
    }
    if (length < 4) length = 4;  // not a request of the protocol: passed on as it is
  }
  return bytes.size() >= length ? length : 0;
}

bool sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Passes on what came on the connection: the server's bytes as they are,
// the client's whole messages one by one, counted, until the cut. False
// when either side has closed it, or when the connection is to be hung up
// on at its setup and that has come.
bool pass(Connection& c, short fromClient, short fromServer, long cutAfter, std::atomic<long>& messages, bool& cut) {
  char buffer[65536];
  if (fromServer != 0) {
    const ssize_t got = read(c.server, buffer, sizeof buffer);
    if (got <= 0 || !sendAll(c.client, buffer, static_cast<std::size_t>(got))) return false;
  }
  if (fromClient == 0) return true;
  const ssize_t got = read(c.client, buffer, sizeof buffer);
  if (got <= 0) return false;
  c.pending.append(buffer, static_cast<std::size_t>(got));
  for (std::size_t length; !cut && (length = firstMessageLength(c)) > 0;) {
    if (!c.setUp && c.hangUpAtSetup) return false;
    if (!sendAll(c.server, c.pending.data(), length)) return false;
    c.pending.erase(0, length);
    c.setUp = true;
    cut = ++messages == cutAfter;
  }
  return true;
}

}  // namespace

XRelay::XRelay(const std::string& serverName, long cutAfter, int hangUpOnFirst)
    : serverPath_("/tmp/.X11-unix/X" + serverName.substr(serverName.find(':') + 1)),
      cutAfter_(cutAfter),
      hangUpsLeft_(hangUpOnFirst) {
  listener_ = listenOnFreeDisplay(number_);
  if (listener_ < 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) {
    number_ = -1;
    return;
  }
  thread_ = std::thread([this] { relay(); });
}

XRelay::~XRelay() {
  if (thread_.joinable()) {
    const char stop = 1;
    (void)!write(stopPipe_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
    if (fd >= 0) close(fd);
}

std::vector<long> XRelay::connectionStarts() const {
  std::lock_guard<std::mutex> held(startsLock_);
  return starts_;
}

void XRelay::relay() {
  std::vector<Connection> connections;
  bool cut = cutAfter_ == 0;
  auto closeAll = [&] {
    for (const Connection& c : connections) {
      close(c.client);
      close(c.server);
    }
    connections.clear();
  };
  for (;;) {
    std::vector<pollfd> watched = {{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const Connection& c : connections) {
      watched.push_back({c.client, POLLIN, 0});
      watched.push_back({c.server, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents != 0) break;
    for (std::size_t i = 0; i < connections.size() && !cut; ++i) {
      Connection& c = connections[i];
      if (!pass(c, watched[2 + 2 * i].revents, watched[3 + 2 * i].revents, cutAfter_, messages_, cut)) {
        close(c.client);
        close(c.server);
        c.client = -1;
      }
    }
    std::erase_if(connections, [](const Connection& c) { return c.client < 0; });
    if (cut) closeAll();
    // Last, so that the descriptors above match the connections watched.
    if (watched[1].revents & POLLIN) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = cut || client < 0 ? -1 : connectToServer(serverPath_);
      if (server < 0 && client >= 0) close(client);
      if (server >= 0) {
        std::lock_guard<std::mutex> held(startsLock_);
        starts_.push_back(messages_.load());
        connections.push_back(Connection{client, server, {}, false, false, hangUpsLeft_ > 0});
        if (hangUpsLeft_ > 0) --hangUpsLeft_;
      }
    }
  }
  closeAll();
}

SilentXListener::SilentXListener() { listener_ = listenOnFreeDisplay(number_); }

SilentXListener::~SilentXListener() {
  if (listener_ >= 0) close(listener_);
}
