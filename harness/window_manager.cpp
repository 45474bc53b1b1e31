#include "harness/window_manager.h"

#include <fcntl.h>

#include "harness/child_process.h"
#include "harness/files.h"

WindowManager::WindowManager(const VirtualDisplay& display) {
  const std::string home = makeTemporaryFolder("openbox");
  ChildSetup setup;
  setup.command = {"/usr/bin/openbox", "--sm-disable"};
  setup.environment = childEnvironment({"DISPLAY=" + display.name(), "HOME=" + home, "XDG_CONFIG_HOME=" + home,
                                        "XDG_CACHE_HOME=" + home, "XDG_DATA_HOME=" + home});
  setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "/dev/null", O_WRONLY}, {2, "/dev/null", O_WRONLY}};
  pid_ = startChild(setup);
  if (pid_ <= 0) return;
  XClient client(display.name());
  running_ = waitUntil([&] { return !client.numbers(client.rootWindow(), "_NET_SUPPORTING_WM_CHECK").empty(); }, 30.0);
}

WindowManager::~WindowManager() {
  if (pid_ > 0) stopChild(pid_, 5.0);
}
