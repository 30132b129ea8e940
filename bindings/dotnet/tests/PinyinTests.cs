// The .NET binding against the library it calls: known codes, the codes of
// pinyincode on a table of texts in every mode and option, GBK bytes, a
// user's dictionary and its errors, the search with characters outside the
// BMP before the match, lone surrogates, disposed handles, and threads
// sharing a dictionary and a query.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Linq;
using System.Text;
using System.Threading.Tasks;
using NUnit.Framework;

namespace Qorvane.Tests
{
    [TestFixture]
    public class PinyinTests
    {
        // GBK as a file holds it; Mono's code page 936 needs a package of its own.
        private static readonly byte[] ZhongGuoYinHangGbk = { 0xD6, 0xD0, 0xB9, 0xFA, 0xD2, 0xF8, 0xD0, 0xD0 };
        private static readonly byte[] ZhangDaDictionaryGbk =
            { 0xB3, 0xA4, 0xB4, 0xF3, (byte)'\t', (byte)'z', (byte)'h', (byte)'a', (byte)'n', (byte)'g', (byte)' ',
              (byte)'d', (byte)'a', (byte)'\n' };

        [TestCase("中国", ReadingMode.Legacy, "ZG")]
        [TestCase("中国abc 123", ReadingMode.Legacy, "ZGabc 123")]
        [TestCase("", ReadingMode.Legacy, "")]
        [TestCase("银行", ReadingMode.Legacy, "YX")]
        [TestCase("银行", ReadingMode.Phrases, "YH")]
        [TestCase("重庆银行", ReadingMode.Phrases, "CQYH")]
        [TestCase("单雄信", ReadingMode.Names, "SXX")]
        [TestCase("重庆", ReadingMode.All, "ZQ,CQ")]
        [TestCase("😀中", ReadingMode.Legacy, "?Z")]
        public void InitialsOfKnownTexts(string text, ReadingMode readings, string expected)
        {
            Assert.AreEqual(expected, Pinyin.Initials(text, readings));
        }

        [TestCase("中国", CodeOptions.FullSyllable, Pinyin.NoLimit, "ZHONGGUO")]
        [TestCase("中国", CodeOptions.FullSyllable, 5, "ZHONG")]
        [TestCase("你好，世界。", CodeOptions.FullSyllable | CodeOptions.MarkUnknown | CodeOptions.KeepAll,
            Pinyin.NoLimit, "NIHAO,SHIJIE?")]
        [TestCase("中国", CodeOptions.None, 0, "")]
        public void CodeOfKnownTexts(string text, CodeOptions options, int maxLength, string expected)
        {
            Assert.AreEqual(expected, Pinyin.Code(text, options, maxLength));
        }

        private static readonly string[] Texts =
        {
            "中国", "银行", "重庆银行", "单雄信", "长大成人", "你好，世界。", "設計", "髟", "⑩Θ",
            "ＡＢＣ１２３", "北京烤鸭 2kg", "乐乐 行长", "a\tb",
        };

        // pinyincode is the command line over the same library: every mode and
        // option must give its codes, line for line.
        [Test]
        public void AgreesWithPinyincode()
        {
            string[] modes = { "legacy", "phrases", "names", "all" };
            foreach (string mode in modes)
            {
                var readings = (ReadingMode)Array.IndexOf(modes, mode);
                CollectionAssert.AreEqual(Pinyincode("--readings " + mode), Pinyin.Initials(Texts, readings),
                    "initials, " + mode);
                for (int options = 0; options < 8; options++)
                {
                    string[] expected = Pinyincode("--readings " + mode + " --options " + options + " --max-len 9");
                    string[] actual = Texts.Select(
                        text => Pinyin.Code(text, (CodeOptions)options, 9, readings)).ToArray();
                    CollectionAssert.AreEqual(expected, actual, "options " + options + ", " + mode);
                }
            }
        }

        private static string[] Pinyincode(string arguments)
        {
            string command = Environment.GetEnvironmentVariable("QORVANE_PINYINCODE");
            Assert.IsNotNull(command, "QORVANE_PINYINCODE names pinyincode");
            var start = new ProcessStartInfo(command, arguments)
            {
                UseShellExecute = false,
                RedirectStandardInput = true,
                RedirectStandardOutput = true,
                StandardOutputEncoding = new UTF8Encoding(false),
            };
            using (Process process = Process.Start(start))
            {
                var input = new System.IO.StreamWriter(process.StandardInput.BaseStream, new UTF8Encoding(false));
                input.Write(string.Join("\n", Texts) + "\n");
                input.Close();
                string output = process.StandardOutput.ReadToEnd();
                process.WaitForExit();
                Assert.AreEqual(0, process.ExitCode, "pinyincode " + arguments);
                string[] lines = output.TrimEnd('\n').Split('\n');
                Assert.AreEqual(Texts.Length, lines.Length, "pinyincode " + arguments);
                return lines;
            }
        }

        [Test]
        public void GbkBytesGiveGbkBytes()
        {
            byte[] name = ZhongGuoYinHangGbk;
            CollectionAssert.AreEqual(Encoding.ASCII.GetBytes("ZGYX"), Pinyin.Initials(name));
            CollectionAssert.AreEqual(Encoding.ASCII.GetBytes("ZGYH"), Pinyin.Initials(name, ReadingMode.Phrases));
            CollectionAssert.AreEqual(Encoding.ASCII.GetBytes("ZHONGGUOYINHANG"),
                Pinyin.Code(name, CodeOptions.FullSyllable));
            // A lone lead byte is text too, as the legacy code keeps it.
            CollectionAssert.AreEqual(new byte[] { (byte)'Z', 0xD6 }, Pinyin.Initials(new byte[] { 0xD6, 0xD0, 0xD6 }));
        }

        [Test]
        public void LongTextsAndLongCodes()
        {
            string text = string.Concat(Enumerable.Repeat("中华人民共和国", 20000));
            Assert.AreEqual(string.Concat(Enumerable.Repeat("ZHRMGHG", 20000)), Pinyin.Initials(text));
            // Whole syllables are longer than twice the UTF-8 text's guess of a buffer.
            string syllables = Pinyin.Code(string.Concat(Enumerable.Repeat("庄", 1000)), CodeOptions.FullSyllable);
            Assert.AreEqual(string.Concat(Enumerable.Repeat("ZHUANG", 1000)), syllables);
        }

        [Test]
        public void UserDictionary()
        {
            using (var words = new Dictionary("# 用户词\n长大\tzhang4 da4\n银行\tyin2 xing2\n"))
            {
                Assert.AreEqual("ZDCR", Pinyin.Initials("长大成人", ReadingMode.Phrases, words));
                Assert.AreEqual("ZGYX", Pinyin.Initials("中国银行", ReadingMode.Phrases, words));
                Assert.AreEqual("ZHANGDA", Pinyin.Code("长大", CodeOptions.FullSyllable,
                    Pinyin.NoLimit, ReadingMode.Names, words));
                var error = Assert.Throws<ArgumentException>(() => Pinyin.Initials("长大", ReadingMode.Legacy, words));
                StringAssert.Contains("legacy", error.Message);
            }
            using (var gbk = new Dictionary(ZhangDaDictionaryGbk, true))
                Assert.AreEqual("ZD", Pinyin.Initials("长大", ReadingMode.Phrases, gbk));
        }

        [TestCase("长大\tzhang4 da4\n银行 yin xing\n", 2)]
        [TestCase("长大\tzhangg da\n", 1)]
        [TestCase("# 注释\n\n长大\n", 3)]
        public void BadDictionaryNamesItsLine(string words, int line)
        {
            var error = Assert.Throws<DictionaryException>(() => new Dictionary(words));
            Assert.AreEqual(line, error.Line);
            StringAssert.StartsWith("line " + line + ":", error.Message);
        }

        [Test]
        public void DisposedHandlesAreRefused()
        {
            var words = new Dictionary("长大\tzhang da\n");
            words.Dispose();
            Assert.Throws<ObjectDisposedException>(() => Pinyin.Initials("长大", ReadingMode.Phrases, words));
            var query = new Query("cq");
            query.Dispose();
            Assert.Throws<ObjectDisposedException>(() => query.IsMatch("重庆"));
        }

        // An attribute cannot hold a lone surrogate (its strings are stored as
        // UTF-8), so each text is put together here.
        [TestCase("中", 0xDCFF, "国", 1)]
        [TestCase("中国", 0xD83D, "", 2)]
        [TestCase("", 0xDE00, "😀", 0)]
        public void LoneSurrogatesAreNamed(string before, int surrogate, string after, int index)
        {
            string text = before + (char)surrogate + after;
            var error = Assert.Throws<ArgumentException>(() => Pinyin.Initials(text));
            StringAssert.Contains("at index " + index + " ", error.Message);
            Assert.Throws<ArgumentException>(() => Pinyin.Code(text, CodeOptions.FullSyllable));
            using (var query = new Query("zg"))
                Assert.Throws<ArgumentException>(() => query.Match(text));
        }

        [Test]
        public void UnknownReadingModeIsRefused()
        {
            Assert.Throws<ArgumentOutOfRangeException>(() => Pinyin.Initials("中国", (ReadingMode)4));
        }

        [TestCase("北京烤鸭", "jky", 1, 4)]
        [TestCase("北京烤鸭", "beijingky", 0, 4)]
        [TestCase("😀重庆火锅", "cqhg", 2, 6)]
        [TestCase("😀😀老重庆火锅", "zqhg", 5, 9)]
        [TestCase("北京烤鸭", "cqhg", -1, -1)]
        [TestCase("😀老重庆火锅", "重q", 3, 5)]
        [TestCase("😀老重庆火锅", "庆q", -1, -1)]
        public void MatchSpansCountUtf16Units(string text, string query, int begin, int end)
        {
            MatchSpan? span = Pinyin.Match(text, query);
            if (begin < 0)
            {
                Assert.IsNull(span);
                return;
            }
            Assert.AreEqual(new MatchSpan(begin, end), span);
        }

        [Test]
        public void FilterKeepsOrderAndAtStart()
        {
            string[] names = { "北京烤鸭", "重庆火锅", "老重庆火锅", "上海" };
            CollectionAssert.AreEqual(new[] { "重庆火锅", "老重庆火锅" }, Pinyin.Filter(names, "cqhg"));
            using (var query = new Query("cqhg"))
                CollectionAssert.AreEqual(new[] { "重庆火锅" }, query.Filter(names, atStart: true));
        }

        // A query may hold hanzi (重q for 重庆), but no other character.
        [TestCase("cq!", 3, "'!'")]
        [TestCase("中①", 2, "U+2460")]
        [TestCase("重，", 2, "U+FF0C")]
        [TestCase("𠀀-", 2, "'-'")]
        [TestCase("ab😀", 3, "U+1F600")]
        public void BadQueryNamesItsCharacter(string query, int position, string character)
        {
            var error = Assert.Throws<ArgumentException>(() => new Query(query));
            StringAssert.StartsWith("character " + position + " of the query, " + character + ", is no hanzi",
                error.Message);
        }

        [Test]
        public void SearchKey()
        {
            Assert.AreEqual("CQR ZQR", Pinyin.SearchKey("重庆人"));
        }

        [Test]
        public void ThreadsShareADictionaryAndAQuery()
        {
            string[] names = Enumerable.Range(0, 2000).Select(i => (i % 3 == 0 ? "重庆" : "长大") + i).ToArray();
            using (var words = new Dictionary("长大\tzhang da\n"))
            using (var query = new Query("zd"))
            {
                string[] serial = names.Select(n => Pinyin.Initials(n, ReadingMode.Phrases, words)).ToArray();
                bool[] serialMatches = names.Select(n => query.IsMatch(n)).ToArray();
                var codes = new string[names.Length];
                var matches = new bool[names.Length];
                Parallel.For(0, names.Length, new ParallelOptions { MaxDegreeOfParallelism = 8 }, i =>
                {
                    codes[i] = Pinyin.Initials(names[i], ReadingMode.Phrases, words);
                    matches[i] = query.IsMatch(names[i]);
                });
                CollectionAssert.AreEqual(serial, codes);
                CollectionAssert.AreEqual(serialMatches, matches);
                Assert.AreEqual(names.Length - (names.Length + 2) / 3, serialMatches.Count(m => m));
            }
        }

        [Test]
        public void VersionIsTheLibrarys()
        {
            Assert.AreEqual(Environment.GetEnvironmentVariable("QORVANE_VERSION"), Pinyin.Version);
        }
    }
}
