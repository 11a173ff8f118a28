// Fuzz target of the data file reader: the input is a key (its first nine
// bytes) and a data file (the rest). The key lookup and the walks over the
// data lines and over their keys must give what a plain line splitter gives, the block search
// must give the same in every form, and the point records of a line must
// come out whole or as one of the reader's errors.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PlainReader.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "termdata/KeySearch.h"
#include "termdata/TermData.h"
#include "termdata/TermDataLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetConsoleStream(nullptr);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string key(KeyOfLine(input));
  const std::string text(input.substr(key.size()));
  const std::string path = ScratchPath("termdata.txt");
  WriteWhole(path, text);

  // The walk over the data lines, and where a character 26 ended the data.
  const std::vector<std::string> lines = PlainLines(text);
  std::vector<std::string> seen;
  const std::size_t char26Line = ForEachDataLine(path, [&](std::string_view line) {
    seen.emplace_back(line);
    return true;
  });
  const std::vector<std::string> dataLines(
      lines.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(headerLines, lines.size())), lines.end());
  Check(seen == dataLines, "ForEachDataLine gives the plain data lines");
  const std::size_t eof = text.find('\x1A');
  const std::size_t plainChar26Line =
      eof == std::string::npos
          ? 0
          : static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(eof), '\n')) +
                1;
  Check(char26Line == plainChar26Line, "ForEachDataLine tells the line of the character 26");
  std::vector<std::string> heads;
  ForEachDataKey(path, [&](std::string_view head) { heads.emplace_back(head); });
  bool sameHeads = heads.size() == dataLines.size();
  for (std::size_t i = 0; sameHeads && i < heads.size(); ++i) sameHeads = heads[i] == KeyOfLine(dataLines[i]);
  Check(sameHeads, "ForEachDataKey gives the first nine characters of the plain data lines");

  // The lookup of the input's key, of the keys of the first data lines and
  // of a usual key.
  std::vector<std::string> keys = {key, "200111.09"};
  for (std::size_t i = 0; i < dataLines.size() && i < 3; ++i) keys.push_back(dataLines[i].substr(0, keyLength));
  for (const std::string& k : keys) {
    const std::string line = FindDataLine(k, path);
    Check(line == PlainFindInText(k, text), "FindDataLine gives the plain line");
    if (line.empty()) continue;
    try {
      const DataPoints points = PointsOfLine(line, k, path);
      Check(points.empty() || points.size() == 12, "twelve points or none");
    } catch (const FloatError&) {
    } catch (const ConversionError&) {
    }
  }

  // The block search in every form, on the input from an offset that the
  // first byte chooses, so that every alignment is tried.
  if (key.size() == keyLength) {
    const std::size_t offset = std::min<std::size_t>(static_cast<unsigned char>(key[0]) % 32, text.size());
    const char* start = text.data() + offset;
    const std::size_t length = text.size() - offset;
    const SearchStop stop = SearchKeyOrChar26Bytewise(start, length, key.data());
    Check(SearchKeyOrChar26Sse2(start, length, key.data()) == stop, "SSE2 search");
    if (HasAvx2()) Check(SearchKeyOrChar26Avx2(start, length, key.data()) == stop, "AVX2 search");
    if (HasAvx512()) Check(SearchKeyOrChar26Avx512(start, length, key.data()) == stop, "AVX-512 search");
  }
  return 0;
}
