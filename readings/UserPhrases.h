#pragma once

#include "PhraseTables.h"

#include <memory>
#include <string>
#include <vector>

namespace qorvane {

/// A parsed user's dictionary: the phrases in GBK byte order, their gbk
/// views into bytes, which no copy moves.
struct UserPhrases {
  std::vector<std::unique_ptr<const std::string>> storage;
  std::vector<ReadingPhrase> phrases;
};

} // namespace qorvane
