#pragma once

// The command's help and messages in the user's language: Chinese where
// the user's language is Chinese, English otherwise. The English text is
// the message's id; the translations are in cli/po/zh_CN.po, compiled by
// msgfmt and read through gettext on POSIX systems, and on Windows (which
// Debian builds no libintl for) compiled into the program from the same
// file.

#include <initializer_list>
#include <string>
#include <string_view>

namespace qorvane {

/// Chooses the language of the messages from the user's: on POSIX systems
/// gettext's (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG), its catalogue
/// found in share/locale beside the program's bin folder; on Windows the
/// user's UI language (GetUserDefaultUILanguage), or LANGUAGE when set.
/// Until it is called, every message is English.
void StartMessages();

/// The message in the user's language, or english itself where it has no
/// translation.
std::string Tr(std::string_view english);

/// pattern with each "%s" replaced by the next of args, in order.
std::string Format(std::string_view pattern,
                   std::initializer_list<std::string_view> args);

} // namespace qorvane
