// Stopping a job on SIGINT or SIGTERM.
#include "job/job_stop.h"

#include <signal.h>

#include <atomic>

namespace pxprint {
namespace {

// Records a stop signal in an atomic that StoppableBands checks before each band, so the job ends
// between bands and not inside the handler. JobStopSignals puts the earlier handlers back when
// destroyed, while the recorded signal stays for EndByJobStopSignal.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores it");

void OnStopSignal(int signal) {
  int none = 0;
  // The exchange succeeds only from 0, so the first signal is kept when another follows.
  g_stopSignal.compare_exchange_strong(none, signal);
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction g_before[2];

}  // namespace

JobStopSignals::JobStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 2; ++i) sigaction(kStopSignals[i], &action, &g_before[i]);
}

JobStopSignals::~JobStopSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kStopSignals[i], &g_before[i], nullptr);
}

int JobStopSignal() { return g_stopSignal; }

std::string JobStopSignalName() {
  const int signal = g_stopSignal;
  return signal == SIGINT ? "SIGINT (Ctrl-C)" : signal == SIGTERM ? "SIGTERM" : "signal " + std::to_string(signal);
}

void EndByJobStopSignal() {
  const int signal = g_stopSignal;
  if (signal == 0) return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  // With the default action back in place, raise ends the process by the signal itself, which its
  // parent can see, instead of running OnStopSignal again.
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

bool StoppableBands::NextBand(std::int32_t rows, Band& band) {
  if (JobStopSignal() != 0) return false;
  return page_.NextBand(rows, band);
}

std::string StoppableBands::error() const {
  if (JobStopSignal() != 0) return "stopped by " + JobStopSignalName();
  return page_.error();
}

}  // namespace pxprint
