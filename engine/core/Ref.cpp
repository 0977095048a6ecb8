#include "engine/core/Ref.h"

#include <vector>

namespace qm::engine {
namespace {

using detail::Slot;

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<std::uint32_t> freeSlots;
  // Past the end of the program a Ref reads as empty rather than from freed slots.
  ~SlotTable() {
    detail::slotData = nullptr;
    detail::slotCount = 0;
  }
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

// The slots may have moved as the table grew: Resolve reads them where they are now.
void Publish(const SlotTable& table) {
  detail::slotData = table.slots.data();
  detail::slotCount = static_cast<std::uint32_t>(table.slots.size());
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
    Publish(table);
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

}  // namespace qm::engine
