// Unix stream sockets for the harness's servers of its own: one listening
// at a path, and a connection to one.
#pragma once

#include <functional>
#include <string>
#include <thread>

// A socket listening at `path`, or -1.
int listenAtPath(const std::string& path);
// A connection to the socket at `path`, or -1.
int connectToPath(const std::string& path);

// A socket listening at `socketName` in a temporary folder of its own
// (`folderName`), served on a thread of its own until the object goes:
// `serve(listener, stop)` runs there, and returns once `stop` can be read.
class ServedSocket {
 public:
  ServedSocket(const std::string& folderName, const std::string& socketName,
               std::function<void(int listener, int stop)> serve);
  ~ServedSocket();
  ServedSocket(const ServedSocket&) = delete;
  ServedSocket& operator=(const ServedSocket&) = delete;

  bool running() const { return listener_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};
