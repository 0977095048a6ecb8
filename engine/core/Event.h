#pragma once
// A small class-level event: subscribe, unsubscribe, raise. Raising works on a copy of the
// subscriber list, so a handler may unsubscribe itself or others while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace qm::engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = int;

  Token Subscribe(Handler handler) {
    const Token token = nextToken_++;
    handlers_.push_back({token, std::move(handler)});
    return token;
  }
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  int count() const { return static_cast<int>(handlers_.size()); }

  void Raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const Entry& entry : snapshot) {
      if (IsSubscribed(entry.token)) entry.handler(args...);
    }
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  bool IsSubscribed(Token token) const {
    for (const Entry& e : handlers_)
      if (e.token == token) return true;
    return false;
  }
  std::vector<Entry> handlers_;
  Token nextToken_ = 1;
};

}  // namespace qm::engine
