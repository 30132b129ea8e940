#include "cli/MessageForms.h"

#include "cli/Messages.h"

#include <optional>
#include <vector>

namespace qorvane {
namespace {

constexpr unsigned kFirst = 1, kSecond = 2;

// The forms, each an msgid of cli/po/zh_CN.po. Where a message is the
// library's, its form must follow the library's wording: MessagesTest.sh
// shows each of them in Chinese, so that a change of wording there is
// seen.
constexpr MessageForm kForms[] = {
    // The search query, as the core's request refuses it.
    {"character %s of the query, %s, is no hanzi, ASCII letter, digit, "
     "space or apostrophe"},
    {"the query has more than %s letters and digits"},
    {"the query has more than %s letters, digits and hanzi"},
    {"--match '%s': %s", kSecond},
    // A user's dictionary, as the core reads it: "line N: why".
    {"line %s: %s", kSecond},
    {"no tab between the phrase and its syllables"},
    {"the phrase is not valid UTF-8"},
    {"a character of the phrase is outside GBK"},
    {"no phrase before the tab"},
    {"character %s of the phrase is not a GBK hanzi"},
    {"more than %s characters"},
    {"the syllables are not valid UTF-8"},
    {"unknown syllable '%s'"},
    {"%s syllables for %s characters"},
    {"the text is UTF-16 (it starts with a UTF-16 byte-order mark); save it "
     "as UTF-8 or GBK"},
    {"the text starts with a UTF-8 byte-order mark but is read as GBK"},
    {"'%s' is also on line %s; line %s is used"},
    {"cannot read the dictionary"},
    // Why a line, a row or an argument is refused.
    {"invalid UTF-8 at byte %s"},
    {"not valid UTF-16 (an unpaired surrogate or an odd last byte)"},
    {"the input ends inside a UTF-16 character (an odd last byte)"},
    {"%s, its code left empty", kFirst},
    {"%s, taken as not matching", kFirst},
    {"%s, the code of the line before it written already (it is longer "
     "than 1 MiB), the rest of it left out",
     kFirst},
    {"%s (the line reads as GBK, the input as UTF-8)", kFirst},
    {"%s (it reads as GBK, the input as UTF-8)", kFirst},
    {"%s, written as it was, without a code", kFirst},
    {"%s, written unchanged", kFirst},
    {"%s, stopped", kFirst},
    {"field %s: %s", kSecond},
    {"no field %s"},
    {"it reads as UTF-8, the input as GBK (its majority)"},
    {"the line reads as UTF-8, the input as GBK (its majority)"},
    {"its code holds a line break (a code of row 0xA3 kept as LF)"},
    {"longer than 64 MiB, the longest line that --options and --readings "
     "code"},
    {"longer than 64 MiB, the longest row that is coded; written as it was, "
     "its code left empty"},
    {"quote not closed at the end of the input"},
    {"out of memory"},
    {"too long"},
    {"too long for the memory"},
    {"too long for the memory, left out"},
    {"cannot read the input"},
    {"cannot read the input: %s"},
    {"cannot write the output"},
    {"cannot write the output: %s"},
    {"the input looks like GBK: --encoding gbk"},
    {"the header has no field '%s'; its fields are %s"},
    {"--column %s is beyond the header, whose fields are %s"},
    // The command line.
    {"--match-start, --invert-match, --count and --only-matching need "
     "--match"},
    {"--match searches the input (standard input or -i FILE), not TEXT "
     "arguments"},
    {"--match searches and codes nothing: %s does not apply"},
    {"--only-matching and --invert-match exclude each other: a line that "
     "does not match has no matched part"},
    {"--only-matching and --count exclude each other"},
    {"--only-matching prints part of a line; with --csv or --tsv whole rows "
     "are printed"},
    {"--max-len needs --options: the initials code has no limit"},
    {"--column, --header and --header-name need --csv or --tsv"},
    {"--csv and --tsv read the input, not TEXT arguments"},
    {"--input and TEXT arguments exclude each other"},
    {"--header-name needs --header"},
    {"--dictionary needs --readings phrases, names or all"},
    {"--dictionary-encoding needs --dictionary"},
    {"--column needs a field number from 1, or with --header a field name, "
     "not '%s'"},
    {"%s is not valid UTF-8"},
    {"--csv and --tsv exclude each other"},
    {"%s needs a file name"},
    {"--options needs a number from 0 to 7, not '%s'"},
    {"--max-len needs a number from 1 to 2147483647, not '%s'"},
    {"--encoding must be auto, utf-8, gbk, gb18030 or utf-16, not '%s'"},
    {"--readings must be legacy, phrases, names or all, not '%s'"},
    {"--dictionary-encoding must be auto, utf-8 or gbk, not '%s'"},
    // The output file.
    {"%s: cannot write to it: %s"},
    {"%s: cannot create the output beside it: %s"},
    {"%s: cannot write the output"},
    {"%s: cannot write the output: %s"},
    {"%s: cannot replace it: %s"},
    {"%s: cannot write it; the output is kept in %s"},
    {"%s: cannot write it: %s; the output is kept in %s"},
};

// The parts of message that the form's "%s" stand for, or nullopt when the
// form does not fit it. A part ends where the form's next text is first
// found, and the last one where the message ends with the form's end.
std::optional<std::vector<std::string_view>> Fit(std::string_view form,
                                                 std::string_view message,
                                                 std::size_t& ownText) {
  std::vector<std::string_view> pieces;
  for (std::size_t at; (at = form.find("%s")) != std::string_view::npos;
       form.remove_prefix(at + 2))
    pieces.push_back(form.substr(0, at));
  pieces.push_back(form);
  ownText = 0;
  for (std::string_view piece : pieces)
    ownText += piece.size();
  if (!message.starts_with(pieces.front()))
    return std::nullopt;
  if (pieces.size() == 1)
    return message == form ? std::optional(std::vector<std::string_view>{})
                           : std::nullopt;
  std::vector<std::string_view> parts;
  std::size_t pos = pieces.front().size();
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    const std::size_t at = message.find(pieces[i], pos);
    if (at == std::string_view::npos)
      return std::nullopt;
    parts.push_back(message.substr(pos, at - pos));
    pos = at + pieces[i].size();
  }
  const std::string_view last = pieces.back();
  if (message.size() < pos + last.size() || !message.ends_with(last))
    return std::nullopt;
  parts.push_back(message.substr(pos, message.size() - last.size() - pos));
  return parts;
}

struct Translation {
  std::string text;
  std::size_t known = 0; // how much of the message the forms spelt
};

// The message translated by the fit of forms that spells the most of it:
// the form's own text and that of the forms fitting its nested parts, so
// that "invalid UTF-8 at byte 3, its code left empty" is read as the
// refusal around the reason, not as a byte numbered "3, its code left
// empty".
Translation Translate(std::string_view message) {
  Translation best{Tr(message), 0};
  for (const MessageForm& form : kForms) {
    std::size_t ownText = 0;
    const std::optional<std::vector<std::string_view>> parts =
        Fit(form.english, message, ownText);
    if (!parts)
      continue;
    std::vector<std::string> shown;
    std::size_t known = ownText;
    for (std::size_t i = 0; i < parts->size(); ++i) {
      if (form.nested >> i & 1) {
        Translation part = Translate((*parts)[i]);
        known += part.known;
        shown.push_back(std::move(part.text));
      } else {
        shown.emplace_back((*parts)[i]);
      }
    }
    if (known <= best.known)
      continue;
    // Format takes its parts as a list; a form has at most three.
    const std::string pattern = Tr(form.english);
    switch (shown.size()) {
    case 0:
      best = {pattern, known};
      break;
    case 1:
      best = {Format(pattern, {shown[0]}), known};
      break;
    case 2:
      best = {Format(pattern, {shown[0], shown[1]}), known};
      break;
    default:
      best = {Format(pattern, {shown[0], shown[1], shown[2]}), known};
    }
  }
  return best;
}

} // namespace

std::span<const MessageForm> MessageForms() { return kForms; }

std::string Localized(std::string_view message) {
  return Translate(message).text;
}

} // namespace qorvane
