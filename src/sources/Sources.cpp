// The list of the sources: a new source is one more line here.
#include "platform/ListText.h"
#include "sources/DataSource.h"

// The sources, each defined in a file of its own.
const DataSource& FredSource();      // Fred.cpp
const DataSource& TreasurySource();  // Treasury.cpp

const std::vector<const DataSource*>& DataSources() {
  static const std::vector<const DataSource*> sources = {&FredSource(), &TreasurySource()};
  return sources;
}

const DataSource* SourceNamed(std::string_view name) {
  for (const DataSource* source : DataSources())
    if (source->Name() == name) return source;
  return nullptr;
}

std::string EachSource(const std::function<std::string_view(const DataSource&)>& part, std::string_view last) {
  std::vector<std::string_view> parts;
  for (const DataSource* source : DataSources())
    if (const std::string_view text = part(*source); !text.empty()) parts.push_back(text);
  return ListText(parts, last);
}
