#pragma once

// The whole C++ interface of the library: the pinyin code of GBK text, the
// initials code of the window's "转换", the level-1 initials of GB 2312, and
// the conversions between UTF-8 and GBK, and the one request through which
// every front-end codes a text (Request.h).

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/InitialRanges.h>
#include <qorvane/Match.h>
#include <qorvane/PinyinCode.h>
#include <qorvane/Readings.h>
#include <qorvane/Request.h>
#include <qorvane/TextInitials.h>
