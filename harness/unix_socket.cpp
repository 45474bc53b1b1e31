#include "harness/unix_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "harness/files.h"

namespace {

bool addressOf(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

int listenAtPath(const std::string& path) {
  sockaddr_un address;
  if (!addressOf(path, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 16) == 0)
    return fd;
  if (fd >= 0) close(fd);
  return -1;
}

int connectToPath(const std::string& path) {
  sockaddr_un address;
  if (!addressOf(path, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

ServedSocket::ServedSocket(const std::string& folderName, const std::string& socketName,
                           std::function<void(int listener, int stop)> serve) {
  const std::string folder = makeTemporaryFolder(folderName);
  if (folder.empty() || pipe2(stopPipe_, O_CLOEXEC) != 0) return;
  path_ = folder + "/" + socketName;
  listener_ = listenAtPath(path_);
  if (listener_ >= 0) thread_ = std::thread([this, serve] { serve(listener_, stopPipe_[0]); });
}

ServedSocket::~ServedSocket() {
  if (thread_.joinable()) {
    const char stop = 1;
    (void)!write(stopPipe_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
    if (fd >= 0) close(fd);
}
