// Runs of days with a negative spread, joined across short gaps.
#include "analysis/Inversions.h"

#include <cmath>

namespace {

// `episode` with the inverted day `day` of spread `spread` added at its end.
void Extend(InversionEpisode& episode, int day, double spread) {
  episode.end = day;
  ++episode.invertedDays;
  if (spread < episode.minSpread) {
    episode.minSpread = spread;
    episode.minDay = day;
  }
}

}  // namespace

std::vector<InversionEpisode> InversionEpisodes(std::span<const SpreadDay> days, int gap) {
  std::vector<InversionEpisode> episodes;
  // The days at 0 or above since the last inverted day of the open episode.
  int above = 0;
  bool open = false;
  for (const SpreadDay& day : days) {
    if (std::isnan(day.spread)) continue;
    if (day.spread >= 0) {
      ++above;
      continue;
    }
    if (open && (above == 0 || above < gap)) {
      InversionEpisode& episode = episodes.back();
      episode.days += above + 1;
      Extend(episode, day.day, day.spread);
    } else {
      episodes.push_back({day.day, day.day, 1, 1, day.spread, day.day});
      open = true;
    }
    above = 0;
  }
  return episodes;
}
