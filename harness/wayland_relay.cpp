#include "harness/wayland_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "harness/files.h"
#include "harness/unix_socket.h"
#include "harness/wayland_wire.h"

namespace {

// As many descriptors as the kernel passes in one message.
constexpr std::size_t mostDescriptors = 253;

struct Connection {
  int client;
  int compositor;
  std::string pending;      // what the client sent that is not a whole message yet
  std::vector<int> passed;  // descriptors the client sent, not yet passed on
};

void closeAll(std::vector<int>& descriptors) {
  for (int fd : descriptors) close(fd);
  descriptors.clear();
}

// Reads what came on `fd`, with the descriptors that came with it; the
// bytes read, 0 once the other side has closed it.
ssize_t receive(int fd, char* buffer, std::size_t size, std::vector<int>& descriptors) {
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * mostDescriptors)];
  iovec bytes = {buffer, size};
  msghdr message = {};
  message.msg_iov = &bytes;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t got = recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
  for (cmsghdr* part = CMSG_FIRSTHDR(&message); got > 0 && part != nullptr; part = CMSG_NXTHDR(&message, part)) {
    if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    const auto* first = reinterpret_cast<const int*>(CMSG_DATA(part));
    descriptors.insert(descriptors.end(), first, first + count);
  }
  return got;
}

// Sends `size` bytes, the descriptors with the first of them; they are
// closed here once sent.
bool send(int fd, const char* data, std::size_t size, std::vector<int>& descriptors) {
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * mostDescriptors)];
  while (size > 0) {
    iovec bytes = {const_cast<char*>(data), size};
    msghdr message = {};
    message.msg_iov = &bytes;
    message.msg_iovlen = 1;
    if (!descriptors.empty()) {
      message.msg_control = control;
      message.msg_controllen = CMSG_SPACE(sizeof(int) * descriptors.size());
      cmsghdr* part = CMSG_FIRSTHDR(&message);
      part->cmsg_level = SOL_SOCKET;
      part->cmsg_type = SCM_RIGHTS;
      part->cmsg_len = CMSG_LEN(sizeof(int) * descriptors.size());
      std::memcpy(CMSG_DATA(part), descriptors.data(), sizeof(int) * descriptors.size());
    }
    const ssize_t sent = sendmsg(fd, &message, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    closeAll(descriptors);
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// The compositor's bytes and descriptors, passed on as they came.
bool passFromCompositor(Connection& c) {
  char buffer[65536];
  std::vector<int> descriptors;
  const ssize_t got = receive(c.compositor, buffer, sizeof buffer, descriptors);
  const bool passed = got > 0 && send(c.client, buffer, static_cast<std::size_t>(got), descriptors);
  closeAll(descriptors);
  return passed;
}

// The client's whole messages one by one, counted, until the cut. A
// descriptor goes with the first message passed on after it came, which is
// never later than the message it belongs to: the client sends its
// descriptors with the bytes that hold that message.
bool passFromClient(Connection& c, long cutAfter, std::atomic<long>& messages, bool& cut) {
  char buffer[65536];
  const ssize_t got = receive(c.client, buffer, sizeof buffer, c.passed);
  if (got <= 0) return false;
  c.pending.append(buffer, static_cast<std::size_t>(got));
  for (std::size_t size; !cut && (size = firstWaylandMessageSize(c.pending)) > 0;) {
    if (!send(c.compositor, c.pending.data(), size, c.passed)) return false;
    c.pending.erase(0, size);
    cut = ++messages == cutAfter;
  }
  return true;
}

void hangUp(Connection& c) {
  close(c.client);
  close(c.compositor);
  closeAll(c.passed);
  c.client = -1;
}

}  // namespace

WaylandRelay::WaylandRelay(const std::string& compositorSocket, long cutAfter)
    : compositorSocket_(compositorSocket),
      cutAfter_(cutAfter),
      served_("wayland-relay", "wayland-relay", [this](int listener, int stop) { relay(listener, stop); }) {}

WaylandRelay::~WaylandRelay() = default;

void WaylandRelay::relay(int listener, int stop) {
  std::vector<Connection> connections;
  bool cut = cutAfter_ == 0;
  for (;;) {
    std::vector<pollfd> watched = {{stop, POLLIN, 0}, {listener, POLLIN, 0}};
    for (const Connection& c : connections) {
      watched.push_back({c.client, POLLIN, 0});
      watched.push_back({c.compositor, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents != 0) break;
    for (std::size_t i = 0; i < connections.size() && !cut; ++i) {
      Connection& c = connections[i];
      const bool fromCompositor = watched[3 + 2 * i].revents != 0;
      const bool fromClient = watched[2 + 2 * i].revents != 0;
      if ((fromCompositor && !passFromCompositor(c)) ||
          (fromClient && !passFromClient(c, cutAfter_, messages_, cut)))
        hangUp(c);
    }
    if (cut)
      for (Connection& c : connections)
        if (c.client >= 0) hangUp(c);
    std::erase_if(connections, [](const Connection& c) { return c.client < 0; });
    // Last, so that the descriptors above match the connections watched.
    if (watched[1].revents & POLLIN) {
      const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      const int compositor = cut || client < 0 ? -1 : connectToPath(compositorSocket_);
      if (compositor < 0 && client >= 0) close(client);
      if (compositor >= 0) connections.push_back({client, compositor, {}, {}});
    }
  }
  for (Connection& c : connections) hangUp(c);
}
