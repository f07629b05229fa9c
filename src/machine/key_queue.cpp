#include "machine/private/key_queue.h"

namespace qa98::pc98 {

namespace {
constexpr std::uint8_t kCScanCode = 0x2b;  // the C of Ctrl-C
}  // namespace

void KeyQueue::push(const TypedKey& key) {
  keys_[(head_ + size_) % kSlots] = key;
  ++size_;
}

TypeResult KeyQueue::type(std::uint8_t code, std::uint8_t scanCode) {
  // The keyboard received the key whether or not the queue has room for it.
  lastScanCode_ = scanCode;
  if (size_ >= kKeyQueueCapacity) return TypeResult::droppedQueueFull;
  push({KeyKind::character, code, scanCode});
  return TypeResult::queued;
}

void KeyQueue::typeBreak() {
  if (size_ >= kSlots) return;  // a break already fills the spare slot
  push({KeyKind::consoleBreak, 0x03, kCScanCode});
  lastScanCode_ = kCScanCode;
}

std::optional<TypedKey> KeyQueue::take() {
  if (size_ == 0) return std::nullopt;
  const TypedKey key = keys_[head_];
  head_ = (head_ + 1) % kSlots;
  --size_;
  return key;
}

}  // namespace qa98::pc98
