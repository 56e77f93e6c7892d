#pragma once
// Packing options beyond the ones the archiver command has always carried.

struct ZipOptions {
    bool aes = false;        // AES-256 instead of the traditional encryption (with a password only)
    bool utf8Names = false;  // names stored in UTF-8
    bool check = true;       // the archiver checks what it wrote (its default; off is -N)
    bool leaveOutLeftovers = false;  // what systems leave in folders is left out (-L)
};
