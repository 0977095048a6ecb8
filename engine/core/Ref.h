#pragma once
// Generation-checked weak references. Anything that can be destroyed (scene objects,
// components) derives from Tracked and is held across frames through a Ref<T>, which reads as
// empty once its target is gone. A raw pointer lives only inside one call.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace qm::engine {

struct Handle {
  std::uint32_t index = 0;  // 0 is the empty handle
  std::uint32_t generation = 0;

  bool operator==(const Handle&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Tracked {
 public:
  Tracked();
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

namespace detail {
// The slot table behind every Ref: a slot keeps its generation after its target dies, so
// a stale handle can never resolve to a newer object that reuses the slot.
struct Slot {
  Tracked* target = nullptr;
  std::uint32_t generation = 1;
};
// Where the table's slots are now and how many there are, kept in step by Tracked. Plain
// values, set before any dynamic initialisation, so that a Ref read anywhere (every frame, in
// every component) is a few loads rather than a call into the engine's library.
inline const Slot* slotData = nullptr;
inline std::uint32_t slotCount = 0;

inline Tracked* Resolve(Handle handle) {
  if (handle.index == 0 || handle.index >= slotCount) return nullptr;
  const Slot& slot = slotData[handle.index];
  return slot.generation == handle.generation ? slot.target : nullptr;
}
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Tracked*>(target)->handle() : Handle{}) {}
  Ref(T& target) : handle_(static_cast<const Tracked&>(target).handle()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(detail::Resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // Needs no complete T, so a holder of a forward-declared type can ask whether it is alive.
  explicit operator bool() const { return detail::Resolve(handle_) != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void Reset() { handle_ = {}; }

  Handle handle() const { return handle_; }
  // Used by loaders and copies, which check the target's type before they write.
  Handle& handleSlot() { return handle_; }

 private:
  Handle handle_;
};

}  // namespace qm::engine

template <class T>
struct std::hash<qm::engine::Ref<T>> {
  std::size_t operator()(const qm::engine::Ref<T>& ref) const {
    return std::hash<std::uint64_t>()((std::uint64_t(ref.handle().index) << 32) |
                                      ref.handle().generation);
  }
};
