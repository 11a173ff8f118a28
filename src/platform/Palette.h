#pragma once
// The colours of series that colour-blind readers can tell apart, by name:
// the Okabe-Ito palette without its yellow, in the order the chart hands
// them out (its PaletteColour gives each as red, green and blue).
enum class Palette { blue, orange, bluishGreen, vermillion, reddishPurple, skyBlue, black };
