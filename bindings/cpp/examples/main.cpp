#include <qorvane/qorvane.h>

#include <iostream>

int main() {
  // The library codes GBK; GbkFromUtf8 fails only on invalid UTF-8.
  const std::string name = qorvane::GbkFromUtf8("中国").value();
  std::cout << qorvane::ConvertToInitials(name) << '\n'; // ZG
  std::cout << qorvane::GetPinyinCode(name, qorvane::pcFullSyllable, 20)
            << '\n'; // ZHONGGUO

  // Search by pinyin: initials, whole syllables or both, by any reading.
  const qorvane::MatchQuery query = qorvane::ParseMatchQuery("cqhg").value();
  if (const auto run = qorvane::MatchUtf8("老重庆火锅", query))
    std::cout << run->begin << ' ' << run->end << '\n'; // 1 5
}
