#pragma once

// While one lives, the process's standard output and error lead nowhere. It is put around calls
// into C libraries that print straight to them: libmdb tells of a damaged database on both, libpng
// of a damaged PNG (inside Qt's reader) and libUEMF of an EMF record it cannot check on the error
// output. The user is shown the program's own message about the failure, which is made after the
// call, when the output leads where it did before.
//
// Scopes may nest, and overlap in several threads: the first one that starts turns the output off
// and the last one that ends turns it back on. Whatever else the process prints meanwhile is lost.
class TSilentOutput {
public:
    TSilentOutput();
    ~TSilentOutput();
    TSilentOutput(const TSilentOutput &) = delete;
    TSilentOutput &operator=(const TSilentOutput &) = delete;
};
