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

}  // namespace spin::vector_rows
