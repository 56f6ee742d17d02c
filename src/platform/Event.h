#pragma once
// A list of listeners invoked in the order they were added (button clicks, value changes).

#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // Listeners are added by code at run time; a cloned control starts without any.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners.clear(); }
  std::size_t GetListenerCount() const { return listeners.size(); }

  // Calls every listener; a listener added or removed during the call takes effect next time.
  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> listeners;
};

using Action = std::function<void()>;
