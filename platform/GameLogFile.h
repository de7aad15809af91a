#pragma once
// "Log.html" as a file: which part of an old log a new start keeps, and
// where a row goes. A file cut short (a full disk, a machine that stopped
// mid-write, an older version of the game) still reads up to its last whole
// row or start block; what follows that is a cut row and is let go.
#include <sys/types.h>

#include <cstdio>
#include <string>

namespace game_log {

struct CarriedRange {
  off_t begin = 0, end = 0;
};

// The part of the old log a new start carries over: from the fourth start
// block from the end (or the first one) up to the footer found from the
// start, or, in a file without a footer, up to the end of its last whole row
// or start block. `headSize` is the length of a start head (both parts and
// the stamp). Empty when the file holds no start block before that end.
CarriedRange FindCarriedRange(std::FILE* file, size_t headSize);

// Copies the range of `from` to the end of `to`.
bool CopyRange(std::FILE* from, const CarriedRange& range, std::FILE* to);

// Writes `row` and the footer into the open log file `fd`: in the footer's
// place; in a file without one, after its last whole row or start block
// (cutting off what follows); in a file holding neither, at its end. A write
// that fails (a full disk) is taken back: the file ends with its last whole
// row again, and with the footer where there was room for it before. False,
// with errno telling why, when the row is not in the file.
bool WriteRow(int fd, const std::string& row);

}  // namespace game_log
