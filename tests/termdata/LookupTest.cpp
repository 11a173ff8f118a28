// The key lookup proved equal to the plain reader: every key of the real
// yield table and keys it lacks, lines placed across every block boundary,
// and bad files; and the vector block search equal to the bytewise one.
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PlainReader.h"
#include "TestSupport.h"
#include "termdata/KeySearch.h"
#include "termdata/TermData.h"
#include "termdata/TermDataLayout.h"

namespace {

// Every key of the file's data lines, and keys that stand nowhere or only in
// a longer form, or only in a shorter one.
std::vector<std::string> KeysToTry(const std::string& text) {
  std::set<std::string> keys = {"200111.10", "200111.1", "2001", "", "200111.091", "196201.0", "\x1A", "\r", "X"};
  const std::vector<std::string> lines = PlainLines(text);
  for (std::size_t i = headerLines; i < lines.size(); ++i) keys.insert(lines[i].substr(0, keyLength));
  return {keys.begin(), keys.end()};
}

void ExpectLookupsEqualPlain(const std::string& text, const std::string& what) {
  TempWorkDir dir;
  dir.Write("termdata.txt", text);
  for (const std::string& key : KeysToTry(text)) {
    EXPECT_EQ(FindDataLine(key), PlainFindInText(key, text)) << what << ", key '" << key << "'";
  }
}

TEST(LookupEqualsPlainReader, EveryKeyOfTheRealFileAndAbsentKeys) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  const std::string text = ReadFile(path);
  // The plain answer of every nine-character key, found once: the first line
  // after the header that begins with it.
  const std::vector<std::string> lines = PlainLines(text);
  std::map<std::string, std::string> plain;
  for (std::size_t i = headerLines; i < lines.size(); ++i) plain.emplace(lines[i].substr(0, keyLength), lines[i]);
  const auto plainOf = [&](const std::string& key) {
    if (key.size() != keyLength) return PlainFindInText(key, text);
    const auto found = plain.find(key);
    return found == plain.end() ? std::string() : found->second;
  };
  std::vector<std::string> keys = KeysToTry(text);
  // Every day of some years, weekends and holidays among them.
  for (int year : {1962, 1980, 2001, 2002}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        char key[16];
        std::snprintf(key, sizeof key, "%04d%02d.%02d", year, month, day);
        keys.push_back(key);
      }
    }
  }
  std::set<std::string> found;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    const std::string line = FindDataLine(key, path.string());
    ASSERT_EQ(line, plainOf(key)) << key;
    if (key.size() != keyLength) continue;
    // The getline reader, slower, on a sample: it keeps the carriage return
    // of the file's CR LF.
    if (i % 50 == 0) {
      EXPECT_EQ(GetlineFind(key, path.string()), line.empty() ? line : line + "\r") << key;
    }
    if (!line.empty()) found.insert(key);
  }
  EXPECT_EQ(found.size(), 10696u);  // every data line of the file has a key of its own
}

// Lines of every length around the block size of the reader (256 KiB), so
// that the line feed before a key, the key itself, a carriage return or a
// character 26 falls on each side of a block boundary.
TEST(LookupEqualsPlainReader, KeysAcrossBlockBoundaries) {
  constexpr std::size_t block = 256 * 1024;
  const std::string header = TermFile({});
  for (std::size_t shift = 0; shift <= 24; ++shift) {
    const std::size_t fill = block - header.size() - 20 + shift;
    const std::string filler = "200111.08 " + std::string(fill - 10, 'x');
    ExpectLookupsEqualPlain(header + filler + "\r\n200111.09   X 1.0\r\n200111.12   X 2.0\r\n",
                            "shift " + std::to_string(shift));
    ExpectLookupsEqualPlain(header + filler + "\n200111.09\x1A   X 1.0\r\n200111.12   X 2.0",
                            "char 26, shift " + std::to_string(shift));
    ExpectLookupsEqualPlain(header + filler + "\r200111.09\r\n20011\r\n2.09 X\n", "CR, shift " + std::to_string(shift));
  }
}

TEST(LookupEqualsPlainReader, BadFiles) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string data = "200111.08   X 1.0\r\n200111.09   X 2.0\r\n";
  for (const Case& c : {
           Case{"empty", ""},
           Case{"41 lines", TermFile({})},
           Case{"40 lines and a key", TermFile({}).substr(15) + "200111.09   X 1.0"},
           Case{"key only", TermFile({"200111.09"})},
           Case{"key in the header", "200111.09   X 1.0\r\n" + TermFile({"200111.08   X 1.0"})},
           Case{"binary", TermFile({}) + std::string("\x00\xff\n\x80\x1B\r\r\n200111.09\x00\x01", 18)},
           Case{"char 26 in the header", "h\x1A\r\n" + TermFile({}) + data},
           Case{"char 26 in a data line", TermFile({"200111.08   X \x1A 1.0", "200111.09   X 2.0"})},
           Case{"char 26 first", "\x1A" + TermFile({}) + data},
           Case{"CR-only line ends", std::string(headerLines * 2, '\r') + "200111.09   X 1.0\r200111.08   X 1.0\r"},
           Case{"LF only", TermFile({"200111.08   X 1.0", "200111.09   X 2.0"}, "\n")},
           Case{"no line end at all", std::string(5000, 'z')},
           Case{"CR before the key", TermFile({}) + "\r200111.09   X 1.0\r\n"},
           Case{"key cut by CR LF", TermFile({"200111.0", "200111.09"}) + "200111.09\r"},
           Case{"duplicate keys", TermFile({"200111.09   X 1.0", "200111.09   X 2.0"})},
       }) {
    ExpectLookupsEqualPlain(c.text, c.what);
  }
}

// Random blocks over an alphabet that makes matches, near matches, line
// feeds and characters 26 frequent.
TEST(KeySearch, VectorFormsEqualTheBytewiseSearch) {
  const std::string key = "200111.09";
  const std::string alphabet =
      "\n\n\x1A"
      "0129.x";
  std::mt19937 random(20011109);
  for (int round = 0; round < 20000; ++round) {
    std::string block(random() % 300, 'x');
    for (char& c : block) {
      if (random() % 4 == 0) c = alphabet[random() % alphabet.size()];
    }
    // Plant the key after a line feed now and then, also cut by the end.
    if (random() % 2 == 0 && !block.empty()) {
      const std::size_t at = random() % block.size();
      block.replace(at, std::min(block.size() - at, std::size_t{10}), ("\n" + key).substr(0, block.size() - at));
    }
    if (random() % 8 == 0) block.erase(std::remove(block.begin(), block.end(), '\x1A'), block.end());
    // From every alignment: the vector forms go one by one up to a boundary.
    const std::size_t offset = std::min<std::size_t>(random() % 32, block.size());
    const char* start = block.data() + offset;
    const std::size_t size = block.size() - offset;
    const SearchStop expected = SearchKeyOrChar26Bytewise(start, size, key.data());
    ASSERT_EQ(SearchKeyOrChar26Sse2(start, size, key.data()), expected) << round;
    if (HasAvx2()) {
      ASSERT_EQ(SearchKeyOrChar26Avx2(start, size, key.data()), expected) << round;
    }
    if (HasAvx512()) {
      ASSERT_EQ(SearchKeyOrChar26Avx512(start, size, key.data()), expected) << round;
    }
    ASSERT_EQ(SearchKeyOrChar26(start, size, key.data()), expected) << round;
  }
}

}  // namespace
