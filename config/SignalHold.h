#pragma once
// Holds the signals that would end the program while a save runs, and lets them
// act once it is over: a save stopped half way leaves a short file, or a pair of
// files of which one is new and one old. POSIX: SIGHUP, SIGINT, SIGQUIT, SIGTERM,
// SIGALRM, SIGUSR1, SIGUSR2 are blocked and delivered when the hold ends. Windows:
// Ctrl+C, Ctrl+Break and closing the console are answered once the hold ends, with
// the exit status they would have given.
//
// SIGXFSZ (a file-size limit) is ignored from the first hold on, so that such a
// write fails with an error instead of ending the program.
//
// Holds nest: only the outermost one lets the signals go, so a caller that saves
// both files holds them across both saves, each of which holds them again.
// SIGKILL and a power cut cannot be held, nor under Wine the Unix signals that Wine
// does not turn into console events (SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ): they end
// the Windows program at once.

class SignalHold {
  public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

    // Windows: Ctrl+C and Ctrl+Break are answered from now on, not only from the
    // first hold: outside a hold they end the program at once with the exit status
    // of an interrupted program (STATUS_CONTROL_C_EXIT), never 0, whatever the
    // system's default would do. A console program calls it first thing. POSIX:
    // nothing to do, the signals' own actions end the program with the signal.
    static void AnswerConsoleEvents();
};
