#pragma once

// The messages that pinyincode puts together from parts (a line's number,
// a byte, an option's value, another message), and those that the core
// library gives in English, which is its API: each is shown in the user's
// language through one table of their English forms, whose "%s" parts are
// found again in the message and put into the form's translation.

#include <span>
#include <string>
#include <string_view>

namespace qorvane {

/// An English form of a message; bit i of nested tells that part i is a
/// message itself, shown in the user's language too.
struct MessageForm {
  std::string_view english;
  unsigned nested = 0;
};

/// Every form that Localized knows.
std::span<const MessageForm> MessageForms();

/// message in the user's language: by the form that fits it with the most
/// text of its own, its parts put into the form's translation; else Tr of
/// the whole. A message already translated, or one of no form, is given
/// back as it is; in English every message is itself.
std::string Localized(std::string_view message);

} // namespace qorvane
