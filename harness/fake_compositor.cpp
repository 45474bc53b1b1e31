#include "harness/fake_compositor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "harness/files.h"
#include "harness/unix_socket.h"
#include "harness/wayland_wire.h"

namespace {

constexpr std::uint32_t displayObject = 1;
constexpr std::uint32_t syncRequest = 0, getRegistryRequest = 1;
constexpr std::uint32_t errorEvent = 0, deleteIdEvent = 1;
constexpr std::uint32_t globalEvent = 0, doneEvent = 0;
constexpr std::uint32_t invalidMethod = 1;

struct Client {
  int fd;
  std::string pending;  // what the client sent that is not a whole message yet
  bool answeredASync = false;
  bool erred = false;
};

std::string global(std::uint32_t registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  std::string arguments;
  appendWaylandWord(arguments, name);
  appendWaylandString(arguments, interface);
  appendWaylandWord(arguments, version);
  return waylandMessage(registry, globalEvent, arguments);
}

std::string globals(std::uint32_t registry) {
  return global(registry, 1, "wl_compositor", 4) + global(registry, 2, "xdg_wm_base", 1);
}

std::string displayError() {
  std::string arguments;
  appendWaylandWord(arguments, displayObject);
  appendWaylandWord(arguments, invalidMethod);
  appendWaylandString(arguments, "invalid method, as a fake compositor would have it");
  return waylandMessage(displayObject, errorEvent, arguments);
}

// The callback done, and its id free again, as the compositor's library
// answers a sync.
std::string syncAnswer(std::uint32_t callback) {
  std::string serial, id;
  appendWaylandWord(serial, 1);
  appendWaylandWord(id, callback);
  return waylandMessage(callback, doneEvent, serial) + waylandMessage(displayObject, deleteIdEvent, id);
}

// What the fake says to one whole message of the client's.
std::string answer(FakeCompositorManner manner, Client& client, const std::string& message) {
  const bool answers = manner == FakeCompositorManner::errorAtTheRegistry ||
                       manner == FakeCompositorManner::errorAfterTheFirstRoundtrip;
  if (!answers || client.erred) return {};
  const bool toDisplay = waylandObject(message) == displayObject && message.size() >= 12;
  const std::uint32_t newId = toDisplay ? waylandWord(message, 8) : 0;
  if (manner == FakeCompositorManner::errorAtTheRegistry) {
    if (!toDisplay || waylandOpcode(message) != getRegistryRequest) return {};
    client.erred = true;
    return globals(newId) + displayError();
  }
  if (client.answeredASync) {
    client.erred = true;
    return displayError();
  }
  if (toDisplay && waylandOpcode(message) == getRegistryRequest) return globals(newId);
  if (toDisplay && waylandOpcode(message) == syncRequest) {
    client.answeredASync = true;
    return syncAnswer(newId);
  }
  return {};
}

bool sendAll(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t wrote = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) return false;
    sent += static_cast<std::size_t>(wrote);
  }
  return true;
}

// Reads what the client sent and answers each whole message; false once
// the client has closed the connection.
bool hear(FakeCompositorManner manner, Client& client) {
  char buffer[4096];
  const ssize_t got = read(client.fd, buffer, sizeof buffer);
  if (got <= 0) return false;
  client.pending.append(buffer, static_cast<std::size_t>(got));
  for (std::size_t size; (size = firstWaylandMessageSize(client.pending)) > 0;) {
    sendAll(client.fd, answer(manner, client, client.pending.substr(0, size)));
    client.pending.erase(0, size);
  }
  return true;
}

// The header of a wl_callback.done and half of its argument.
std::string halfOfAMessage() { return waylandMessage(3, doneEvent, std::string(4, '\0')).substr(0, 10); }

}  // namespace

FakeCompositor::FakeCompositor(FakeCompositorManner manner)
    : manner_(manner), served_("fake-compositor", "wayland-fake", [this](int listener, int stop) {
        serve(listener, stop);
      }) {}

FakeCompositor::~FakeCompositor() = default;

void FakeCompositor::serve(int listener, int stop) {
  std::vector<Client> clients;
  for (;;) {
    std::vector<pollfd> watched = {{stop, POLLIN, 0}, {listener, POLLIN, 0}};
    for (const Client& client : clients) watched.push_back({client.fd, POLLIN, 0});
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents != 0) break;
    for (std::size_t i = 0; i < clients.size(); ++i)
      if (watched[2 + i].revents != 0 && !hear(manner_, clients[i])) {
        close(clients[i].fd);
        clients[i].fd = -1;
      }
    std::erase_if(clients, [](const Client& client) { return client.fd < 0; });
    // Last, so that the descriptors above match the clients watched.
    if (watched[1].revents & POLLIN) {
      const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      if (manner_ == FakeCompositorManner::halfMessage) sendAll(fd, halfOfAMessage());
      clients.push_back({fd, {}, false, false});
    }
  }
  for (const Client& client : clients) close(client.fd);
}
