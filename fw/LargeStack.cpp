/*
 * Runs the function on a pthread with the requested stack size, sharing a Job on the caller's
 * stack that stays valid because the caller joins before returning.
 */
#include "fw/LargeStack.h"

#include <pthread.h>

#include <exception>

namespace fw {

namespace {
struct Job {
    const std::function<void()>* fn;
    std::exception_ptr error;
};

void* RunJob(void* arg) {
    auto* job = static_cast<Job*>(arg);
    try {
        (*job->fn)();
    } catch (...) {
        // An exception leaving the thread's start function would terminate the program, so it is
        // kept for the caller.
        job->error = std::current_exception();
    }
    return nullptr;
}
} // namespace

void RunWithLargeStack(const std::function<void()>& fn, size_t stackBytes) {
    Job job{&fn, nullptr};
    pthread_attr_t attr;
    bool started = false;
    pthread_t thread;
    if (pthread_attr_init(&attr) == 0) {
        if (pthread_attr_setstacksize(&attr, stackBytes) == 0) started = pthread_create(&thread, &attr, RunJob, &job) == 0;
        pthread_attr_destroy(&attr);
    }
    if (!started) {
        fn();  // no thread to be had: run here
        return;
    }
    pthread_join(thread, nullptr);
    if (job.error) std::rethrow_exception(job.error);
}

} // namespace fw
