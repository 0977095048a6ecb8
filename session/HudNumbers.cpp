/*
 * Each call builds its characters in a local NumberChars and passes a view of them to Replace,
 * which skips an empty reference and makes a std::string only for a changed label.
 */
#include "session/HudNumbers.h"

#include <charconv>

#include "engine/ui/UiText.h"

namespace qm::game {

namespace {

// Room for two ints, their signs and the slash between them.
struct NumberChars {
  // The longest int, -2147483648, takes 11 characters, so a pair needs at most 23; neither Append
  // checks for room.
  char chars[32];
  char* end = chars;

  void Append(int value) { end = std::to_chars(end, chars + sizeof(chars), value).ptr; }
  void Append(char c) { *end++ = c; }
  std::string_view view() const { return {chars, static_cast<std::size_t>(end - chars)}; }
};

void Replace(const Ref<engine::UiText>& text, std::string_view value) {
  engine::UiText* target = text.get();
  if (target && std::string_view(target->text) != value) target->SetText(std::string(value));
}

}  // namespace

void ShowNumber(const Ref<engine::UiText>& text, int value) {
  NumberChars chars;
  chars.Append(value);
  Replace(text, chars.view());
}

void ShowNumberPair(const Ref<engine::UiText>& text, int left, int total) {
  NumberChars chars;
  chars.Append(left);
  chars.Append('/');
  chars.Append(total);
  Replace(text, chars.view());
}

}  // namespace qm::game
