#pragma once

namespace quillmere {

// Hands the pages that freed allocations leave inside the heap back to the
// system. The C library keeps them for later allocations; after a large
// cache is let go (thousands of small blocks among others still in use)
// they would count against the program until reused. Costs about a
// millisecond; a no-op where the C library has no such call.
void returnFreedMemory();

} // namespace quillmere
