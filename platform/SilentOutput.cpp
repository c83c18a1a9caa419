#include "platform/SilentOutput.h"

#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::mutex silenceMutex;
int silenceDepth = 0;
// The descriptors 1 and 2 led to before, kept as copies while the output is off; -1 when not.
int savedDescriptors[2] = {-1, -1};

}  // namespace

TSilentOutput::TSilentOutput() {
    const std::lock_guard<std::mutex> lock(silenceMutex);
    if (silenceDepth++ > 0) return;
    // What the program wrote before still goes where it was meant to.
    std::fflush(stdout);
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;  // the libraries' notes then show; nothing else changes
    for (int i = 0; i < 2; ++i) {
        savedDescriptors[i] = fcntl(i + 1, F_DUPFD_CLOEXEC, 3);
        if (savedDescriptors[i] >= 0) dup2(nowhere, i + 1);
    }
    close(nowhere);
}

TSilentOutput::~TSilentOutput() {
    const std::lock_guard<std::mutex> lock(silenceMutex);
    if (--silenceDepth > 0) return;
    // A library's printf may still wait in stdio's buffer: it goes nowhere too.
    std::fflush(stdout);
    std::fflush(stderr);
    for (int i = 0; i < 2; ++i) {
        if (savedDescriptors[i] < 0) continue;
        dup2(savedDescriptors[i], i + 1);
        close(savedDescriptors[i]);
        savedDescriptors[i] = -1;
    }
}
