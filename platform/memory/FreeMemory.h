#pragma once
// Freed memory back to the system. The C library's allocator keeps the pages of freed blocks in
// each thread's arena for its next requests, so a process that runs for days keeps the high
// water mark of every arena, and blocks freed between longer-lived ones are never returned.

namespace platform {

// Returns the whole free pages of every arena to the system; the blocks in use stay where they
// are. Costs a walk of the free lists: call it now and then, not per request.
void ReturnFreeMemory();

}  // namespace platform
