#pragma once

#include <QtGlobal>

#include <cstdio>
#include <string>

#include <unistd.h>

// Catches what reaches the process's standard output and error while it captures, however it is
// written (stdio, or write() on the descriptor as C libraries may do), in temporary files. Nothing
// may be checked while it captures: Google Test reports a failure on the standard output.
class TCapturedOutput {
public:
    TCapturedOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int i = 0; i < 2; ++i) {
            files_[i] = std::tmpfile();
            saved_[i] = dup(i + 1);
            if (files_[i] && saved_[i] >= 0) dup2(fileno(files_[i]), i + 1);
        }
    }
    ~TCapturedOutput() {
        Stop();
        for (FILE *file : files_)
            if (file) std::fclose(file);
    }
    TCapturedOutput(const TCapturedOutput &) = delete;
    TCapturedOutput &operator=(const TCapturedOutput &) = delete;

    // Ends the capture; the output and the error written meanwhile, one after the other.
    std::string Stop() {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int i = 0; i < 2; ++i) {
            if (saved_[i] < 0) continue;
            dup2(saved_[i], i + 1);
            close(saved_[i]);
            saved_[i] = -1;
        }
        return Read(files_[0]) + Read(files_[1]);
    }

private:
    static std::string Read(FILE *file) {
        std::string text;
        if (!file) return text;
        std::rewind(file);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        return text;
    }

    FILE *files_[2] = {nullptr, nullptr};
    int saved_[2] = {-1, -1};
};
