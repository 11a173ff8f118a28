#pragma once
// A canvas draws into one bitmap. It holds a pen colour, a brush colour, a
// font colour, a font size in points (96 pixels per inch) and a pen position.
// A new canvas has a white brush, a black pen one pixel wide, a black font of
// 8 points and the pen at (0, 0). Coordinates are integer pixels, origin at the
// top-left, y growing downwards; pixels outside the bitmap are left alone.
#include <string_view>

#include "platform/Color.h"

class QImage;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

class Canvas {
 public:
  // Draws into `target`, which must outlive the canvas.
  explicit Canvas(QImage* target);

  // Back to the state of a new canvas (colours, font size, pen position).
  void Reset();

  Color PenColor() const { return pen_; }
  void SetPenColor(Color c) { pen_ = c; }
  Color BrushColor() const { return brush_; }
  void SetBrushColor(Color c) { brush_ = c; }
  Color FontColor() const { return font_; }
  void SetFontColor(Color c) { font_ = c; }
  int FontSize() const { return fontSize_; }
  void SetFontSize(int points) { fontSize_ = points; }
  Point PenPos() const { return pos_; }

  // The pen position becomes (x, y); nothing is drawn.
  void MoveTo(int x, int y);
  // A one-pixel line in the pen colour from the pen position to (x, y), the
  // end pixel left out (integer Bresenham); the pen position becomes (x, y).
  void LineTo(int x, int y);
  // Fills the text's box (its advance width times the font's line height)
  // with the brush colour and draws the text in the font colour with its
  // top-left corner at (x, y). Glyphs are DejaVu Sans, not antialiased.
  void TextOut(int x, int y, std::string_view text);
  // Every pixel with left <= x < right and top <= y < bottom takes the brush colour.
  void FillRect(int left, int top, int right, int bottom);
  // The pixel (x, y) takes colour c.
  void SetPixel(int x, int y, Color c);
  // The pixels (x, y) to (x + count - 1, y) take colours[0] to
  // colours[count - 1]: SetPixel for a run of one row, in one step.
  void SetPixelRow(int x, int y, const Color* colours, int count);

 private:
  QImage* target_;
  Color pen_ = clBlack;
  Color brush_ = clWhite;
  Color font_ = clBlack;
  int fontSize_ = 8;
  Point pos_;
};
