// The demo through X11 in a Wayland session, as GNOME and KDE run them:
// weston on its headless backend with Xwayland and its X window manager,
// the program given the X display alone (native_wayland_test.cpp has the
// native window).
//
// Keys cannot be sent into Xwayland from outside: it takes input only from
// the compositor, and weston's headless backend has no input device to
// drive. So this test looks and closes; the keys are tested under Xvfb.
#include <gtest/gtest.h>

#include "harness/weston_session.h"
#include "harness/x_session.h"
#include "plenara_identity.h"
#include "tests/usage_text.h"

namespace {

TEST(WaylandSession, DrawsALitSolidAndClosesWithStatusZero) {
  WestonSession session({.xwayland = true});
  ASSERT_TRUE(session.running()) << session.failure();
  RunningProgram program({PLENARA_BINARY}, session.xDisplayName());
  XClient client(session.xDisplayName());
  ASSERT_TRUE(client.connected());
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  ASSERT_NE(window, 0u) << program.standardError();

  Picture picture;
  EXPECT_TRUE(waitUntil([&] { return litPixels(picture = client.capture(window)) > 200; }, 30.0))
      << "no lit solid; the picture is " << picture.width << " x " << picture.height;

  // The message weston's X window manager sends when the user closes the
  // window, sent the same way.
  client.requestClose(window);
  ASSERT_TRUE(program.waitForExit(10.0));
  EXPECT_EQ(program.exitStatus(), 0);
  EXPECT_EQ(program.standardOutput(), usageText);
  EXPECT_EQ(program.standardError(), "");
}

}  // namespace
