// Names that the records build when asked ("%s家", "%s姫", a castle's name with its
// suffix) go into the next of the shared temporary text buffers, so that a caller
// may hold a few of them at once, as in one message with several names.
#pragma once

// The two texts joined into the next temporary buffer and returned. What does not
// fit the buffer is left off, never half of a double-byte character; record names
// are far shorter than a buffer.
const char* sJoinIntoTempString(const char* first, const char* second);
