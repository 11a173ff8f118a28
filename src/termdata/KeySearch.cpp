// The block search of the key lookup, one byte at a time and with the vector
// operations of x86-64 (SSE2, present on every such processor, AVX2 and
// AVX-512).
#include "termdata/KeySearch.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "termdata/TermDataLayout.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Looks at position i alone: true, with `stop` set, when the search ends there.
inline bool StopsAt(const char* data, std::size_t size, const char* key, std::size_t i, SearchStop& stop) {
  if (data[i] == endOfDataChar) {
    stop = SearchStop{i, true};
    return true;
  }
  if (data[i] == '\n' && i + keyLength < size && std::memcmp(data + i + 1, key, keyLength) == 0) {
    stop = SearchStop{i, false};
    return true;
  }
  return false;
}

// Looks at the positions `base` + b for each set bit b of `mask`, lowest first.
inline bool StopsInMask(const char* data, std::size_t size, const char* key, std::size_t base, std::uint64_t mask,
                        SearchStop& stop) {
  for (; mask != 0; mask &= mask - 1) {
    if (StopsAt(data, size, key, base + static_cast<std::size_t>(std::countr_zero(mask)), stop)) return true;
  }
  return false;
}

// Looks at the positions from i to the end one by one.
inline SearchStop FinishBytewise(const char* data, std::size_t size, const char* key, std::size_t i) {
  SearchStop stop{size, false};
  for (; i < size; ++i) {
    if (StopsAt(data, size, key, i, stop)) return stop;
  }
  return stop;
}

// Looks at the positions from 0 up to the first on a `width`-byte boundary
// one by one, so that a vector form's loads of the line feeds are aligned;
// leaves `i` there. True, with `stop` set, when the search ends before it.
inline bool StopsBeforeBoundary(const char* data, std::size_t size, const char* key, std::size_t width, std::size_t& i,
                                SearchStop& stop) {
  for (i = 0; i < size && reinterpret_cast<std::uintptr_t>(data + i) % width != 0; ++i) {
    if (StopsAt(data, size, key, i, stop)) return true;
  }
  return false;
}

}  // namespace

SearchStop SearchKeyOrChar26Bytewise(const char* data, std::size_t size, const char* key) {
  return FinishBytewise(data, size, key, 0);
}

#if defined(__x86_64__)

// A chunk's candidates are the positions with a line feed whose ninth byte
// after it is the key's last one, and the characters 26; only those are then
// looked at one by one. A line feed (0x0A) and a character 26 (0x1A) differ
// in bit 0x10 alone: setting that bit where the ninth byte ahead is the key's
// last one makes both land on 26, so one compare with 26 finds both kinds.

SearchStop SearchKeyOrChar26Sse2(const char* data, std::size_t size, const char* key) {
  constexpr std::size_t width = 16;
  const __m128i char26 = _mm_set1_epi8(endOfDataChar);
  const __m128i lineFeedBit = _mm_set1_epi8('\n' ^ endOfDataChar);
  const __m128i last = _mm_set1_epi8(key[keyLength - 1]);
  const auto candidates = [&](std::size_t at) {
    const __m128i here = _mm_load_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i ahead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + keyLength));
    const __m128i lifted = _mm_or_si128(here, _mm_and_si128(_mm_cmpeq_epi8(ahead, last), lineFeedBit));
    return _mm_cmpeq_epi8(lifted, char26);
  };
  const auto bits = [](__m128i found) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found)));
  };
  SearchStop stop{size, false};
  std::size_t i = 0;
  if (StopsBeforeBoundary(data, size, key, width, i, stop)) return stop;
  for (; i + keyLength + 4 * width <= size; i += 4 * width) {
    const __m128i found0 = candidates(i);
    const __m128i found1 = candidates(i + width);
    const __m128i found2 = candidates(i + 2 * width);
    const __m128i found3 = candidates(i + 3 * width);
    const __m128i any = _mm_or_si128(_mm_or_si128(found0, found1), _mm_or_si128(found2, found3));
    if (_mm_movemask_epi8(any) == 0) continue;
    const std::uint64_t mask = bits(found0) | bits(found1) << 16 | bits(found2) << 32 | bits(found3) << 48;
    if (StopsInMask(data, size, key, i, mask, stop)) return stop;
  }
  return FinishBytewise(data, size, key, i);
}

__attribute__((target("avx2"))) SearchStop SearchKeyOrChar26Avx2(const char* data, std::size_t size, const char* key) {
  constexpr std::size_t width = 32;
  const __m256i char26 = _mm256_set1_epi8(endOfDataChar);
  const __m256i lineFeedBit = _mm256_set1_epi8('\n' ^ endOfDataChar);
  const __m256i last = _mm256_set1_epi8(key[keyLength - 1]);
  const auto candidates = [&](std::size_t at) __attribute__((target("avx2"))) {
    const __m256i here = _mm256_load_si256(reinterpret_cast<const __m256i*>(data + at));
    const __m256i ahead = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + keyLength));
    const __m256i lifted = _mm256_or_si256(here, _mm256_and_si256(_mm256_cmpeq_epi8(ahead, last), lineFeedBit));
    return _mm256_cmpeq_epi8(lifted, char26);
  };
  const auto bits = [](__m256i found) __attribute__((target("avx2"))) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(found)));
  };
  SearchStop stop{size, false};
  // From a 32-byte boundary on, the loads of the line feeds never straddle
  // two cache lines.
  std::size_t i = 0;
  if (StopsBeforeBoundary(data, size, key, width, i, stop)) return stop;
  // 128 bytes a round, tested for any candidate at once: candidates come
  // every few hundred bytes, so the branch that finds none is taken most of
  // the time.
  for (; i + keyLength + 4 * width <= size; i += 4 * width) {
    const __m256i found0 = candidates(i);
    const __m256i found1 = candidates(i + width);
    const __m256i found2 = candidates(i + 2 * width);
    const __m256i found3 = candidates(i + 3 * width);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(found0, found1), _mm256_or_si256(found2, found3));
    if (_mm256_testz_si256(any, any) != 0) continue;
    const std::uint64_t low = bits(found0) | bits(found1) << 32;
    if (low != 0 && StopsInMask(data, size, key, i, low, stop)) return stop;
    const std::uint64_t high = bits(found2) | bits(found3) << 32;
    if (high != 0 && StopsInMask(data, size, key, i + 2 * width, high, stop)) return stop;
  }
  return FinishBytewise(data, size, key, i);
}

// A byte of min(here ^ 26, (here ^ '\n') | (ahead ^ last)) is zero where the
// search may stop, `ahead` being the byte nine places on: a character 26 or
// a line feed whose ninth byte after it is the key's last one. With a
// three-way logic operation that is four operations a vector and no compare,
// and one test of the least of two vectors finds whether either has a zero.
__attribute__((target("avx512f,avx512bw"))) SearchStop SearchKeyOrChar26Avx512(const char* data, std::size_t size,
                                                                               const char* key) {
  constexpr std::size_t width = 64;
  constexpr int orOfXor = 0xF6;  // a | (b ^ c), as the three-way operation's table
  const __m512i char26 = _mm512_set1_epi8(endOfDataChar);
  const __m512i lineFeed = _mm512_set1_epi8('\n');
  const __m512i last = _mm512_set1_epi8(key[keyLength - 1]);
  const auto stops = [&](std::size_t at) __attribute__((target("avx512f,avx512bw"))) {
    const __m512i here = _mm512_load_si512(data + at);
    const __m512i ahead = _mm512_loadu_si512(data + at + keyLength);
    const __m512i notKey = _mm512_ternarylogic_epi32(_mm512_xor_si512(here, lineFeed), ahead, last, orOfXor);
    return _mm512_min_epu8(_mm512_xor_si512(here, char26), notKey);
  };
  const auto zeros = [](__m512i found) __attribute__((target("avx512f,avx512bw"))) {
    return static_cast<std::uint64_t>(_mm512_testn_epi8_mask(found, found));
  };
  SearchStop stop{size, false};
  std::size_t i = 0;
  if (StopsBeforeBoundary(data, size, key, width, i, stop)) return stop;
  for (; i + keyLength + 2 * width <= size; i += 2 * width) {
    const __m512i found0 = stops(i);
    const __m512i found1 = stops(i + width);
    if (zeros(_mm512_min_epu8(found0, found1)) == 0) continue;
    const std::uint64_t low = zeros(found0);
    if (low != 0 && StopsInMask(data, size, key, i, low, stop)) return stop;
    const std::uint64_t high = zeros(found1);
    if (high != 0 && StopsInMask(data, size, key, i + width, high, stop)) return stop;
  }
  return FinishBytewise(data, size, key, i);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
  return has;
}

SearchStop SearchKeyOrChar26(const char* data, std::size_t size, const char* key) {
  if (HasAvx512()) return SearchKeyOrChar26Avx512(data, size, key);
  return HasAvx2() ? SearchKeyOrChar26Avx2(data, size, key) : SearchKeyOrChar26Sse2(data, size, key);
}

#else

// Elsewhere the search goes one byte at a time.
SearchStop SearchKeyOrChar26Sse2(const char* data, std::size_t size, const char* key) {
  return SearchKeyOrChar26Bytewise(data, size, key);
}
SearchStop SearchKeyOrChar26Avx2(const char* data, std::size_t size, const char* key) {
  return SearchKeyOrChar26Bytewise(data, size, key);
}
SearchStop SearchKeyOrChar26Avx512(const char* data, std::size_t size, const char* key) {
  return SearchKeyOrChar26Bytewise(data, size, key);
}
bool HasAvx2() { return false; }
bool HasAvx512() { return false; }
SearchStop SearchKeyOrChar26(const char* data, std::size_t size, const char* key) {
  return SearchKeyOrChar26Bytewise(data, size, key);
}

#endif
