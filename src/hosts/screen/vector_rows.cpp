#include "hosts/screen/vector_rows.h"

#include <cstring>

#include "machine/display/screen_size.h"

// The Windows compiler does not keep the stack aligned for 32-byte
// registers it spills, so that build keeps the portable code.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define SPIN_VECTOR_ROWS 1
#include <immintrin.h>
#else
#define SPIN_VECTOR_ROWS 0
#endif

namespace spin::vector_rows {

#if SPIN_VECTOR_ROWS

// The build's baseline is plain x86-64: these functions alone use AVX2,
// and only once available() said the processor has it.
#define SPIN_AVX2 __attribute__((target("avx2")))

namespace {

SPIN_AVX2 inline __m256i load(const void* at) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}

// 16 bytes in both halves of a register (byte shuffles stay in a half).
SPIN_AVX2 inline __m256i bothHalves(const std::uint8_t* at) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

struct Tables {
  __m256i red, green, blue;
};

SPIN_AVX2 inline Tables tablesOf(const ChannelTables& tables) {
  return {bothHalves(tables.red.data()), bothHalves(tables.green.data()),
          bothHalves(tables.blue.data())};
}

// The group's indices read from the 16 source bytes at `at`, one a 16-bit
// lane with 0x80 above it: a table shuffle then gives the channel in the
// low byte and 0 in the high one.
SPIN_AVX2 inline __m256i indicesAt(const std::uint8_t* at, __m256i picks) {
  const __m256i window = _mm256_and_si256(bothHalves(at), _mm256_set1_epi8(15));
  return _mm256_or_si256(_mm256_shuffle_epi8(window, picks),
                         _mm256_set1_epi16(static_cast<short>(0x8000)));
}

// The output columns [begin, end) of a group whose first one is x: all of
// them, or those of a run that starts or ends inside it.
struct Columns {
  int x, begin, end;
};

SPIN_AVX2 inline void storeEight(__m256i pixels, const Columns& columns, int from,
                                 std::uint32_t* out) {
  const int x = columns.x + from;
  if (x >= columns.begin && x + 8 <= columns.end) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), pixels);
    return;
  }
  const __m256i at =
      _mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i inside =
      _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(columns.begin), at),
                          _mm256_cmpgt_epi32(_mm256_set1_epi32(columns.end), at));
  _mm256_maskstore_epi32(reinterpret_cast<int*>(out + x), inside, pixels);
}

// Where a group's reads (17 bytes from its base) would leave the row, the
// row's last bytes padded with zeros, which only columns that are not
// stored or have no share of the next read.
class RowEnd {
 public:
  const std::uint8_t* at(const std::uint8_t* row, int base) {
    if (base + ColumnGroup::kColumns + 1 <= kScreenWidth) return row + base;
    std::memcpy(bytes_, row + base, static_cast<std::size_t>(kScreenWidth - base));
    return bytes_;
  }

 private:
  std::uint8_t bytes_[2 * ColumnGroup::kColumns] = {};
};

// 16 pixels from their channels in 16-bit lanes, in output order; out is
// the row's first pixel.
SPIN_AVX2 inline void store(__m256i red, __m256i green, __m256i blue, const Columns& columns,
                            std::uint32_t* out) {
  const __m256i greenBlue = _mm256_or_si256(_mm256_slli_epi16(green, 8), blue);
  const __m256i low = _mm256_unpacklo_epi16(greenBlue, red);   // columns 0-3 and 8-11
  const __m256i high = _mm256_unpackhi_epi16(greenBlue, red);  // columns 4-7 and 12-15
  storeEight(_mm256_permute2x128_si256(low, high, 0x20), columns, 0, out);
  storeEight(_mm256_permute2x128_si256(low, high, 0x31), columns, 8, out);
}

// (a * (256 - s) + b * s + 128) >> 8 is a + ((b - a) * s + 128 >> 8),
// rounded down: a rounding high multiply by s * 128 (at most 32640).
SPIN_AVX2 inline __m256i mixColumns(__m256i table, __m256i first, __m256i next, __m256i shares128) {
  const __m256i a = _mm256_shuffle_epi8(table, first);
  const __m256i b = _mm256_shuffle_epi8(table, next);
  return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), shares128));
}

// One row's channel mixed by the column shares, unrounded: at most
// 255 * 256, so 16 bits hold it.
SPIN_AVX2 inline __m256i sumColumns(__m256i table, __m256i first, __m256i next, __m256i keep,
                                    __m256i shares) {
  return _mm256_add_epi16(_mm256_mullo_epi16(_mm256_shuffle_epi8(table, first), keep),
                          _mm256_mullo_epi16(_mm256_shuffle_epi8(table, next), shares));
}

// (upper * top + lower * share + 32768) >> 16 of the two rows' column sums:
// the rounding moved into the sums (top + share is 256), the products'
// high halves added, and one more where their low halves carry.
SPIN_AVX2 inline __m256i mixRows(__m256i upper, __m256i lower, __m256i top, __m256i share) {
  const __m256i rounding = _mm256_set1_epi16(128);
  upper = _mm256_add_epi16(upper, rounding);
  lower = _mm256_add_epi16(lower, rounding);
  const __m256i high =
      _mm256_add_epi16(_mm256_mulhi_epu16(upper, top), _mm256_mulhi_epu16(lower, share));
  const __m256i lowUpper = _mm256_mullo_epi16(upper, top);
  const __m256i lowLower = _mm256_mullo_epi16(lower, share);
  // lowLower > 65535 - lowUpper, unsigned, as a signed comparison: -1 or 0.
  const __m256i carry =
      _mm256_cmpgt_epi16(_mm256_xor_si256(lowLower, _mm256_set1_epi16(static_cast<short>(0x8000))),
                         _mm256_xor_si256(lowUpper, _mm256_set1_epi16(0x7FFF)));
  return _mm256_sub_epi16(high, carry);
}

// One channel of the four source pixels around each output pixel: a and
// b the upper row's, c and d the lower row's.
SPIN_AVX2 inline __m256i mixFour(__m256i table, __m256i a, __m256i b, __m256i c, __m256i d,
                                 __m256i keep, __m256i shares, __m256i top, __m256i share) {
  return mixRows(sumColumns(table, a, b, keep, shares), sumColumns(table, c, d, keep, shares), top,
                 share);
}

SPIN_AVX2 void writeOneRowAvx2(const ColumnGroup* groups, int begin, int last,
                               const std::uint8_t* source, const ChannelTables& channelTables,
                               std::uint32_t* out) {
  const Tables tables = tablesOf(channelTables);
  RowEnd end;
  for (int g = begin / ColumnGroup::kColumns; g * ColumnGroup::kColumns < last; ++g) {
    const ColumnGroup& group = groups[g];
    const Columns columns{g * ColumnGroup::kColumns, begin, last};
    const __m256i picks = load(group.picks.data());
    const __m256i shares128 = _mm256_slli_epi16(load(group.shares.data()), 7);
    const std::uint8_t* at = end.at(source, group.base);
    const __m256i first = indicesAt(at, picks), next = indicesAt(at + 1, picks);
    store(mixColumns(tables.red, first, next, shares128),
          mixColumns(tables.green, first, next, shares128),
          mixColumns(tables.blue, first, next, shares128), columns, out);
  }
}

SPIN_AVX2 void writeTwoRowsAvx2(const ColumnGroup* groups, int begin, int last,
                                const std::uint8_t* upper, std::uint32_t lowerShare,
                                const ChannelTables& channelTables, std::uint32_t* out) {
  const Tables tables = tablesOf(channelTables);
  const __m256i share = _mm256_set1_epi16(static_cast<short>(lowerShare));
  const __m256i top = _mm256_set1_epi16(static_cast<short>(256 - lowerShare));
  const __m256i whole = _mm256_set1_epi16(256);
  RowEnd aboveEnd, belowEnd;
  for (int g = begin / ColumnGroup::kColumns; g * ColumnGroup::kColumns < last; ++g) {
    const ColumnGroup& group = groups[g];
    const Columns columns{g * ColumnGroup::kColumns, begin, last};
    const __m256i picks = load(group.picks.data());
    const __m256i shares = load(group.shares.data());
    const __m256i keep = _mm256_sub_epi16(whole, shares);
    const std::uint8_t* above = aboveEnd.at(upper, group.base);
    const std::uint8_t* below = belowEnd.at(upper + kScreenWidth, group.base);
    const __m256i a = indicesAt(above, picks), b = indicesAt(above + 1, picks);
    const __m256i c = indicesAt(below, picks), d = indicesAt(below + 1, picks);
    store(mixFour(tables.red, a, b, c, d, keep, shares, top, share),
          mixFour(tables.green, a, b, c, d, keep, shares, top, share),
          mixFour(tables.blue, a, b, c, d, keep, shares, top, share), columns, out);
  }
}

// A group's 16 sums of each channel, red, green then blue.
constexpr int kGroupSums = 3 * ColumnGroup::kColumns;

// The same sums as a * 256 + (b - a) * s: one multiply, and the 16-bit
// lanes' wrap-around cancels out, the sum itself lying in 0..65280.
SPIN_AVX2 inline __m256i sumColumnsOnce(__m256i table, __m256i first, __m256i next,
                                        __m256i shares) {
  const __m256i a = _mm256_shuffle_epi8(table, first);
  const __m256i b = _mm256_shuffle_epi8(table, next);
  return _mm256_add_epi16(_mm256_slli_epi16(a, 8),
                          _mm256_mullo_epi16(_mm256_sub_epi16(b, a), shares));
}

SPIN_AVX2 void sumRowAvx2(const ColumnGroup* groups, int count, const std::uint8_t* source,
                          const ChannelTables& channelTables, std::uint16_t* sums) {
  const Tables tables = tablesOf(channelTables);
  RowEnd end;
  for (int g = 0; g < count; ++g, sums += kGroupSums) {
    const ColumnGroup& group = groups[g];
    const __m256i picks = load(group.picks.data());
    const __m256i shares = load(group.shares.data());
    const std::uint8_t* at = end.at(source, group.base);
    const __m256i first = indicesAt(at, picks), next = indicesAt(at + 1, picks);
    auto* into = reinterpret_cast<__m256i*>(sums);
    _mm256_storeu_si256(into, sumColumnsOnce(tables.red, first, next, shares));
    _mm256_storeu_si256(into + 1, sumColumnsOnce(tables.green, first, next, shares));
    _mm256_storeu_si256(into + 2, sumColumnsOnce(tables.blue, first, next, shares));
  }
}

// (sum + 128) >> 8: the one rounding of a row that reads one source row.
SPIN_AVX2 inline __m256i rounded(const std::uint16_t* sums) {
  return _mm256_srli_epi16(_mm256_add_epi16(load(sums), _mm256_set1_epi16(128)), 8);
}

SPIN_AVX2 void writeSummedRowAvx2(const std::uint16_t* sums, int width, std::uint32_t* out) {
  for (int x = 0; x < width; x += ColumnGroup::kColumns, sums += kGroupSums) {
    store(rounded(sums), rounded(sums + ColumnGroup::kColumns),
          rounded(sums + 2 * ColumnGroup::kColumns), Columns{x, 0, width}, out);
  }
}

SPIN_AVX2 void writeMixedSumsAvx2(const std::uint16_t* upper, const std::uint16_t* lower,
                                  std::uint32_t lowerShare, int width, std::uint32_t* out) {
  const __m256i share = _mm256_set1_epi16(static_cast<short>(lowerShare));
  const __m256i top = _mm256_set1_epi16(static_cast<short>(256 - lowerShare));
  constexpr int kColumns = ColumnGroup::kColumns;
  for (int x = 0; x < width; x += kColumns, upper += kGroupSums, lower += kGroupSums) {
    store(mixRows(load(upper), load(lower), top, share),
          mixRows(load(upper + kColumns), load(lower + kColumns), top, share),
          mixRows(load(upper + 2 * kColumns), load(lower + 2 * kColumns), top, share),
          Columns{x, 0, width}, out);
  }
}

}  // namespace

bool available() {
  return __builtin_cpu_supports("avx2");
}

void sumRow(const ColumnGroup* groups, int count, const std::uint8_t* source,
            const ChannelTables& tables, std::uint16_t* sums) {
  sumRowAvx2(groups, count, source, tables, sums);
}

void writeSummedRow(const std::uint16_t* sums, int width, std::uint32_t* out) {
  writeSummedRowAvx2(sums, width, out);
}

void writeMixedSums(const std::uint16_t* upper, const std::uint16_t* lower,
                    std::uint32_t lowerShare, int width, std::uint32_t* out) {
  writeMixedSumsAvx2(upper, lower, lowerShare, width, out);
}

void writeOneRow(const ColumnGroup* groups, int begin, int end, const std::uint8_t* source,
                 const ChannelTables& tables, std::uint32_t* out) {
  writeOneRowAvx2(groups, begin, end, source, tables, out);
}

void writeTwoRows(const ColumnGroup* groups, int begin, int end, const std::uint8_t* upper,
                  std::uint32_t lowerShare, const ChannelTables& tables, std::uint32_t* out) {
  writeTwoRowsAvx2(groups, begin, end, upper, lowerShare, tables, out);
}

#else

bool available() {
  return false;
}
// Never called: available() said no.
void writeOneRow(const ColumnGroup*, int, int, const std::uint8_t*, const ChannelTables&,
                 std::uint32_t*) {}
void writeTwoRows(const ColumnGroup*, int, int, const std::uint8_t*, std::uint32_t,
                  const ChannelTables&, std::uint32_t*) {}
void sumRow(const ColumnGroup*, int, const std::uint8_t*, const ChannelTables&, std::uint16_t*) {}
void writeSummedRow(const std::uint16_t*, int, std::uint32_t*) {}
void writeMixedSums(const std::uint16_t*, const std::uint16_t*, std::uint32_t, int,
                    std::uint32_t*) {}

#endif

}  // namespace spin::vector_rows
