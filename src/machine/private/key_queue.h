#pragma once
// The BIOS type-ahead queue of sixteen keys, and the keyboard data port behind it.

#include <array>
#include <cstdint>
#include <optional>

namespace qa98::pc98 {

inline constexpr int kKeyQueueCapacity = 16;

enum class KeyKind { character, consoleBreak };

struct TypedKey {
  KeyKind kind = KeyKind::character;
  std::uint8_t code = 0;
  std::uint8_t scanCode = 0;
};

enum class TypeResult { queued, droppedQueueFull };

class KeyQueue {
 public:
  // A key into a full queue is dropped; the port still reads its number: it was received.
  TypeResult type(std::uint8_t code, std::uint8_t scanCode);
  // Ctrl-C: always taken, even into a full queue, so a break is never lost.
  void typeBreak();

  bool isEmpty() const { return size_ == 0; }
  int size() const { return size_; }
  const TypedKey& front() const { return keys_[head_]; }
  std::optional<TypedKey> take();
  void clear() { size_ = 0; }

  // Port 0x41: the key number of the last key the keyboard received, dropped or not.
  std::uint8_t lastScanCode() const { return lastScanCode_; }

 private:
  static constexpr int kSlots = kKeyQueueCapacity + 1;  // room for a break into a full queue
  void push(const TypedKey& key);

  std::array<TypedKey, kSlots> keys_{};
  int head_ = 0;
  int size_ = 0;
  std::uint8_t lastScanCode_ = 0;
};

}  // namespace qa98::pc98
