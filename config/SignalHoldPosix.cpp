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
