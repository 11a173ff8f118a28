// The text chunks of a saved plot image.
#include "plot/PlotTexts.h"

#include "platform/NumberText.h"

std::vector<std::pair<std::string, std::string>> PlotTexts(const ShownPlot& plot) {
  std::vector<std::pair<std::string, std::string>> texts;
  if (!plot.date.empty()) {
    const bool named = plot.kind >= 0 && plot.kind < lifeTimeKindCount;
    texts.push_back({"Date", plot.date});
    texts.push_back({"Kind", named ? kindNames[plot.kind] : std::to_string(plot.kind)});
    texts.push_back({"MTBF", std::to_string(plot.mtbfPercent) + "%"});
    if (plot.fit) {
      texts.push_back({"Tau", SeventeenDigits(plot.fit->tau)});
      texts.push_back({"Objective", SeventeenDigits(plot.fit->objective)});
    }
  }
  texts.push_back({"Data file", plot.dataFile});
  texts.push_back({"Software", plot.software});
  return texts;
}
