#pragma once

// The whole C++ interface of the library, a header for each job:
//   <qorvane/PinyinCode.h>     the pinyin code of GBK text, initials or whole
//                              syllables (GetPinyinCode)
//   <qorvane/Convert.h>        the initials code of the window's "转换", of
//                              GBK and of UTF-8 text (ConvertToInitials)
//   <qorvane/Readings.h>       the reading modes: phrases, names, every
//                              reading, the user's dictionary
//   <qorvane/Match.h>          search by pinyin: a query of initials,
//                              syllables and hanzi matched against a text,
//                              and the search key that a database stores
//   <qorvane/Request.h>        the one request through which every
//                              front-end codes a text, in GBK, UTF-8 or
//                              UTF-16, with its size query and messages
//   <qorvane/InitialRanges.h>  GB 2312's level-1 initial runs
//   <qorvane/TextInitials.h>   the level-1 classifier over a text
//   <qorvane/CodePage936.h>    UTF-8 to GBK and back
// C and other languages have <qorvane/qorvane_c.h>.

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/InitialRanges.h>
#include <qorvane/Match.h>
#include <qorvane/PinyinCode.h>
#include <qorvane/Readings.h>
#include <qorvane/Request.h>
#include <qorvane/TextInitials.h>
