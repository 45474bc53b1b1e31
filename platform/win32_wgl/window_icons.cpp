#include "platform/win32_wgl/window_icons.h"

#include <cstring>

#include "platform/policy/window_icon.h"
#include "platform/win32_wgl/window_geometry.h"

namespace win32_wgl {

namespace {

struct IconPixels {
  int side = 0;
  const std::uint32_t* pixels = nullptr;  // 0xAARRGGBB, top row first
};

// The smallest of the project's icons at least `side` wide, or the largest.
IconPixels iconFor(int side) {
  IconPixels best;
  for (std::size_t at = 0; at + 2 <= windowIconLength;) {
    const int width = static_cast<int>(windowIcon[at]);
    const int height = static_cast<int>(windowIcon[at + 1]);
    const IconPixels here = {width, windowIcon + at + 2};
    const bool better = best.side == 0 || (best.side < side ? width > best.side : width >= side && width < best.side);
    if (width == height && better) best = here;
    at += 2 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  return best;
}

// An icon of 32-bit pixels with their own transparency: a top-down DIB of
// the pixels as they are (0xAARRGGBB is B, G, R, A in memory, a DIB's
// order), and an empty mask, which such an icon does not use.
HICON iconOf(const IconPixels& icon) {
  if (icon.side == 0) return nullptr;
  BITMAPV5HEADER header = {};
  header.bV5Size = sizeof header;
  header.bV5Width = icon.side;
  header.bV5Height = -icon.side;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  HBITMAP mask = CreateBitmap(icon.side, icon.side, 1, 1, nullptr);
  HICON made = nullptr;
  if (colour != nullptr && mask != nullptr && bits != nullptr) {
    std::memcpy(bits, icon.pixels, static_cast<std::size_t>(icon.side) * static_cast<std::size_t>(icon.side) * 4);
    ICONINFO info = {TRUE, 0, 0, mask, colour};
    made = CreateIconIndirect(&info);
  }
  if (colour != nullptr) DeleteObject(colour);
  if (mask != nullptr) DeleteObject(mask);
  return made;
}

}  // namespace

void giveWindowItsIcons(Win32Window& w) {
  w.bigIcon = iconOf(iconFor(metricAtDpi(SM_CXICON, w.dpi)));
  w.smallIcon = iconOf(iconFor(metricAtDpi(SM_CXSMICON, w.dpi)));
  if (w.bigIcon != nullptr) SendMessageW(w.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(w.bigIcon));
  if (w.smallIcon != nullptr) SendMessageW(w.window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(w.smallIcon));
}

}  // namespace win32_wgl
