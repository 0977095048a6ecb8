#include "engine/core/Ref.h"

#include <vector>

namespace qm::engine {
namespace {

struct Slot {
  Tracked* target = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<std::uint32_t> freeSlots;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Tracked::Tracked() {
  SlotTable& table = Table();
  std::uint32_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.push_back(Slot{});
  }
  table.slots[index].target = this;
  handle_ = Handle{index, table.slots[index].generation};
}

Tracked::~Tracked() {
  SlotTable& table = Table();
  Slot& slot = table.slots[handle_.index];
  slot.target = nullptr;
  ++slot.generation;
  table.freeSlots.push_back(handle_.index);
}

namespace detail {
Tracked* Resolve(Handle handle) {
  if (handle.index == 0) return nullptr;
  const SlotTable& table = Table();
  if (handle.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[handle.index];
  return slot.generation == handle.generation ? slot.target : nullptr;
}
}  // namespace detail

}  // namespace qm::engine
