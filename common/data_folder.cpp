/*
 * Reports no error at once, leaving the file system argument untouched.
 */
#include "common/data_folder.h"

namespace tw {

IoResult finishInterruptedReset(FileSystem&) { return std::nullopt; }

}  // namespace tw
