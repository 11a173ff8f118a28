#pragma once
// A plot image of its own for each test, of the window's size, 393 x 505,
// with its frame (left 43, right 379, top 25, bottom 438) and a shade bitmap
// that is white and of the same size.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/Image.h"
#include "plot/Plot.h"

inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}

class PlotTest : public testing::Test {
 protected:
  static constexpr int width = 393;
  static constexpr int height = 505;

  void SetUp() override {
    image_.resize(width, height);
    frame_ = MakePlotFrame(width, height);
    shade_.SetHeight(height);
    shade_.SetWidth(width);
  }

  Canvas& ImageCanvas() { return image_.GetCanvas(); }
  // The picture the image shows (made white first if it has none).
  const Bitmap& Picture() {
    image_.GetCanvas();
    return *image_.Picture();
  }
  Color At(int x, int y) { return Picture().Pixel(x, y); }

  // The columns of `row` whose pixel has colour c.
  std::set<int> ColumnsOf(int row, Color c) {
    std::set<int> columns;
    for (int x = 0; x < width; ++x) {
      if (At(x, row) == c) columns.insert(x);
    }
    return columns;
  }
  // The rows of `column` whose pixel has colour c.
  std::set<int> RowsOf(int column, Color c) {
    std::set<int> rows;
    for (int y = 0; y < height; ++y) {
      if (At(column, y) == c) rows.insert(y);
    }
    return rows;
  }
  // How many pixels of `bitmap` have colour c.
  static int CountOf(const Bitmap& bitmap, Color c) {
    int n = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) n += bitmap.Pixel(x, y) == c ? 1 : 0;
    }
    return n;
  }

  ImageControl image_;
  Bitmap shade_;
  PlotFrame frame_;
};
