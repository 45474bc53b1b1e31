// What the window tests do with the real program's window, on Linux
// (window_test.cpp) and under Wine (tests/wine/demo_window_test.cpp) alike:
// keys pressed and the frames drawn with them waited for, pictures taken,
// and the key script every window system must pass: each solid by its key,
// told by the one recogniser, SPACE and RETURN. A fixture says how it
// types into its window and how its program ends on ESC.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/solid_table.h"
#include "harness/statistics.h"
#include "harness/x_session.h"
#include "tests/window/picture_measures.h"

// The key of solid `solid` of the table: a character key's keysym is its
// code.
inline unsigned long keysymOf(int solid) { return static_cast<unsigned char>(solidTable[solid - 1].key); }

inline void pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
}

class DemoWindowScript : public testing::Test {
 protected:
  // The client that looks at the window, and the window.
  virtual XClient& windowClient() = 0;
  virtual unsigned long shownWindow() const = 0;
  virtual void type(unsigned long keysym) = 0;
  // ESC, and the program's end as its platform has it.
  virtual void endWithEscape() = 0;

  // Presses a key and waits until the program has drawn with it.
  void press(unsigned long keysym) {
    type(keysym);
    ASSERT_TRUE(windowClient().waitForFrames(shownWindow(), 2, 60.0)) << "no frames after the key";
  }

  std::vector<Picture> pictures(int count, double apart = 0.15) {
    std::vector<Picture> taken;
    for (int i = 0; i < count; ++i) {
      taken.push_back(windowClient().capture(shownWindow()));
      pause(apart);
    }
    return taken;
  }

  std::vector<HueCensus> censuses(int count) {
    std::vector<HueCensus> result;
    for (const Picture& picture : pictures(count)) result.push_back(census(picture));
    return result;
  }

  // High under flat shading (about 0.4 to 0.7), low under smooth (below 0.1).
  double medianFlatness(int count) {
    std::vector<double> shares;
    for (const Picture& picture : pictures(count)) shares.push_back(zeroStepShareWhereColoursChange(picture));
    return median(shares);
  }

  // Solid 1 is shown at start, so the keys are tried from solid 2 on, and 1
  // last.
  void eachSolidsKeyShowsItsOwnSolid() {
    for (int i = 1; i <= solidCount; ++i) {
      const int solid = i % solidCount + 1;
      SCOPED_TRACE(solidTable[solid - 1].name);
      press(keysymOf(solid));
      const std::vector<HueCensus> seen = censuses(16);
      std::string description;
      for (const HueCensus& picture : seen) description += picture.text() + "\n";
      EXPECT_EQ(recogniseSolid(seen), solid) << description;
    }
    endWithEscape();
  }

  void spaceTurnsEveryFaceGreyAndBack() {
    press(XK_5);
    press(XK_space);
    for (const Picture& picture : pictures(6)) {
      EXPECT_GT(census(picture).lit(), 200);
      EXPECT_EQ(chromaticPixels(picture), 0);
    }
    press(XK_space);
    EXPECT_TRUE(waitUntil([&] { return chromaticPixels(windowClient().capture(shownWindow())) > 500; }, 10.0));
    endWithEscape();
  }

  void returnSwitchesBetweenSmoothAndFlatShading() {
    press(XK_4);
    const double smooth = medianFlatness(9);
    press(XK_Return);
    const double flat = medianFlatness(9);
    press(XK_Return);
    const double smoothAgain = medianFlatness(9);
    EXPECT_LT(smooth, 0.15);
    EXPECT_GT(flat, 0.25);
    EXPECT_LT(smoothAgain, 0.15);
    endWithEscape();
  }
};
