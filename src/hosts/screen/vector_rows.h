// The two-tap row writers with the processor's vector instructions, where
// the build targets a processor that may have them: sixteen output pixels
// at a time, each channel looked up in the colours' tables by a byte
// shuffle and mixed in 16-bit lanes, with the same integer sums as the
// portable code. The caller checks available() once; a run's first and
// last group are written in part.
#pragma once

#include <cstdint>

#include "hosts/screen/column_group.h"

namespace spin::vector_rows {

// Whether this build has the vector code and this processor runs it.
bool available();

// Output columns [begin, end) of the row out that reads source row source
// (640 indices); groups are the row's, from its left edge.
void writeOneRow(const ColumnGroup* groups, int begin, int end, const std::uint8_t* source,
                 const ChannelTables& tables, std::uint32_t* out);
// The same for a row that mixes source row upper with the one below by
// lowerShare 256ths of the lower.
void writeTwoRows(const ColumnGroup* groups, int begin, int end, const std::uint8_t* upper,
                  std::uint32_t lowerShare, const ChannelTables& tables, std::uint32_t* out);

// A whole picture a source row at a time: the row's channels mixed by the
// column shares, unrounded (at most 255 * 256), for each of count groups:
// its 16 red sums, then green, then blue (3 * 16 * count in all).
void sumRow(const ColumnGroup* groups, int count, const std::uint8_t* source,
            const ChannelTables& tables, std::uint16_t* sums);
// Output columns [0, width) of a row that reads one source row, from its
// sums; and of a row that mixes two, from both rows' sums.
void writeSummedRow(const std::uint16_t* sums, int width, std::uint32_t* out);
void writeMixedSums(const std::uint16_t* upper, const std::uint16_t* lower,
                    std::uint32_t lowerShare, int width, std::uint32_t* out);

}  // namespace spin::vector_rows
