#pragma once
// Large buffers filled once from start to end (a job as read, a report as built) fault in a
// page at a time: a 100 000-point report took some 20 000 faults, most of them in those two
// buffers. Asking for transparent huge pages over such a buffer makes its faults a few dozen.

#include <QtGlobal>

namespace trelvio {

// Advises huge pages over the whole 2 MiB blocks within [data, data + bytes); does nothing for a
// smaller buffer or where the system has no such advice. Contents are unchanged.
void AdviseHugePages(void* data, qsizetype bytes);

} // namespace trelvio
