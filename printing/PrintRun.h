#pragma once

#include <functional>

class IPrintJob;
class TPatternCanvas;

// What a print run asks of the window around it: a busy cursor while it runs.
struct TPrintRunHooks {
    std::function<void()> ShowBusy;
    std::function<void()> ShowIdle;
};

// Prints every page of the canvas's run into the job, each sheet `PageCopies` times in a row
// (uncollated), and reports the end in a box. The data goes back to `savedRecNo` on every exit.
// The texts' date fields show the day the run started, on every page.
// On an error the job is aborted, "printing was terminated" is shown, and the error goes on.
// When pictures of the design are missing, asks first (once, naming them all) whether to print
// with placeholders in their place: paper is expensive. Returns false when the answer is No and
// nothing was printed. A run of more sheets than one run prints throws ERunSizeError before
// anything is asked or printed.
bool RunPrint(TPatternCanvas &canvas, IPrintJob &job, int savedRecNo, const TPrintRunHooks &hooks = {});
