#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>
#include <qorvane/Readings.h>

#include "pinyin/CellTable.h"
#include "readings/PhraseTables.h"
#include "readings/ReadingSyllables.h"
#include "readings/ReadingWalk.h"
#include "testing/AllCodes.h"
#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qorvane {
namespace {

using test::AllCodes;
using test::Gbk;

struct Case {
  const char* text; // UTF-8, turned into GBK
  const char* code;
};

void ExpectInitials(ReadingMode mode, std::initializer_list<Case> cases) {
  for (const Case& c : cases)
    EXPECT_EQ(ConvertToInitials(Gbk(c.text), mode), c.code) << c.text;
}

TEST(Readings, PhrasesTakeTheReadingInContext) {
  ExpectInitials(ReadingMode::kPhrases,
                 {{"重庆", "CQ"},
                  {"银行", "YH"},
                  {"曾经", "CJ"},
                  {"重庆银行", "CQYH"},
                  {"长孙", "ZS"},
                  {"音乐", "YY"},
                  // a phrase at the end of the text, and one cut off by it
                  {"我在重庆", "WZCQ"},
                  {"我在重", "WZZ"},
                  // overlapping phrases: 银行 is matched first, then 行长
                  {"银行行长", "YHHZ"},
                  // a phrase broken by ASCII is no phrase
                  {"重 庆", "Z Q"},
                  {"银x行", "YxX"},
                  {"重庆abc 123", "CQabc 123"}});
}

TEST(Readings, PhrasesOfEachSourceTakeTheirReading) {
  // Whole syllables (option 1), a word from each of the ways the generator
  // decides a phrase.
  const Case cases[] = {
      // luna_pinyin gives bu le and bu liao unweighed; pinyin_simp weighs
      // bu liao 8070, bu le 1891
      {"不了", "BULIAO"},
      // tools/reading_tables/lists/phrase_overrides.txt, over pinyin_simp's mo ban and the
      // characters' jiao
      {"模板", "MUBAN"},
      {"角逐", "JUEZHU"},
      // tools/reading_tables/lists/place_names.txt, with a syllable after the legacy table's
      {"佛山", "FOSHAN"},
      // matched inside a text like any phrase
      {"用模板", "YONGMUBAN"},
      // 获得, a word of pinyin_simp's only, keeps 得有 (dei you) from
      // taking its 得
      {"获得有关", "HUODEYOUGUAN"},
      // a listed place name with 市 after it, over luna_pinyin's bang fu shi
      {"蚌埠市", "BENGBUSHI"},
      // pinyin_simp weighs dou hui 14,477, du hui 383: the characters'
      // reading
      {"都会被", "DOUHUIBEI"},
      // tools/reading_tables/lists/character_readings.txt: 佛 out of a phrase, and 仿佛 still fu
      {"佛", "FO"},
      {"仿佛", "FANGFU"},
      // luna_pinyin reads 說服 shui fu and 棲息 and 栖息 xi xi, Taiwan's
      // readings; pinyin_simp weighs shuo fu and qi xi alone
      {"说服力", "SHUOFULI"},
      {"栖息", "QIXI"},
      // words that luna_pinyin lacks, which their characters would read
      // xian zhe and hu hu duo duo: pinyin_simp's
      {"显著", "XIANZHU"},
      {"许许多多", "XUXUDUODUO"},
      // luna_pinyin's zuo ji and ruan dong give 骑 and 蠕 readings that
      // neither modern dictionary gives them
      {"坐骑", "ZUOQI"},
      {"蠕动", "RUDONG"},
      // out of a phrase a character reads by the 2013 standard's readings
      // (剖 pou, not luna_pinyin's pao), but for tools/reading_tables/lists/character_readings.txt
      // (桔 ju, which the standard gives only jie)
      {"剖", "POU"},
      {"桔", "JU"},
      // the overrides win over pinyin_simp's da cheng
      {"大乘", "DASHENG"},
      // a traditional text keeps luna_pinyin's reading: 乾 is gan there,
      // though the standard gives simplified text's 乾 qian alone
      {"擰乾", "NINGGAN"},
      {"乾坤", "QIANKUN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPinyinCode(Gbk(c.text), 1, 100, ReadingMode::kPhrases), c.code)
        << c.text;
    // The names mode reads the first hanzi as a surname, phrases after it.
    EXPECT_EQ(
        GetPinyinCode(Gbk("王") + Gbk(c.text), 1, 100, ReadingMode::kNames),
        std::string("WANG") + c.code)
        << c.text;
  }
}

// Every syllable after the legacy table's reaches the whole-syllable codes
// of every reading mode from the built-in tables, and so do the GBK codes
// of CJK compatibility ideographs, which read as their unified equivalents.
TEST(Readings, EverySyllableReachesTheCodesOfEveryMode) {
  // What the phrase and names modes give; the every-readings mode lists it
  // among its codes.
  const Case taken[] = {
      {"佛", "FO"},     {"给", "GEI"},      {"扽", "DEN"},  {"鞥", "ENG"},
      {"剋", "KEI"},    {"咯", "LO"},       {"黁", "NUN"},  {"挼", "RUA"},
      {"歘", "CHUA"},   {"谁", "SHEI"},     {"嗯", "NG"},   {"噷", "HM"},
      {"覅", "FIAO"},   {"还得", "HAIDEI"},
      // 郎 and 蘒 at 0xFD9C and 0xFE49: U+F92C and U+FA20
      {"\xEF\xA4\xAC", "LANG"}, {"\xEF\xA8\xA0", "QIU"},
  };
  // Readings that only the every-readings mode gives.
  const Case listed[] = {{"这", "ZHEI"}, {"哼", "HNG"}, {"忒", "TEI"}};
  auto codesOfAll = [](const std::string& text) {
    const std::vector<std::string> codes =
        AllCodes(GetPinyinCode(text, 1, 100, ReadingMode::kAll));
    return std::set<std::string>(codes.begin(), codes.end());
  };
  for (const Case& c : taken) {
    const std::string text = Gbk(c.text);
    EXPECT_EQ(GetPinyinCode(text, 1, 100, ReadingMode::kPhrases), c.code)
        << c.text;
    EXPECT_EQ(GetPinyinCode(Gbk("王") + text, 1, 100, ReadingMode::kNames),
              std::string("WANG") + c.code)
        << c.text;
    EXPECT_TRUE(codesOfAll(text).count(c.code)) << c.text;
  }
  for (const Case& c : listed)
    EXPECT_TRUE(codesOfAll(Gbk(c.text)).count(c.code)) << c.text;
}

// A phrase that starts inside a word that its characters read as they are
// does not take the word apart, nor the text after it; one that the word
// holds reads as the word does. In whole syllables and on the initials
// loops alike.
TEST(Readings, WordsKeepPhrasesFromTakingThemApart) {
  struct WordCase {
    const char* text;
    const char* syllables;
    const char* initials;
  };
  const WordCase cases[] = {
      // 面的 (mian di) and 明了 (ming liao) run past 下面 and 声明
      {"下面的", "XIAMIANDE", "XMD"},
      {"前面的内容", "QIANMIANDENEIRONG", "QMDNR"},
      {"声明了", "SHENGMINGLE", "SML"},
      // where no word covers it, the phrase stands
      {"面的", "MIANDI", "MD"},
      {"打面的", "DAMIANDI", "DMD"},
      // a word holds a phrase and reads it as the phrase does
      {"中国银行", "ZHONGGUOYINHANG", "ZGYH"},
      // 信行 guards its 行 against 行业, so 通信行业, which its characters
      // read, is a phrase all the same
      {"通信行业", "TONGXINHANGYE", "TXHY"},
      {"信行", "XINXING", "XX"},
      {"隐藏文件", "YINCANGWENJIAN", "YCWJ"},
      // a character that is not a pair ends the word before
      {"下a面的", "XIAAMIANDI", "XaMD"},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(GetPinyinCode(Gbk(c.text), 1, 100, ReadingMode::kPhrases),
              c.syllables)
        << c.text;
    std::string text;
    for (int i = 0; i < 40; ++i) // long enough for the block loops
      text += Gbk(c.text) + ",";
    std::string expected;
    for (int i = 0; i < 40; ++i)
      expected += std::string(c.initials) + ",";
    EXPECT_EQ(ConvertToInitials(text, ReadingMode::kPhrases), expected)
        << c.text;
  }
}

TEST(Readings, LetterComesFromTheReadingNotTheRun) {
  // GBK/4 hanzi whose codes sit inside the level-1 runs of Y, J and N.
  EXPECT_EQ(ConvertToInitials(Gbk("詩維與")), "YJN");
  for (ReadingMode mode : {ReadingMode::kPhrases, ReadingMode::kNames})
    EXPECT_EQ(ConvertToInitials(Gbk("詩維與"), mode), "SWY");
}

TEST(Readings, MalformedGbkIsSplitAsTheLegacyCodeSplitsIt) {
  // Each case has a lone lead byte or a pair broken by a low byte, so that
  // the legacy split is what keeps 银 and 行 apart.
  const std::string cases[] = {
      Gbk("银") + "\xD0",             // a lead byte at the end
      Gbk("银") + "\xD0\x30" + "x",   // a lead byte before a byte below 0x40
      Gbk("银") + "\x80" + Gbk("行"), // 0x80 between the two
      Gbk("银") + "\xFF" + Gbk("行"), // 0xFF between the two
      "\xD0",                         // only a lead byte
      "",                             // nothing at all
  };
  for (const std::string& text : cases) {
    const std::string legacy = ConvertToInitials(text);
    for (ReadingMode mode : {ReadingMode::kPhrases, ReadingMode::kNames})
      EXPECT_EQ(ConvertToInitials(text, mode), legacy) << text;
  }
  // A pair with trail 0xFF has no cell: coded as the legacy code codes it.
  const std::string noCell = Gbk("重庆") + "\xB0\xFF";
  EXPECT_EQ(ConvertToInitials(noCell, ReadingMode::kPhrases),
            "CQ" + ConvertToInitials("\xB0\xFF"));
}

TEST(Readings, WholeSyllablesUnderTheOptions) {
  const std::string text = Gbk("重庆银行 ab，1");
  struct OptionCase {
    std::int32_t options, maxLen;
    const char* code;
  };
  for (const OptionCase& c :
       {OptionCase{0, 100, "CQYHAB1"},
        OptionCase{pcFullSyllable, 100, "CHONGQINGYINHANGAB1"},
        OptionCase{pcFullSyllable | pcKeepAll, 100, "CHONGQINGYINHANG AB,1"},
        OptionCase{pcFullSyllable, 7, "CHONGQI"}, OptionCase{0, 0, ""},
        OptionCase{-1, 100, ""}})
    EXPECT_EQ(GetPinyinCode(text, c.options, c.maxLen, ReadingMode::kPhrases),
              c.code)
        << c.options << ' ' << c.maxLen;
  EXPECT_EQ(
      GetPinyinCode(Gbk("银行"), pcFullSyllable, 100, ReadingMode::kPhrases),
      "YINHANG");
  EXPECT_EQ(
      GetPinyinCode(Gbk("行"), pcFullSyllable, 100, ReadingMode::kPhrases),
      "XING");
}

TEST(Readings, NamesReadTheSurnameAsASurname) {
  ExpectInitials(ReadingMode::kNames,
                 {{"单雄信", "SXX"},
                  {"曾国藩", "ZGF"},
                  {"解缙", "XJ"},
                  {"仇英", "QY"},
                  {"朴正熙", "PZX"},
                  {"区", "O"},
                  // compound surnames, polyphonic or not
                  {"长孙无忌", "ZSWJ"},
                  {"尉迟恭", "YCG"},
                  {"万俟", "MQ"},
                  {"单于", "CY"},
                  {"欧阳修", "OYX"},
                  // a surname that is no polyphone
                  {"王小明", "WXM"},
                  // the rest of the name is coded as in the phrase mode
                  {"单重庆", "SCQ"},
                  // the surname never starts a phrase: 行长 is no phrase here
                  {"行长", "XC"}});
  // Out of a name, the same characters take their ordinary readings.
  EXPECT_EQ(ConvertToInitials(Gbk("单雄信"), ReadingMode::kPhrases), "DXX");
}

// Whole syllables in a mode, where initials would hide a wrong reading
// (地 di and de both give D).
void ExpectSyllables(ReadingMode mode, std::initializer_list<Case> cases) {
  for (const Case& c : cases)
    EXPECT_EQ(GetPinyinCode(Gbk(c.text), pcFullSyllable, 100, mode), c.code)
        << c.text;
}

TEST(Readings, NeighboursDecideTheGrammaticalPolyphones) {
  // tools/reading_tables/lists/context_words.txt; each rule beside a text where the polyphone
  // keeps its reading out of the rule.
  ExpectSyllables(ReadingMode::kPhrases,
                  {// 宿 xiu after a numeral; 宿 su elsewhere
                   {"两宿", "LIANGXIU"},
                   {"宿舍", "SUSHE"},
                   // 了一 is a guard against phrases that start at 一, and
                   // reads 一 as 一宿 does: both become one phrase
                   {"住了一宿", "ZHULEYIXIU"},
                   // 得 dei before a verb; pinyin_simp reads 我得 both ways,
                   // so its guard gives way; 值得 reads de only, and stands
                   {"我得走了", "WODEIZOULE"},
                   {"值得走", "ZHIDEZOU"},
                   {"得到", "DEDAO"},
                   // 还 huan for paying back, 调 diao for a transfer
                   {"还清贷款", "HUANQINGDAIKUAN"},
                   {"还有", "HAIYOU"},
                   {"被调往上海", "BEIDIAOWANGSHANGHAI"},
                   {"空调调低", "KONGTIAOTIAODI"},
                   // 落 la, 朝 zhao, 地 de, 沓 da, 扎 za
                   {"落东西", "LADONGXI"},
                   {"朝霞", "ZHAOXIA"},
                   {"朝鲜", "CHAOXIAN"},
                   {"轻轻地", "QINGQINGDE"},
                   {"地上", "DISHANG"},
                   {"一沓发票", "YIDAFAPIAO"},
                   {"扎辫子", "ZABIANZI"}});
}

TEST(Readings, AfterXingASurnameReadsAsASurname) {
  // The generator makes 姓 and each surname of tools/reading_tables/lists/surnames.txt that reads
  // otherwise than its characters one phrase; out of it they read as ever.
  ExpectSyllables(ReadingMode::kPhrases, {{"他姓单", "TAXINGSHAN"},
                                          {"姓解", "XINGXIE"},
                                          {"姓尉迟", "XINGYUCHI"},
                                          {"单位", "DANWEI"},
                                          {"解决", "JIEJUE"},
                                          {"姓名", "XINGMING"}});
}

TEST(Readings, GoodsBrandsAndHistoryKeepTheirReadingInLongerText) {
  // A word of each domain list inside a longer name, and the same
  // polyphone out of it.
  ExpectSyllables(ReadingMode::kPhrases,
                  {// goods_names.txt: 参 shen, 炸 zha, 发 fa and 卡 qia
                   {"人参口服液", "RENSHENKOUFUYE"},
                   {"参加", "CANJIA"},
                   {"炸鸡", "ZHAJI"},
                   {"炸弹", "ZHADAN"},
                   {"发卡", "FAQIA"},
                   {"卡车", "KACHE"},
                   // brand_names.txt, historical_words.txt
                   {"大参林药店", "DASHENLINYAODIAN"},
                   {"乐高", "LEGAO"},
                   {"吐蕃", "TUBO"}});
}

TEST(Readings, NamesTakeAWholeHistoricalNameFirst) {
  // tools/reading_tables/lists/historical_names.txt: the names mode takes the whole name before
  // the surname step (冒 alone would read mao); out of a name the
  // characters keep their readings, as a surname's do (员 yuan).
  ExpectSyllables(ReadingMode::kNames, {{"冒顿单于", "MODUCHANYU"},
                                        {"员半千", "YUNBANQIAN"},
                                        {"万俟卨", "MOQIXIE"}});
  ExpectSyllables(ReadingMode::kPhrases, {{"员半千", "YUANBANQIAN"}});
}

TEST(Readings, EveryReadingListsTheLegacyCodeThenThePhraseCode) {
  struct AllCase {
    const char* text;
    const char* codes;
  };
  for (const AllCase& c : {AllCase{"重庆", "ZQ,CQ"}, AllCase{"中国", "ZG"},
                           AllCase{"银行", "YX,YH"}, AllCase{"单", "D,C,S"},
                           AllCase{"a重b", "aZb,aCb"}})
    EXPECT_EQ(ConvertToInitials(Gbk(c.text), ReadingMode::kAll), c.codes)
        << c.text;
  EXPECT_EQ(GetPinyinCode(Gbk("重庆"), pcFullSyllable, 100, ReadingMode::kAll),
            "ZHONGQING,CHONGQING");
}

TEST(Readings, EveryReadingStopsAtSixteenCodes) {
  // 单 reads dan, chan, shan: five of them make 243 combinations.
  const std::string text = Gbk("单单单单单");
  const std::vector<std::string> codes =
      AllCodes(ConvertToInitials(text, ReadingMode::kAll));
  ASSERT_EQ(codes.size(), kMaxReadingCodes);
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(),
            kMaxReadingCodes);
  // The legacy code, which is the phrase code here too, then the others:
  // the first hanzi turns slowest, each in its order dan, chan, shan.
  EXPECT_EQ(ConvertToInitials(text), "DDDDD");
  EXPECT_EQ(ConvertToInitials(text, ReadingMode::kPhrases), "DDDDD");
  EXPECT_EQ(codes[0], "DDDDD");
  EXPECT_EQ(codes[1], "DDDDC");
  EXPECT_EQ(codes[2], "DDDDS");
  EXPECT_EQ(codes[3], "DDDCD");
  EXPECT_EQ(codes[15], "DDCSD"); // combination 15: digits 0 0 1 2 0
  // Two of them make nine, all of which fit.
  const std::string two = ConvertToInitials(Gbk("单单"), ReadingMode::kAll);
  EXPECT_EQ(two, "DD,DC,DS,CD,CC,CS,SD,SC,SS");
}

TEST(Readings, LegacyModeIsTheLegacyCode) {
  for (const char* text : {"重庆银行", "单雄信", "詩維與", "中国abc 123"}) {
    const std::string gbk = Gbk(text);
    EXPECT_EQ(ConvertToInitials(gbk, ReadingMode::kLegacy),
              ConvertToInitials(gbk));
    for (std::int32_t options = 0; options < 8; ++options)
      EXPECT_EQ(GetPinyinCode(gbk, options, 9, ReadingMode::kLegacy),
                GetPinyinCode(gbk, options, 9));
  }
}

TEST(Readings, ModeNames) {
  EXPECT_EQ(ReadingModeFromName("legacy"), ReadingMode::kLegacy);
  EXPECT_EQ(ReadingModeFromName("phrases"), ReadingMode::kPhrases);
  EXPECT_EQ(ReadingModeFromName("names"), ReadingMode::kNames);
  EXPECT_EQ(ReadingModeFromName("all"), ReadingMode::kAll);
  EXPECT_EQ(ReadingModeFromName("Phrases"), std::nullopt);
  EXPECT_EQ(ReadingModeFromName(""), std::nullopt);
}

// Every character that is no hanzi with a reading (each one-byte character,
// each pair without a reading, a pair with trail 0xFF), alone and between
// phrases, is coded in every mode exactly as the legacy code codes it.
TEST(Readings, CharactersOutsideHanziAreCodedAsInTheLegacyCode) {
  std::vector<std::string> others;
  for (unsigned byte = 0; byte < 0x81; ++byte)
    others.emplace_back(1, static_cast<char>(byte));
  // Pairs that neither the cell table nor the frequent readings read: 佛
  // and 给, which the cell table leaves without one, are read by the latter.
  std::set<unsigned> frequent;
  for (const CodeReading& r : FrequentReadings())
    frequent.insert(r.code);
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail)
      if (trail == 0xFF || (CellTable[CellIndex(lead, trail)] == 0 &&
                            !frequent.count(lead << 8 | trail)))
        others.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  ASSERT_GT(others.size(), 3000u);
  const std::string before = Gbk("重庆"), after = Gbk("银行");
  for (const std::string& c : others) {
    const std::string text = before + c + after;
    const std::string legacy = ConvertToInitials(c);
    EXPECT_EQ(ConvertToInitials(text, ReadingMode::kPhrases),
              "CQ" + legacy + "YH");
    EXPECT_EQ(ConvertToInitials(c, ReadingMode::kNames), legacy);
    EXPECT_EQ(ConvertToInitials(c, ReadingMode::kAll), legacy);
    for (std::int32_t options = 0; options < 8; ++options) {
      const std::string code = GetPinyinCode(c, options, 100);
      for (ReadingMode mode :
           {ReadingMode::kPhrases, ReadingMode::kNames, ReadingMode::kAll})
        ASSERT_EQ(GetPinyinCode(c, options, 100, mode), code)
            << int(mode) << ' ' << options << ' ' << int(c[0]);
      ASSERT_EQ(GetPinyinCode(text, options, 100, ReadingMode::kPhrases),
                GetPinyinCode(before, options, 100, ReadingMode::kPhrases) +
                    code +
                    GetPinyinCode(after, options, 100, ReadingMode::kPhrases));
    }
  }
}

TEST(Readings, AppendKeepsWhatIsThere) {
  std::string code = "x";
  AppendInitials(Gbk("重庆"), ReadingMode::kPhrases, code);
  AppendPinyinCode(Gbk("重庆"), pcFullSyllable, 100, ReadingMode::kNames, code);
  EXPECT_EQ(code, "xCQCHONGQING");
}

// The phrase mode's walk over text alone, with the word lattice or
// without, in whole syllables (lower case, a space between).
std::string WalkSyllables(const std::string& utf8, bool lattice) {
  const std::string text = Gbk(utf8.c_str());
  std::string out;
  auto emit = [&](std::size_t, std::size_t, unsigned syllable) {
    if (!out.empty())
      out += ' ';
    out += syllable ? std::string(ReadingSyllableText(syllable)) : "?";
    return true;
  };
  walk::EmitBuiltInReadings(text, 0, text.size(), false, emit, lattice);
  return out;
}

TEST(Readings, TheWordLatticeWeighsTheWordsThatOverlap) {
  struct LatticeCase {
    const char* text;
    const char* scanned; // longest first, with the guards
    const char* weighed; // by the lattice
  };
  const LatticeCase cases[] = {
      // pinyin_simp weighs the word that the longest-first phrase cuts
      // far above the phrase: 宿舍 7249 against 一宿 190, 还有 against
      // 对还 and 已还.
      {"一宿舍", "yi xiu she", "yi su she"},
      {"对还有", "dui huan you", "dui hai you"},
      {"他已还有钱", "ta yi huan you qian", "ta yi hai you qian"},
      // what the scan reads right and the lattice keeps: a guard against a
      // phrase inside it, a context word and its joins, a word that
      // pinyin_simp weighs about as much as the phrase that overlaps it.
      {"下面的", "xia mian de", "xia mian de"},
      {"住了一宿", "zhu le yi xiu", "zhu le yi xiu"},
      {"我得走了", "wo dei zou le", "wo dei zou le"},
      {"只得走", "zhi de zou", "zhi de zou"},
      {"隐藏文件", "yin cang wen jian", "yin cang wen jian"},
      {"学生宿舍", "xue sheng su she", "xue sheng su she"},
      {"银行行长", "yin hang hang zhang", "yin hang hang zhang"},
  };
  for (const LatticeCase& c : cases) {
    EXPECT_EQ(WalkSyllables(c.text, false), c.scanned) << c.text;
    EXPECT_EQ(WalkSyllables(c.text, true), c.weighed) << c.text;
  }
}

} // namespace
} // namespace qorvane
