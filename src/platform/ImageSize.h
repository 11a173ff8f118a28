#pragma once
// The size of a picture in pixels, as the commands take it and the charts
// lay themselves out for it.

// The width and height of an image in pixels.
struct ImageSize {
  int width = 0;
  int height = 0;
};
