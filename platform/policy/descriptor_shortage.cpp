#include "platform/policy/descriptor_shortage.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

bool descriptorsRunOut() {
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return false;
  }
  return errno == EMFILE;
}

std::string tooManyOpenFiles() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  return "too many open files (the limit is " + std::to_string(limit.rlim_cur) + ")";
}

std::string descriptorShortage() { return descriptorsRunOut() ? tooManyOpenFiles() : std::string(); }
