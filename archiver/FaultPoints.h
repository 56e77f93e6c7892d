#pragma once
// Failure injection for the rollback tests. Only the test build of the
// library (ZIP32J_FAULTS defined) reads ZIP32J_FAULT=point:n from the
// environment; the shipped library compiles every check to false.
//   write:n   the archive write that would pass n bytes fails as a full disk
//   read:n    the n-th read of a source file fails
//   short:n   the n-th read of a source file ends early, as if it shrank
//   directory:n writing the n-th central directory fails
//   flush:n   the n-th flush through to the disk (rollback file, archive) fails
//   rename:n  the n-th move of a finished temporary file onto its archive fails
//   restore:n the n-th rollback write fails, as a dying disk would
//   submit:n  handing the n-th batch to the threads runs out of memory
//   piece:n   the n-th piece deflated comes out wrong: a whole stream, but of
//             data one byte different from what was read
//   data:n    the n-th block of entry data handed to the archive has a byte
//             changed after encryption, as a memory fault would
//   record:n  the n-th record of the next central directory written has its
//             CRC changed on the disk right after the directory is written
// Each fault fires once; several may be given, separated by commas.

#include <cstdint>

namespace fault {

#ifdef ZIP32J_FAULTS
void Reset();  // reads the environment again; called at each Zip call
bool Hit(const char* point);
bool WriteHit(uint64_t bytes);  // counts bytes written to the archive
uint64_t Take(const char* point);  // n of point:n, once; 0 when not given
#else
inline void Reset() {}
inline bool Hit(const char*) { return false; }
inline bool WriteHit(uint64_t) { return false; }
inline uint64_t Take(const char*) { return 0; }
#endif

} // namespace fault
