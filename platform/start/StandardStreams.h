// Standard input, output and error, kept open. A program started with a stream closed
// (`norvale >&- 2>&-`) would hand descriptor 0, 1 or 2 to the first file or connection it opens;
// every line then written to standard error (a library's warning, our own) would go into that
// connection's stream instead and corrupt it.
#pragma once

namespace platform::start {

// Opens /dev/null on each of descriptors 0 to 2 that is closed. Call it first in main, before
// anything opens a descriptor.
void OpenClosedStandardStreams();

}  // namespace platform::start
