// The data folder as a whole: the data files the programs share, and the
// replacement of all of them at once by a database reset.
#pragma once

#include "common/record_file.h"

namespace tw {

// A reset that a crash interrupted part-way is finished (or undone) so that
// the data files are all old or all new. Run before any program reads a file.
IoResult finishInterruptedReset(FileSystem& fs);

}  // namespace tw
