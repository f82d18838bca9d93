// Script files: GBK text with CR LF line ends, as the editor's lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lunvar {

// The editor text (UTF-8, LF line ends) of a script file's bytes. CR LF, a
// lone CR and a lone LF all end a line; bytes that are no GBK show as "?".
std::string ScriptFileToText(std::string_view bytes);

// The file bytes of the editor text: each line in GBK followed by CR LF
// (the last line too; a text ending in a line end gives no extra empty
// line). nullopt when the text holds a character GBK cannot store.
std::optional<std::string> TextToScriptFile(std::string_view text);

}  // namespace lunvar
