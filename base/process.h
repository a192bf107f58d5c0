#pragma once

#include <cstdint>

// What the program needs from the process it runs in. The GUI, the command-line
// tools and the tests call these alike.

// The signal dispositions the program relies on; call once at start-up. SIGXFSZ
// is ignored: a write past the file-size limit (RLIMIT_FSIZE) then fails with
// EFBIG, and the save reports it and removes its temporary file, where the signal
// would end the program in the middle of the save.
void Process_Signals_Setup();

// The bytes of memory the process may still take for sample data: the machine's
// physical memory, and under an address-space limit (RLIMIT_AS) no more than the
// room left below it. UINT64_MAX when neither is known.
uint64_t Process_MemoryRoom_Get();

// The rule behind Process_MemoryRoom_Get, on given figures: the smaller of
// `physical` and what `address_space_limit` leaves above `address_space_used`
// (0 when the limit is reached already). UINT64_MAX stands for "unknown" or "no
// limit" in the first two.
uint64_t Process_MemoryRoom(uint64_t physical, uint64_t address_space_limit, uint64_t address_space_used);
