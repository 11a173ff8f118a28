#pragma once
// The block search behind the key lookup: finds, in one pass over a block
// of the data file, the line feed that begins the line of a key, or the
// character 26 that ends the data. No Qt.
#include <cstddef>

// Where a search stopped: `at` is the position of the line feed that is
// followed by the nine bytes of the key (`isChar26` false) or of a character
// 26 (`isChar26` true), whichever comes first; `at` is the size of the block
// when there is neither.
struct SearchStop {
  std::size_t at;
  bool isChar26;
  friend bool operator==(const SearchStop&, const SearchStop&) = default;
};

// Searches data[0, size) for the first "\n" followed by the nine bytes of
// `key` (all within the block) or the first character 26. When it finds
// neither, every byte has been looked at for a character 26, and a match
// that runs past the end can only begin in the last nine bytes. Uses the
// widest of the forms below that the processor runs.
SearchStop SearchKeyOrChar26(const char* data, std::size_t size, const char* key);

// The same search one byte at a time, 16 bytes at a time (SSE2), 32 bytes
// at a time (AVX2; only where the processor has it, see HasAvx2) and 64
// bytes at a time (AVX-512 F and BW; only where HasAvx512). All give the
// same answer.
SearchStop SearchKeyOrChar26Bytewise(const char* data, std::size_t size, const char* key);
SearchStop SearchKeyOrChar26Sse2(const char* data, std::size_t size, const char* key);
SearchStop SearchKeyOrChar26Avx2(const char* data, std::size_t size, const char* key);
SearchStop SearchKeyOrChar26Avx512(const char* data, std::size_t size, const char* key);
bool HasAvx2();
bool HasAvx512();
