#pragma once

#include "readings/PhraseTables.h"

#include <vector>

namespace qorvane {

/// A parsed user's dictionary: the phrases in GBK byte order.
struct UserPhrases {
  std::vector<ReadingPhrase> phrases;
};

} // namespace qorvane
