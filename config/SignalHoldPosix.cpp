#include "config/SignalHold.h"

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace {

// Signal masks belong to threads, so the hold does too.
thread_local int t_depth = 0;
thread_local sigset_t t_before;

} // namespace

SignalHold::SignalHold() {
    if (t_depth++ > 0)
        return;
    // A write past a file-size limit (ulimit -f) must fail like any other failed
    // write, with EFBIG, so that the save reports it and removes a file it made;
    // the default action would end the program half way without a word. Blocking
    // it would not do: it would act when the hold ends.
    ::signal(SIGXFSZ, SIG_IGN);
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2})
        sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &t_before);
}

SignalHold::~SignalHold() {
    // A signal that came meanwhile is delivered here, before this returns.
    if (--t_depth == 0)
        pthread_sigmask(SIG_SETMASK, &t_before, nullptr);
}

void SignalHold::AnswerConsoleEvents() {}
