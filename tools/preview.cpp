// The live preview: the real demo in a virtual display of its own, with a
// picture of each solid, one with grey faces and one with flat shading
// saved as PNG files as it runs. The install tests run it to see an
// installed program draw. (A machine without a display gets the showcase
// instead, drawn off screen: showcase.cpp.)
#include <X11/keysym.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/x_session.h"
#include "plenara_identity.h"
#include "tools/solid_pictures.h"

namespace {


struct Shot {
  std::string file;
  unsigned long key;  // pressed before the picture; a character key's keysym is its code
};

// Each solid of the table, then grey faces and flat shading on the last.
std::vector<Shot> shots() {
  std::vector<Shot> all;
  for (int i = 0; i < solidCount; ++i)
    all.push_back({solidPictureName(solidTable[i]) + ".png", static_cast<unsigned long>(solidTable[i].key)});
  all.push_back({"grey-faces.png", XK_space});
  all.push_back({"flat-shading.png", XK_Return});
  return all;
}

int fail(const char* what) {
  std::fprintf(stderr, "plenara preview: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: plenara_preview PROGRAM FOLDER");
  const std::string folder = argv[2];
  std::filesystem::create_directories(folder);

  VirtualDisplay display;
  if (!display.running()) return fail("the virtual display (Xvfb) did not start");
  RunningProgram program(argv[1], display);
  XClient client(display);
  if (!client.connected()) return fail("cannot talk to the virtual display");
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  if (window == 0) return fail("the demo's window did not appear");
  if (!waitUntil([&] { return litPixels(client.capture(window)) > 0; }, 60.0))
    return fail("the demo drew nothing");

  // Two new frames after the keys: one drawn after the demo heard them.
  for (const Shot& shot : shots()) {
    client.pressKey(window, shot.key);
    if (shot.key == XK_Return) client.pressKey(window, XK_space);  // colours back for flat
    if (!client.waitForFrames(window, 2, 60.0)) return fail("the demo stopped drawing");
    const std::string path = folder + "/" + shot.file;
    if (const std::string why = client.capture(window).savePng(path); !why.empty())
      return fail(("cannot write " + path + ": " + why).c_str());
    std::printf("plenara preview: saved %s\n", path.c_str());
  }

  client.pressKey(window, XK_Escape);
  if (!program.waitForExit(10.0)) return fail("the demo did not end after ESC");
  std::fputs(program.standardOutput().c_str(), stdout);
  return program.exitStatus() == 0 ? 0 : fail("the demo ended with a failure");
}
