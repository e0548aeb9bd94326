/*
 * Shows a line of bracketed commands and turns a key press or a mouse click into a command code.
 * Drawing and hit-testing share one text and start cell, so what can be clicked follows from what
 * is drawn. The reader loops until a key comes or a click resolves to a code.
 */
#include "toolkit/command_prompt.h"

#include <optional>
#include <string_view>

#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/windows.h"

namespace {
// The key a command's name between the brackets stands for, or -1.
int keyNamed(std::string_view name) {
  if (name == "ESC") return keys::esc;
  if (name.size() == 1) return keys::upperCaseLetter(static_cast<uint8_t>(name[0]));
  return -1;
}
}  // namespace

void showCommandPrompt(const CommandPrompt& prompt, uint8_t attr) {
  writeDirect(prompt.column, prompt.row, attr, prompt.text);
}

int commandClicked(const CommandPrompt& prompt, const platform::MouseEvent& event) {
  if (event.kind != platform::MouseEvent::Kind::Click || event.row != prompt.row) return -1;
  const std::string_view text(prompt.text);
  const int index = event.column - prompt.column;
  if (index < 0 || index >= static_cast<int>(text.size())) return -1;
  const size_t at = static_cast<size_t>(index);
  // Looks back from the clicked cell, itself included, then forward for the closing bracket. With
  // pairs at 0 and 2 and at 9 and 11, a click on 11 gives the name at 10; one on 4 meets the first
  // pair, closed before it, and gives -1.
  const size_t open = text.rfind('<', at);
  if (open == std::string_view::npos) return -1;
  const size_t close = text.find('>', open + 1);
  if (close == std::string_view::npos || close < at) return -1;
  return keyNamed(text.substr(open + 1, close - open - 1));
}

CommandKey readCommandKeyOrClick(const CommandPrompt& prompt) {
  for (;;) {
    Key key;
    const std::optional<platform::MouseEvent> event = crt::readWholeKeyOrMouse(key);
    if (!event) return CommandKey{keys::upperCaseLetter(key.code), false};
    const int code = commandClicked(prompt, *event);
    if (code >= 0) return CommandKey{code, true};
  }
}
