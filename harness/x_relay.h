// A relay between X clients and a virtual X server, for tests of what a
// client does when its connection drops. It listens on a free display on
// 127.0.0.1 (TCP port 6000 + N), passes each connection on to the server,
// and counts the messages the clients send: the connection setup, then
// each request. Once the count reaches a limit, it closes every connection
// it relays, as a server that went away would, and every later one as soon
// as it comes. It can also hang up on the first connections once they have
// sent their setup, unanswered, as a server does that resets meanwhile.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class XRelay {
 public:
  // `serverName` is the server's display (":N"); `cutAfter` is the number
  // of messages let through before the cut, or -1 for none;
  // `hangUpOnFirst` is the number of connections hung up on at their setup.
  XRelay(const std::string& serverName, long cutAfter, int hangUpOnFirst = 0);
  ~XRelay();
  XRelay(const XRelay&) = delete;
  XRelay& operator=(const XRelay&) = delete;

  bool running() const { return number_ >= 0; }
  // The relay's display, "127.0.0.1:N".
  std::string name() const { return "127.0.0.1:" + std::to_string(number_); }
  // Messages let through so far, over every connection.
  long messages() const { return messages_.load(); }
  // The count of messages when each connection came, in order.
  std::vector<long> connectionStarts() const;

 private:
  void relay();
  std::string serverPath_;
  long cutAfter_;
  int hangUpsLeft_;
  int number_ = -1;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::atomic<long> messages_{0};
  mutable std::mutex startsLock_;
  std::vector<long> starts_;
  std::thread thread_;
};

// A display on 127.0.0.1 where something listens and never answers: the
// connection is taken (by the system, on the listener's behalf), and the
// setup waits for an answer that does not come, as at a server that hangs.
class SilentXListener {
 public:
  SilentXListener();
  ~SilentXListener();
  SilentXListener(const SilentXListener&) = delete;
  SilentXListener& operator=(const SilentXListener&) = delete;

  bool running() const { return number_ >= 0; }
  std::string name() const { return "127.0.0.1:" + std::to_string(number_); }

 private:
  int number_ = -1;
  int listener_ = -1;
};
