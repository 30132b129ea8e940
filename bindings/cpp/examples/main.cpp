#include <qorvane/qorvane.h>

#include <iostream>

int main() {
  // The library codes GBK; GbkFromUtf8 fails only on invalid UTF-8.
  const std::string name = qorvane::GbkFromUtf8("中国").value();
  std::cout << qorvane::ConvertToInitials(name) << '\n'; // ZG
  std::cout << qorvane::GetPinyinCode(name, qorvane::pcFullSyllable, 20)
            << '\n'; // ZHONGGUO
}
