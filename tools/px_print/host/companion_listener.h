// A stand-in of the job companion for the printing host: it keeps the
// companion's named objects while a job prints, takes the messages the
// rendering plug-in sends and answers each at once, as a user closing it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/objects/named_objects.h"

namespace pxprint {

class CompanionListener {
 public:
  // Starts listening; each message (the request file's text, in the
  // system's ANSI code page converted to UTF-8) goes to `onMessage` on the
  // listener's thread. running() is false when the named objects could not
  // be made or another companion already runs.
  explicit CompanionListener(std::function<void(const std::string&)> onMessage);
  ~CompanionListener();  // stops and lets go of the objects
  CompanionListener(const CompanionListener&) = delete;
  CompanionListener& operator=(const CompanionListener&) = delete;

  bool running() const { return thread_.joinable(); }
  // Why the listener's thread could not be started (the system gave none:
  // memory or the process limit ran out); empty when it was, or when the
  // named objects already stood in the way.
  const std::string& startError() const { return startError_; }
  // Messages of the driver that could not be shown: memory ran out.
  int lostMessages() const { return lostMessages_; }

 private:
  void Listen();
  // The request file's text; empty when it cannot be read.
  std::string TakeMessage();

  std::function<void(const std::string&)> onMessage_;
  platform::NamedObject resident_, fileMutex_, message_, answer_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::string startError_;
  std::atomic<int> lostMessages_{0};
};

// The code a message ends with ("Platen Size Error(-422)" -> -422), or 0.
int MessageCode(const std::string& text);

}  // namespace pxprint
