using System;
using Qorvane;

class Initials
{
    static void Main()
    {
        Console.WriteLine(Pinyin.Initials("中国"));  // ZG
        Console.WriteLine(Pinyin.Code("中国", CodeOptions.FullSyllable));  // ZHONGGUO
        Console.WriteLine(Pinyin.Initials("银行", ReadingMode.Phrases));  // YH
        using (var query = new Query("cqhg"))
        {
            Console.WriteLine(string.Join(",", query.Filter(new[] { "北京烤鸭", "重庆火锅" })));  // 重庆火锅
            Console.WriteLine(query.Match("😀重庆火锅"));  // [2, 6)
        }
    }
}
